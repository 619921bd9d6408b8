/*
 * Reads, writes and edits the two phrase lists as plain strings, one per line, without touching
 * the screen. An entry stays a single string, and SplitEntry takes it apart at the separator of
 * its kind whenever the parts are needed. PhraseMenuItems makes one item per entry in the same
 * order, so a position in the menu can be traced back to the list. MakePhraseEntry builds the same
 * form from two input boxes.
 */
#include "editor/marks/PhraseLists.h"

#include <filesystem>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"

namespace pm {

const std::string& EntrySeparator(PhraseListKind kind) {
  return kind == PhraseListKind::FixedPhrases ? kPhraseSeparator : kEnclosureSeparator;
}

std::string PhraseListFile(const std::string& settingsPrefix, PhraseListKind kind) {
  return settingsPrefix + (kind == PhraseListKind::FixedPhrases ? "定型文.txt" : "囲み記号.txt");
}

std::vector<std::string> ReadPhraseList(const std::string& path) {
  std::vector<std::string> entries;
  // A missing list is an empty one; the first rebuild writes the file.
  if (!std::filesystem::exists(std::filesystem::u8path(path))) return entries;
  const std::string text = ReadRawFile(path);
  std::size_t at = 0;
  // Splits at LF and drops one CR before it. Blank lines in the middle stay as entries and only
  // those at the end go: "a\r\n\r\nb\r\n" gives "a", "" and "b".
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    entries.push_back(line);
    at = end + 1;
  }
  while (!entries.empty() && entries.back().empty()) entries.pop_back();
  return entries;
}

bool WritePhraseList(const std::string& path, const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& e : entries) text += e + "\r\n";
  return WriteRawFile(path, text);
}

// Splits at the first separator only; a later one stays in the second part.
std::pair<std::string, std::string> SplitEntry(const std::string& entry, PhraseListKind kind) {
  const std::string& sep = EntrySeparator(kind);
  const std::size_t at = entry.find(sep);
  if (at == std::string::npos) return {entry, std::string()};
  return {entry.substr(0, at), entry.substr(at + sep.size())};
}

std::vector<PhraseMenuItem> PhraseMenuItems(const std::vector<std::string>& entries, PhraseListKind kind) {
  std::vector<PhraseMenuItem> items;
  for (const std::string& e : entries) {
    PhraseMenuItem item;
    if (kind == PhraseListKind::FixedPhrases) {
      const auto [heading, text] = SplitEntry(e, kind);
      // A heading of "-" makes a separator too, but only in the phrase list.
      item.separator = e == kSeparatorEntry || heading == "-";
      item.caption = heading;
      item.hint = text;
    } else {
      item.separator = e == kSeparatorEntry;
      item.caption = item.hint = e;
    }
    if (item.separator) item.caption = item.hint = {};
    items.push_back(item);
  }
  // Added after the entries, so their indexes do not shift.
  if (!entries.empty()) items.push_back({true, {}, {}});
  return items;
}

PhraseEntryCheck MakePhraseEntry(const std::string& first, const std::string& second, PhraseListKind kind) {
  PhraseEntryCheck r;
  // Blanks are trimmed for the test only; the entry keeps the text as typed, with its spaces.
  const bool firstBlank = TrimBlanks(first).empty();
  const bool secondBlank = TrimBlanks(second).empty();
  if (kind == PhraseListKind::EnclosureMarks) {
    if (firstBlank) {
      r.message = "［左側］を指定して下さい。";
      r.focus = 1;
    } else if (secondBlank) {
      r.message = "［右側］を指定して下さい。";
      r.focus = 2;
    } else {
      r.entry = first + kEnclosureSeparator + second;
    }
    return r;
  }
  // One box is enough for a phrase, whereas an enclosure needs both. With only "abc" as the text,
  // the entry holds "abc" on both sides of the separator.
  if (firstBlank && secondBlank) {
    r.message = "［項目名］または［内容］を指定して下さい。";
    r.focus = 2;
    return r;
  }
  // A missing heading shows the text, a missing text inserts the heading.
  r.entry = (firstBlank ? second : first) + kPhraseSeparator + (secondBlank ? first : second);
  return r;
}

// An invalid from returns -1 and leaves the list alone.
int MoveDraggedEntry(std::vector<std::string>& entries, int from, int onto) {
  const int n = static_cast<int>(entries.size());
  if (from < 0 || from >= n) return -1;
  const std::string moved = entries[from];
  // After the removal everything below moves up by one, so the same index means "after" going down
  // and "before" going up. In A B C D, 0 onto 2 gives B C A D, and 3 onto 1 gives A D B C.
  entries.erase(entries.begin() + from);
  int at;
  if (onto < 0 || onto >= n)
    at = n - 1;  // to the end
  else if (onto > from)
    at = onto;  // just after the entry below (it moved up by one)
  else
    at = onto;  // just before the entry above
  entries.insert(entries.begin() + at, moved);
  return at;
}

}  // namespace pm
