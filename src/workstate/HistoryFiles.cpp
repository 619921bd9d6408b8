/*
 * Writes the paths of three menus as text files with CRLF line ends, leaving out the fixed command
 * items around them.
 */
#include "workstate/HistoryFiles.h"

#include "foundation/datastore/DataFileStore.h"

namespace pm {

namespace {
bool WriteList(const std::string& path, const std::vector<std::string>& items, std::size_t first,
               std::size_t fixedAtEnd) {
  // Nothing to write counts as success. With first 2 and fixedAtEnd 2, five items give one line,
  // four none.
  if (items.size() < first + fixedAtEnd + 1) return true;
  std::string text;
  for (std::size_t i = first; i + fixedAtEnd < items.size(); ++i) text += items[i] + "\r\n";
  return WriteRawFile(path, text);
}
}  // namespace

bool SaveHistoryFiles(const std::string& settingsPrefix, const RecentFileMenus& menus) {
  return WriteList(settingsPrefix + "ファイル履歴.txt", menus.reopen, 0, 2) &&
         WriteList(settingsPrefix + "作りかけ履歴.txt", menus.reopenWip, 0, 2) &&
         WriteList(settingsPrefix + "ちょい置き履歴.txt", menus.reopenRefer, 2, 2);
}

}  // namespace pm
