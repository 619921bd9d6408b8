#pragma once
// The ranking of the items page: every player of the item file (現在) or the
// cumulative file (積算) by one kind (0-15) or by the points (16), page by
// page, with the current player's position, the selected line, the kind's
// label and its chance.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rewards/ItemAward.h"
#include "rewards/RestPoints.h"

namespace pm {

// "Sorted as text": the one order of every rest-time ranking, on the CP932
// bytes with ASCII letters compared without case, whatever the locale.
bool RestTimeTextLess(const std::string& a, const std::string& b);

struct ItemRankingView {
  int selectedPage = -1;
  int selectedIndex = -1;
  std::string selectedName;
  int ownPage = -1;
  int ownIndex = -1;
  std::array<int, 17> page{};  // the page shown (and remembered) per kind
};

struct ItemRankingState {
  int shownKind = 16;
  std::array<std::string, 2> text;          // item file, cumulative file
  std::array<std::int64_t, 2> age{-2, -2};  // -2: never read
  std::array<ItemRankingView, 2> views;     // 現在, 積算
  bool myPosition = false;                  // `lbFruRate` Tag
  bool selectionFlag = false;               // `memoFruit` Tag
  bool limit = false;
  // Forgets the caches and the positions (a player change).
  void Reset() { *this = ItemRankingState{}; }
};

struct ItemRankingPage {
  int page = 0;
  std::vector<std::string> rows;
  int selectLine = -1;  // the row to select, -1 none
  std::string label;    // `lbFruit`
  std::string si, bo;   // `lbSi`, `lbBo`
};

// ShowItemRanking without the window: reads the files when their ages
// changed (the player's Count, Total and Holders into the state), ranks,
// pages and labels. pageSize is "ニュース表示数".
ItemRankingPage RankItems(ItemRankingState& r, RestTimeState& s, const ItemTables& tables, int pageSize,
                          bool totalView, int kind, int step);

// The label of a kind: "%d番ｱｲﾃﾑ (%dpt)", "最終ｱｲﾃﾑ (%dpt)", "ｽﾄﾚｰﾄ%d (%dpt)" or
// "休み時間ポイント".
std::string ItemKindLabel(int kind, const ItemTables& tables);
// "#,##0".
std::string GroupedNumber(std::int64_t value);

}  // namespace pm
