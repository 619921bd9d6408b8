/*
 * Keeps a word list in a text file and answers how a word and a reading compare with it. Nothing
 * is cached: a look-up reads the file afresh, and a registration reads all the lines, changes or
 * appends one, sorts them and writes the whole file back. Both match the word exactly and stop at
 * its first line, so a later duplicate has no effect. The reading comes first on a line, which
 * also makes it the leading sort key.
 */
#include "editor/marks/FuriganaFile.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <filesystem>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"

namespace pm {

bool FuriganaFileExists(const std::string& path) {
  // The path is UTF-8, and u8path keeps it from being read in the system's narrow encoding.
  return !path.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(path));
}

std::string RemoveAllQuotes(const std::string& text) {
  std::string s = text;
  s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
  return s;
}

std::vector<FuriganaLine> ReadFuriganaFile(const std::string& path) {
  std::vector<FuriganaLine> lines;
  if (!FuriganaFileExists(path)) return lines;
  const std::string text = ReadRawFile(path);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without a line feed runs to the end of the text; at then lies past the end and
    // the loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    // Empty lines are not kept, so they vanish when AddFuriganaEntry rewrites the file.
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitCommaText(line);
    lines.push_back({f.size() > 0 ? f[0] : std::string(), f.size() > 1 ? f[1] : std::string()});
  }
  return lines;
}

std::string FuriganaLineText(const FuriganaLine& line) {
  auto part = [](const std::string& s) {
    // Quoted when it holds a comma or anything that would end a field.
    const bool quote = std::any_of(s.begin(), s.end(),
                                   [](char c) { return c == ',' || static_cast<unsigned char>(c) <= 0x20; });
    return quote ? "\"" + s + "\"" : s;
  };
  return part(line.reading) + "," + part(line.word);
}

FuriganaAdd AddFuriganaEntry(const std::string& path, const std::string& word, const std::string& reading) {
  // FuriganaLineText adds quotes without escaping any inside, so none may reach the file.
  // Stripping them first also makes the comparisons below work on the stored form.
  const std::string w = RemoveAllQuotes(word);
  const std::string r = RemoveAllQuotes(reading);
  if (path.empty()) {
    ShowNotice("ふりがなを登録できませんでした。");
    return FuriganaAdd::Failed;
  }
  std::vector<FuriganaLine> lines = ReadFuriganaFile(path);
  auto it = std::find_if(lines.begin(), lines.end(), [&w](const FuriganaLine& l) { return l.word == w; });
  if (it != lines.end()) {
    // This returns before the sort and the write, so the file is left untouched.
    if (it->reading == r) return FuriganaAdd::Unchanged;
    it->reading = r;
  } else {
    lines.push_back({r, w});
  }
  std::vector<std::string> texts;
  for (const FuriganaLine& l : lines) texts.push_back(FuriganaLineText(l));
  // One fixed order whatever the system's locale: Japanese collation,
  // letter case ignored.
  QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // The sort is stable, so lines that compare equal keep their order, and with it which of them a
  // look-up meets first.
  std::stable_sort(texts.begin(), texts.end(), [&collator](const std::string& a, const std::string& b) {
    return collator.compare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
  });
  std::string out;
  for (const std::string& t : texts) out += t + "\r\n";
  if (!WriteRawFile(path, out)) {
    ShowNotice("ふりがなを登録できませんでした。");
    return FuriganaAdd::Failed;
  }
  return FuriganaAdd::Written;
}

// The state combines what the file holds with the kind of reading asked for. With かんじ registered,
// かんじ gives 5 (●), かな gives 6 (▲), an empty reading 3 (●) and two double quotes 2 (●).
FuriganaLookup FindFuriganaEntry(const std::string& path, const std::string& word,
                                 const std::string& reading) {
  FuriganaLookup r;
  const bool ignore = reading == "\"\"";
  const bool none = reading.empty();
  if (!FuriganaFileExists(path)) {
    r.state = ignore ? 9 : none ? 10 : 0;
  } else {
    for (const FuriganaLine& l : ReadFuriganaFile(path))
      if (l.word == word) {
        r.found = true;
        r.registered = l.reading;
        break;
      }
    if (!r.found)
      r.state = ignore ? 7 : none ? 8 : 1;
    else if (ignore)
      r.state = 2;
    else if (none)
      r.state = r.registered.empty() ? 4 : 3;
    else
      r.state = r.registered == reading ? 5 : 6;
  }
  // Indexed by the state, so a new or renumbered state needs its entry here.
  static const char* const symbols[] = {"×", "×", "●", "●", "▲", "●", "▲", "×", "×", "×", "×"};
  r.symbol = symbols[r.state];
  // The red states share an empty reading in the mark and none to be had from the file: registered
  // blank, not registered, or no file.
  r.red = r.state == 4 || r.state == 8 || r.state == 10;
  return r;
}

}  // namespace pm
