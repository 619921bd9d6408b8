#pragma once
// The editor's three recent-file lists, written at close and at a player
// switch in teacher edit mode: "ぺるもらファイル履歴.txt", "ぺるもら作りかけ履歴.txt"
// and "ぺるもらちょい置き履歴.txt" in the settings folder, plain, one path a
// line. The editor reads them back when it is made.
#include <string>
#include <vector>

namespace pm {

// The hint texts of every item of the three editor menus, fixed commands
// included, in menu order.
struct RecentFileMenus {
  std::vector<std::string> reopen;       // tbpReOpen: the last two items are commands
  std::vector<std::string> reopenWip;    // tbpReTukuOpen: the same
  std::vector<std::string> reopenRefer;  // tbpReRefer: two commands at the top, two at the bottom
};

// Writes each list that has paths (an empty one leaves its file as it is).
// False at the first list that could not be written (the store showed why;
// the lists before it stay written).
bool SaveHistoryFiles(const std::string& settingsPrefix, const RecentFileMenus& menus);

}  // namespace pm
