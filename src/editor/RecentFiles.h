#pragma once
// The editor's recent-file lists apart from the menus: the stored form of a
// path, the list files and the rule by which an opened or saved file enters
// a list.
#include <string>
#include <vector>

namespace pm {

// The three lists: tests, work-in-progress tests and reference files.
enum class RecentKind { Tests = 0, WorkInProgress = 1, Reference = 2 };

// The list file of a kind: the settings prefix + "ファイル履歴.txt",
// "作りかけ履歴.txt" or "ちょい置き履歴.txt".
std::string RecentListFile(const std::string& settingsPrefix, RecentKind kind);

// Every non-empty line of a list file (whatever the list's cap says); empty
// when the file is missing.
std::vector<std::string> ReadRecentList(const std::string& file);

// A path as a list stores it: relative to the program folder with "\"
// separators, or the full path when it lies outside the program folder.
std::string StoredRecentPath(const std::string& programFolder, const std::string& path);
// The full path of a stored entry.
std::string AbsoluteRecentPath(const std::string& programFolder, const std::string& entry);

// Puts path at the top of entries (newest first). The entry naming the same
// file (compared without case) goes first: the first such entry, or the last
// one with lastDuplicate. When the list then holds more than cap entries the
// oldest is dropped (one entry, as each addition makes at most one too many).
void AddRecentEntry(std::vector<std::string>& entries, const std::string& programFolder,
                    const std::string& path, int cap, bool lastDuplicate);

// The body of a test written as plain text for viewing: the material folder
// + "/" + prefix + the test's file name, line 1 left out. Empty when the
// test does not exist or the file could not be written.
std::string ExportTestBodyToTemp(const std::string& materialsFolder, const std::string& path,
                                 const std::string& prefix);

}  // namespace pm
