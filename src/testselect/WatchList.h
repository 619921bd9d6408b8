#pragma once
// The watch list "注目リスト" of the test selection window, apart from the
// window: up to ten folders or tests that a player marked, newest first,
// followed by the two fixed entries. An entry is a path relative to the test
// folder written with "\" as the operation-state files keep it.
#include <string>
#include <vector>

namespace pm {

// The two fixed entries of the watch list.
inline constexpr const char* kWatchLastChosen = "▼最後に選択したテスト";
inline constexpr const char* kWatchAllTests = "▼すべて表示（テストフォルダ）";
inline constexpr int kMaxWatchEntries = 10;

// Where a watch-list entry roots the tree: the folder and the test to select.
struct WatchTarget {
  std::string folder;
  std::string test;
};

// Item `index` of the list (the fixed two last). An entry or a last chosen
// test that does not lie inside the test folder (a ".." part or an absolute
// path coming back from the shared state file) gives the test folder and no
// test, as a missing folder does.
WatchTarget WatchEntryTarget(const std::vector<std::string>& items, int index, const std::string& testsFolder,
                             const std::string& lastChosenTest);

// The list after adding `relative` at the top: older copies (the same path
// without case) removed, at most ten user entries, the fixed two last.
std::vector<std::string> AddWatchEntry(const std::vector<std::string>& items, const std::string& relative,
                                       const std::string& testsFolder);

// The entry of a folder or test below the test folder ("算数\たし算").
std::string WatchEntryOf(const std::string& testsFolder, const std::string& path);
// The full path an entry names ("\" read as a folder separator).
std::string WatchEntryPath(const std::string& testsFolder, const std::string& entry);
bool IsWatchTestEntry(const std::string& entry);

// The organiser's moves on its list. Each returns the index of the moved
// item (the one to select); nothing moves where the rule does not apply and
// the selection is returned unchanged.
int MoveWatchEntryUp(std::vector<std::string>& items, int selected);
int MoveWatchEntryDown(std::vector<std::string>& items, int selected);
// Drag and drop: `target` is the row dropped on, or -1 / a row past the
// last for "no item" (the source goes to the end). A later target takes the
// source after it, an earlier one before it; the source itself changes
// nothing.
int DropWatchEntry(std::vector<std::string>& items, int source, int target);

}  // namespace pm
