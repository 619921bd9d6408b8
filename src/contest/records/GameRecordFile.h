#pragma once
// The local game record file "休み時間\リーグ戦\GAME%02X_%d.txt": one line per
// player name and game (kind and option), the statistics of all games, of
// those played by hand and of those not played by hand throughout.
#include <QDateTime>
#include <string>

#include "players/User.h"

namespace pm {

// "GAME" + the game kind as two upper-case hexadecimal digits + "_" + the
// option (0-7) + ".txt".
std::string GameRecordFileOf(int gameKind, int option);

// The statistics digits of two results added up field by field ("%.8d"
// fields): a field 1xxxxxxx keeps the larger value, the others are summed.
// Empty when `added` holds no whole field; parts of `stored` beyond `added`
// and a trailing part of `added` shorter than 8 characters are dropped.
std::string MergeResultDigits(const std::string& stored, const std::string& added);

// The file's text after one result of `player`. `data` is, locally, the
// result code as hexadecimal, TAB, the result's digits; from the contest the
// code, TAB, and the service's 21 values of fields 0 to 20. The player's line
// (the first whose name field is the player's name) is updated in place or
// appended; a field that is not a number counts as 0. Lines end in "\r\n".
std::string UpdateGameRecordText(const std::string& text, bool fromContest, const std::string& data,
                                 const User& player, const QDateTime& now);

// The game and option that a result's data names (the code before the TAB).
struct GameRecordKey {
  int gameKind = 0;
  int option = 0;
};
GameRecordKey GameRecordKeyOf(const std::string& data);

// Updates the game record file in `leagueFolder` (with its trailing
// separator) under the lock stack, so that two PCs finishing the same game
// at once keep both results. False when the file could not be written.
bool SaveLocalGameRanking(const std::string& leagueFolder, bool fromContest, const std::string& data,
                          const User& player, const QDateTime& now);

}  // namespace pm
