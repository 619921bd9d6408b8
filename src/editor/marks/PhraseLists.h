#pragma once
// The teacher's two lists of the editor: fixed phrases ("ぺるもら定型文.txt":
// heading, 0x08 ×3, text) inserted with one click, and enclosure marks
// ("ぺるもら囲み記号.txt": left, 0x07 ×3, right) put around a selection.
// Plain CP932 files with CR LF, one entry a line, in menu order; a line
// "(区切り)" is a separator.
#include <string>
#include <vector>

namespace pm {

enum class PhraseListKind { FixedPhrases = 1, EnclosureMarks = 2 };

inline const std::string kPhraseSeparator = "\x08\x08\x08";
inline const std::string kEnclosureSeparator = "\x07\x07\x07";
inline const std::string kSeparatorEntry = "(区切り)";

// The separator between the two parts of an entry of the list.
const std::string& EntrySeparator(PhraseListKind kind);
// The file of a list: the settings prefix + "定型文.txt" / "囲み記号.txt".
std::string PhraseListFile(const std::string& settingsPrefix, PhraseListKind kind);

// The entries of a list file (a missing file: none). Trailing empty lines
// are not entries.
std::vector<std::string> ReadPhraseList(const std::string& path);
// The entries written back whole, CR LF after each; an empty list makes an
// empty file.
bool WritePhraseList(const std::string& path, const std::vector<std::string>& entries);

// The two parts of an entry split at the list's separator (the second
// empty when there is none).
std::pair<std::string, std::string> SplitEntry(const std::string& entry, PhraseListKind kind);

// One item of the menu a list makes.
struct PhraseMenuItem {
  bool separator = false;
  std::string caption;
  std::string hint;  // a phrase: the text to insert; an enclosure: the line
};
// The list's own items, in list order, followed by the separator that
// stands before the settings item when there are entries.
std::vector<PhraseMenuItem> PhraseMenuItems(const std::vector<std::string>& entries, PhraseListKind kind);

// The entry dialog's OK: the entry built from the two boxes, or the
// message to show (with the box to focus, 1 or 2) when they will not do.
struct PhraseEntryCheck {
  std::string entry;
  std::string message;
  int focus = 0;
};
PhraseEntryCheck MakePhraseEntry(const std::string& first, const std::string& second, PhraseListKind kind);

// Moves the entry at `from` for a drop on `onto` (-1: outside the entries):
// after an entry below the start, before one above, to the end outside.
// The moved entry's new index.
int MoveDraggedEntry(std::vector<std::string>& entries, int from, int onto);

}  // namespace pm
