#pragma once
// The league table of the game results without its window: the lines of
// one game record file ("リーグ戦/GAME%.2d_%1x.txt") turned into ranked grid
// rows for one view (all games, by hand, with automatic play), filtered by
// school year and class, with the game kind's own statistics columns,
// ordered by any column, the players with too few games behind the others,
// shared ranks, the rank limit, the own and selected rows and paging.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "games/GameKinds.h"

namespace pm {

// One page a listed game (games/GameKinds.h).
inline constexpr int kGameKindCount = static_cast<int>(games::kGameKinds.size());

// What the window shows of one game kind (index = GameKind - 1), from the
// kind's description.
struct GameTableKind {
  const char* name;      // "ＰＫ" ...
  const char* settings;  // the setting items, the first naming them; "" none
  const char* titles;    // the statistics titles ("#" splits a title)
  const char* suffixes;  // written after each statistics value
};
const std::array<GameTableKind, kGameKindCount>& GameTableKinds();
// "  順位,    名前    ,全#試合,..." followed by the kind's statistics titles.
std::string GameTableTitles(int kindIndex);
// The sort columns: "勝率", "勝ち数", "最高連勝", then the statistics titles
// without "#", trimmed.
std::vector<std::string> GameTableSortColumns(int kindIndex);
// The views of the table.
const std::array<const char*, 3>& GameTableViews();
// The record file's name: "GAME%.2d_%1x.txt".
std::string GameRecordFileName(int kindIndex, int option);

// The qualifying count of a ranking table (`ColumnStats`, shared with the
// league and tournament standings).
int GameColumnStats(const std::vector<std::string>& lines, int column, int qualifyAdjust);

// The statistics columns of a kind from its digit values (`ComputeGameRanking`'s
// step for one line): `games` the games of the view, `wins` the wins. An
// empty digits text gives empty columns.
std::vector<std::string> GameStatisticsColumns(int kindIndex, const std::string& digits, std::int64_t games,
                                               std::int64_t wins);
// The hide-and-seek action name of a value ("「鳥」" ...; "" for others).
std::string HideSeekActionName(double value);

// A row found by name: page and row (-1 none).
struct GameRowPos {
  int page = 0;
  int row = -1;
  std::string name;
};

struct GameTableState {
  std::vector<std::string> lines;  // the cached file text of the shown kind
  std::vector<int> gamePage;       // per sort column
  GameRowPos own;
  GameRowPos selected;
  bool rowHighlight = false;
  std::string playerName;
};

struct GameTableQuery {
  int kind = 0;   // 0-8
  int view = 0;   // 0 all, 1 by hand, 2 automatic
  int sort = 0;   // 0 win rate, 1 wins, 2 best streak, 3.. statistics
  int grade = 0;  // item index of the school-year combo (0 = all)
  int klass = 0;  // item index of the class combo (0 = the whole year)
  int linesPerPage = 100;
  std::int64_t rankLimit = 99999999;
  int qualifyAdjust = 100;
  // The grid's selection Tag and current row, for the highlight.
  bool gridTag = false;
  int currentRow = 0;
  // The qualifying count; GameColumnStats unless the standings give theirs.
  std::function<int(const std::vector<std::string>&, int column)> columnStats;
};

struct GameTableResult {
  int participants = 0;
  int qualifying = 0;
  bool redraw = false;  // false: the page did not change (paging past an end)
  int page = 0;
  // The rows of the page: cell 0 "%4d位", then the display line's fields.
  std::vector<std::vector<std::string>> rows;
  int totalRows = 0;
};

// `BuildGameRows` (step -1, 0 or +1).
GameTableResult BuildGameRows(GameTableState& state, const GameTableQuery& query, int step);

}  // namespace pm
