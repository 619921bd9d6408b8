// markat [--enclosures FILE] [--phrases FILE]: the mark the editor finds at
// a click. stdin TSV line\tposition → none, or
// start\tlength\tprefix\tmark\tsource\tmenuindex\tkind\tassist.
#include <QString>
#include <iostream>

#include "Command.h"
#include "editor/marks/FuriganaFile.h"
#include "editor/marks/MarkFinder.h"
#include "editor/marks/PhraseLists.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace {

int RunMarkAt(pmdev::Args& args) {
  std::vector<pm::UserEnclosure> enclosures;
  std::vector<pm::UserPhrase> phrases;
  // The menu places the editor gives the items: user marks after the four
  // built-in pairs and their separator, phrases from the top.
  if (args.has("enclosures")) {
    // The four pairs take places 0 to 3 and their separator place 4, so the first entry of the
    // file is number 5.
    int index = 5;
    for (const std::string& e : pm::ReadPhraseList(args.get("enclosures"))) {
      if (e != pm::kSeparatorEntry) {
        const auto [l, r] = pm::SplitEntry(e, pm::PhraseListKind::EnclosureMarks);
        enclosures.push_back({QString::fromStdString(l), QString::fromStdString(r), index});
      }
      // Separators are not offered to the finder but still use up a place: a mark, a separator and
      // a mark get 5, none and 7.
      ++index;
    }
  }
  if (args.has("phrases")) {
    int index = 0;
    for (const pm::PhraseMenuItem& item :
         pm::PhraseMenuItems(pm::ReadPhraseList(args.get("phrases")), pm::PhraseListKind::FixedPhrases)) {
      // The item's hint, not its caption, is what the finder compares with the text. Index
      // advances past separators here too, so phrases around one get 0 and 2.
      if (!item.separator) phrases.push_back({QString::fromStdString(item.hint), index});
      ++index;
    }
  }
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    const std::vector<std::string> f = pm::SplitFields('\t', line);
    if (f.size() < 2) throw pmdev::UsageError("each line is line\\tposition");
    const QString text = QString::fromStdString(f[0]);
    int position = pmdev::IntArgument(f[1], "position");
    const pm::FoundMark found = pm::FindMarkAtCaret(text, position, enclosures, phrases);
    // A length of 0 means that no mark was found, so the other fields are not read.
    if (found.length == 0) {
      pmdev::WriteOutputLine(args, "none");
      continue;
    }
    const pm::MarkFields fields = pm::ReadMarkFields(found);
    // The first character of the head is dropped to get the word to look up. The furigana file is
    // searched only when --furigana is given and a word remains, since an empty word has no entry
    // to ask for.
    const std::string word = fields.head.mid(1).toStdString();
    const bool furigana = args.has("furigana") && !word.empty() &&
                          pm::FindFuriganaEntry(args.get("furigana"), word, "\"\"").found;
    // The picture extensions are fixed to jpg and bmp here, so the result does not depend on a
    // settings file.
    const int assist = pm::ReAssistKind(found, fields, QStringLiteral("jpg,bmp"), furigana);
    // Source 0 prints -1 as its menu index, whatever menuIndex holds, so that it can't be taken
    // for place 0 of a menu. The assist column shows the word furigana for that one kind and a
    // number for the others.
    pmdev::WriteFields(args,
                       {std::to_string(found.start), std::to_string(found.length), found.prefix.toStdString(),
                        found.mark.toStdString(), std::to_string(found.source),
                        std::to_string(found.source == 0 ? -1 : found.menuIndex), std::to_string(found.kind),
                        assist == pm::kReAssistFurigana ? std::string("furigana") : std::to_string(assist)});
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("markat", "markat [--enclosures FILE] [--phrases FILE] [--furigana FILE]",
                    "the mark the editor finds at a click (stdin line\\tposition)", pmdev::AppKind::Core, {},
                    RunMarkAt);
