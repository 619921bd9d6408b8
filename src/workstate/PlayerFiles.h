#pragma once
// A player's lines across the data files keyed by the name: the rest-time
// line flags, the prune of computer players no longer configured, deleting
// and renaming a player's lines (rest-time items and trip, operation state,
// print settings, record files), and the last day of a month.
#include <QDate>
#include <string>
#include <vector>

namespace pm {

// The flag field of a rest-time line: two hexadecimal digits. A text that
// is not hexadecimal (also the empty text) throws std::invalid_argument.
int FlagValue(const std::string& flag);
int FlagPlayerBit(const std::string& flag);    // bit 0
int FlagContestMark(const std::string& flag);  // the flag AND $10
bool FlagBitEquals(const std::string& flag, int value);
// $10 when the contest state is 0 (ready), else 0.
int CurrentContestMark(int contestState);

// Removes, under the lock, the lines of computer players whose name is none
// of `computerPlayers` (a registered player's line always stays). A line
// whose flag is not hexadecimal is left alone. The file is read first and
// held and rewritten only when a line goes; returns the number of lines
// removed.
int PruneComputerPlayerLines(const std::string& path, int nameField, int flagField,
                             const std::vector<std::string>& computerPlayers);

// The last valid day of the month of a text "yyyy/m..." (year, "/", month),
// whatever the machine's locale; an invalid date gives QDate().
QDate LastDayOfMonth(const std::string& text);

// The player's first line (key field equal to `key`; with a flag field the
// line must carry the registered-player flag) deleted / its key replaced.
// True when a line changed.
bool DeletePlayerLine(const std::string& path, const std::string& key, int keyField, int flagField = -1);
bool ReplacePlayerKeyField(const std::string& path, const std::string& oldKey, const std::string& newKey,
                           int keyField, int flagField = -1);
// Every "*.txt" directly in the records folder with `from` replaced by `to`
// (case-sensitive); only files whose text changes are rewritten. False when
// a file could not be opened.
bool ReplaceInRecordFiles(const std::string& recordsFolder, const std::string& from, const std::string& to);

struct PlayerFilePaths {
  std::string restTimeFolder;  // ".../休み時間/"
  std::string settingsPrefix;  // ".../設定/ぺるもら"
  std::string recordsFolder;   // ".../テスト成績"
};

// The player's lines in the trip file, the item file, both operation-state
// files and the print settings, in this order.
void DeletePlayerFromFiles(const PlayerFilePaths& paths, const std::string& name);
// The same files renamed, then the record lines that end with the name.
void RenamePlayerInFiles(const PlayerFilePaths& paths, const std::string& oldName,
                         const std::string& newName);

}  // namespace pm
