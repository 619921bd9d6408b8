#pragma once
// The league and tournament standings of the rest time as ranked text
// tables: the current season (on the bonus-games page), and on the winners
// page the league history by win rate, the last season, the average rank and
// the rank counts, and the tournament history by win rate, the average place
// and the place counts. Tables are paged, ranked with shared ranks, cut at
// the rank limit and split into players who meet the qualifying count and
// those who do not; the current player's row and the selected row are found
// again at every redraw.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// A row of a ranking list: where it stands (Line -1: not shown) and the
// words that identify it.
struct StandingRow {
  int Page = 0;
  int Line = -1;
  std::string Name;
  std::string Key2;
  std::string Key3;
};

// The list numbers of SelectedRow and OwnRow.
inline constexpr int kListLeague = 0;        // memoLg
inline constexpr int kListTournament = 1;    // memoWinnerT
inline constexpr int kListLeagueWins = 2;    // memoWinnerL
inline constexpr int kListTreasure = 3;      // memoWinnerTre, trips in progress
inline constexpr int kListTreasurePast = 4;  // memoWinnerTre, past trips
inline constexpr int kWinnerListCount = 14;

// The four files (StandingsCache's order) and the eight views.
enum StandingsFile { kFileLeague = 0, kFileLeagueLast = 1, kFileLeagueHistory = 2, kFileTournament = 3 };
inline constexpr int kStandingsViews = 8;

struct StandingsSettings {
  int linesPerPage = 100;             // "ニュース表示数"
  std::int64_t rankLimit = 99999999;  // "制限順位" when the limit is on
  int qualifyAdjust = 100;            // "規定試合数"
  int specialPrizeGames = 10;         // SpecialPrizeGames
};

// What the main window keeps of the standings for the whole run.
struct StandingsState {
  // StandingsCache: the unscrambled text of each file and its age then.
  std::array<std::string, 4> text;
  std::array<std::int64_t, 4> age{-2, -2, -2, -2};
  // StandingsPage: the page of each view (the saved page it was left at).
  std::array<int, kStandingsViews> page{};
  std::array<StandingRow, kWinnerListCount> SelectedRow;
  std::array<StandingRow, kWinnerListCount> OwnRow;
  // The Tags of the caption labels (own-row mode) and of the list memos (a
  // selected row highlighted), by list 0-2.
  std::array<bool, 3> ownMode{};
  std::array<bool, 3> highlight{};
  // The mode buttons' tags: btWinnerT 0-2, btWinnerL 0-3.
  int tournamentTag = 0;
  int leagueTag = 0;
  // OwnLineShown per file (kept by the callers of the two Show routines).
  std::array<bool, 4> ownLineShown{};
  // The rewards' share of a player change.
  void ResetForPlayer();
};

// What a redraw puts into the list's controls.
struct StandingsView {
  int list = 0;               // 0, 1 or 2
  bool changed = false;       // false: nothing was drawn (an unknown kind or mode)
  std::string caption;        // the caption label
  std::string buttonCaption;  // empty for the current season
  std::string hint;           // empty: left as it was
  std::string header;         // the header memo; left as it was when empty
  bool headerShown = false;
  std::vector<std::string> rows;  // the rows of the page shown
  int page = 0;
  int totalRows = 0;
  int qualifying = 0;   // T
  int selectLine = -1;  // the row to select (SelectMemoLine), -1 none
  bool result = false;  // the player's line is in the table
};

// The folder of the four files ("休み時間/", with the slash).
struct StandingsSource {
  std::string restTimeFolder;
  std::string playerName;  // the caption of the player button
};

// ShowLeagueStandings (kind 0-3, step -1, 0 or +1). Keeps the result in
// ownLineShown of the file.
StandingsView ShowLeagueStandings(StandingsState& s, const StandingsSource& src, const StandingsSettings& cfg,
                                  int kind, int step);
// ShowPastStandings (kind 2 or 3, the mode by the list's button tag).
StandingsView ShowPastStandings(StandingsState& s, const StandingsSource& src, const StandingsSettings& cfg,
                                int kind, int step);
// The file name of a standings file.
const char* StandingsFileName(int file);

// The second word of a row (after its rank word), or "" for a row of one
// word: the name RememberWinnerSelection keeps.
std::string RowName(const std::string& row);
// UpdateWinnerFocus: the three words that identify a row of the treasure
// list under the sort key `key` (`pastTrips`: the history view).
StandingRow TreasureRowWords(const std::string& row, int key, bool pastTrips);
// HeaderWordAtCaret: the column title round `caret` (Shift-JIS bytes before
// it) of a header line; "" in the blanks between titles.
std::string HeaderWordAtCaret(const std::string& header, std::size_t caret);
// The treasure sort key of a column title, -1 for any other text.
int TreasureSortKeyOfTitle(const std::string& title);

// Left-justified to `width` Shift-JIS bytes (never cut), as "%-20s".
std::string PadSjis(const std::string& text, std::size_t width);

}  // namespace pm
