// listmenu phrases|enclosures FILE: the list read, its menu rebuilt and the
// file written back as the editor does → one line per list entry: "-" for a
// separator, else caption TAB hint.
#include <iostream>

#include "Command.h"
#include "editor/marks/PhraseLists.h"
#include "foundation/text/Cp932.h"

namespace {

int RunListMenu(pmdev::Args& args) {
  pmdev::UseDataOptionMarker(args);
  const std::string which = args.at(0);
  const std::string path = args.at(1);
  pm::PhraseListKind kind;
  if (which == "phrases")
    kind = pm::PhraseListKind::FixedPhrases;
  else if (which == "enclosures")
    kind = pm::PhraseListKind::EnclosureMarks;
  else
    throw pmdev::UsageError("listmenu phrases|enclosures FILE");
  const std::vector<std::string> entries = pm::ReadPhraseList(path);
  const std::vector<pm::PhraseMenuItem> items = pm::PhraseMenuItems(entries, kind);
  if (!pm::WritePhraseList(path, entries)) {
    std::cerr << "pelmora-dev listmenu: cannot write " << path << "\n";
    return 1;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const pm::PhraseMenuItem& item = items[i];
    if (item.separator)
      pmdev::WriteFields(args, {"-"});
    else
      pmdev::WriteFields(args, {item.caption, item.hint});
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("listmenu", "listmenu phrases|enclosures FILE",
                    "the fixed-phrase or enclosure-mark list as its menu, the file written back",
                    pmdev::AppKind::Core, {}, RunListMenu);
