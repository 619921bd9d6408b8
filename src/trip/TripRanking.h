#pragma once
// The treasure ranking of the winners page: every trip in progress
// ("宝探し.txt") or every trip that came home ("宝探し_過去.txt") ranked by
// one of twelve keys, one page at a time, with shared ranks, the rank
// limit, the current player's own line and the line the user selected.
//
// Everything here is free of windows: ShowTreasureRanking takes what the
// page's controls hold (TreasureRankingAsk) and gives back what they show
// (TreasureRankingView). The files come through the ask's readers, so the
// ranking is tested on texts; the state between calls (pages, the cached
// file texts and their ages, the rows found) lives in TreasureRankingState.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pm {

inline constexpr int kTreasureKeys = 12;

// The lines of a cached list file, split once (TripRanking.cpp).
struct TreasureListLines;

// A ranked line as the page finds it again: where it stands (Line -1: not
// found) and, for the selected line, the words that identify it.
struct TreasureRankingRow {
  int Page = 0;
  int Line = -1;
  std::string Name;
  std::string Key2;
  std::string Key3;
};

struct TreasureRankingState {
  int Key = 0;                   // btWinnerTre's Tag
  bool PreviousKeyMark = false;  // a right click: the click goes back one key
  // TreasurePage and TreasureShownPage by key and list (0 in progress, 1 history).
  std::array<std::array<int, 2>, kTreasureKeys> TreasurePage{};
  std::array<std::array<int, 2>, kTreasureKeys> TreasureShownPage{};
  std::array<TreasureRankingRow, 2> SelectedRow;
  std::array<TreasureRankingRow, 2> OwnRow;
  // TreasureListCache: the text last read from each list's file and the
  // file's age then (-1 forces a new read).
  struct Cache {
    std::string text;
    std::int64_t age = -1;
    std::shared_ptr<const TreasureListLines> lines;  // `text` split; made again with each read
  };
  std::array<Cache, 2> TreasureListCache;
  bool TripStoryKnown = false;  // the current player has a trip line
  bool NewcomerHint = true;     // the current player has none yet

  // The player change: every page back to the first, the caches read anew,
  // the two flags as for a newcomer.
  void ResetForPlayer();
};

struct TreasureRankingSettings {
  int LinesPerPage = 100;             // "ニュース表示数"
  std::int64_t RankLimit = 99999999;  // "制限順位" when "休み時間順位表示制限" is on
  int HistoryCount = 300;             // "宝探し表示数", named in the hint prefix
  std::string LeagueTitleHint;        // lbLg's hint, the tail of the title's hint
};

// What the page's controls hold when the ranking is asked for.
struct TreasureRankingAsk {
  int Step = 0;              // 0 redraw, +1 the next page, -1 the previous one
  bool History = false;      // rbTreKako checked
  bool OwnLineMode = false;  // lbWinnerTre's Tag
  bool FocusMode = false;    // memoWinnerTre's Tag
  std::string PlayerName;    // btPlayer's caption
  // The list file's age (nothing: the file is missing) and its text (the
  // data store's unscrambled read).
  std::function<std::optional<std::int64_t>(bool history)> FileAge;
  std::function<std::string(bool history)> ReadFile;
};

// What the controls show after the ranking.
struct TreasureRankingView {
  std::string Title;               // lbWinnerTre
  std::string Button;              // btWinnerTre (names the next key)
  std::string Header;              // memoWinnerTreT
  std::string MemoHint;            // memoWinnerTre's hint
  std::string HeaderHint;          // memoWinnerTreT's hint
  std::string TitleHint;           // lbWinnerTre's hint
  std::vector<std::string> Lines;  // the shown page of memoWinnerTre
  int Page = 0;
  int LineCount = 0;    // ranked lines in all pages
  int SelectLine = -1;  // focus mode: the line to select in the memo
  // Ranking by treasures over the history: the three island texts
  // ("…の島"), which the map writes at the header's island points.
  bool IslandsDue = false;
  std::array<std::string, 3> Islands;
};

// The key's title, the button caption (naming key + 1) and the description
// ("***" of the hints) in the variant of the list.
std::string TreasureKeyTitle(int key, bool history);
std::string TreasureKeyButton(int key, bool history);
std::string TreasureKeyDescription(int key, bool history);

// The ranking of the current key (MakeTreasureWinners for keys 0, 9, 10 and
// 11, the same steps for the others).
TreasureRankingView ShowTreasureRanking(TreasureRankingState& state, const TreasureRankingSettings& settings,
                                        const TreasureRankingAsk& ask);

// The sort button's click: the next key, or the previous one after a right
// click (11 after 0); the mark is cleared.
void btWinnerTreClick(TreasureRankingState& state);

}  // namespace pm
