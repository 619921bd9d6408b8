#pragma once
// The logic of the serial renaming without its window: the items, their
// sorts, the text replacement with its undo, and the new names made from the
// three patterns (head + " " + content + "_" + numbering).
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// One item of the renaming window (RenameItem).
struct RenameItem {
  std::string itemText;    // as the caller gave it ("AAA\BBB\CCC.txt" or a plain name)
  std::string path;        // folder part of the item text with its "\" (may be empty)
  std::string extension;   // with its dot
  std::string name;        // without folder and extension; changed by the replacement
  std::string nameBefore;  // the name before the item's last replacement
  std::int64_t size = 0;
  std::int64_t created = 0, written = 0, accessed = 0;  // ms since the epoch; 0 when not found
};

// The item of one row; folder is the base folder ("/" form, with "/").
RenameItem LoadRenameItem(const std::string& folder, const std::string& itemText);

// The nine digit boxes cb11 ... cb33 (part, then left, inner, right).
struct SerialDigitBoxes {
  bool box[3][3] = {{false, false, true}, {false, false, false}, {false, false, false}};
};

// Removes the leading digits (left), then the trailing digits of what is
// left (right), then every run of digits with a non-digit on both sides
// (inner): "01a02b03" → left "a02b03", right "01a02b", inner "01ab03".
std::string StripDigitRuns(const std::string& part, bool left, bool inner, bool right);
// The longest run of "*" in the text (at most 99): its length, 0 for none.
int FindStarRun(const std::string& text);
// The pattern with "?" as the old part and the longest star run, every
// occurrence, as k with at least that many digits.
std::string ApplySerialPattern(const std::string& pattern, const std::string& oldPart, int k);
// The new name (folder part + head + content + numbering + extension) of
// item number k (from 1).
std::string SerialNewName(const RenameItem& item, int k, const std::string& headPatternEdit,
                          const std::string& bodyPatternEdit, const std::string& numberingPatternEdit,
                          const SerialDigitBoxes& boxes);

enum class RenameSortKey { ItemName, FileName, Extension, Created };
void SortRenameItems(std::vector<RenameItem>& items, RenameSortKey by);
// The item's row text: folder part + name + extension.
std::string RenameRowText(const RenameItem& item);
// Replaces every occurrence (letter case counts) in the names of every item,
// or of the item `only` alone when it is not -1 (-2: no item at all).
void ReplaceInNames(std::vector<RenameItem>& items, const std::string& from, const std::string& to, int only);
void UndoReplaceInNames(std::vector<RenameItem>& items);

}  // namespace pm
