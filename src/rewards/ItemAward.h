#pragma once
// Items for a finished test: the 40 question slots of the two title
// pictures, the weighted draw of an item kind per slot, the straights (five
// or more equal kinds in a row of one lane), the tally of the run and the
// award of items, straights and points to the player and, by chance, to
// the computer players in both item files.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rewards/News.h"
#include "rewards/RestPoints.h"
#include "testrun/RunState.h"

namespace pm {

inline constexpr int kItemSlotCount = 40;
inline constexpr int kItemCountCap = 99999;
inline constexpr const char* kPointsLimitNews = "１,０００,０００,０００pt（10億限界 神ポイント）に到達";
inline constexpr const char* kPointsLimitTalk = "神ポイント到達だ！";

// The item tables of the settings: the draw weights (cumulative from the
// rarest kind), the benchmark kind, the chance scale and the points of the
// ten kinds and the six straights.
struct ItemTables {
  std::array<int, 10> weights = DefaultItemWeights();
  int benchmarkItem = 0;
  int chanceScale = 10000;
  std::array<std::int32_t, 16> values{10,    10,     10,    10,    20,    30,     50,     100,
                                      10000, 100000, 10000, 20000, 50000, 100000, 500000, 1000000};
};
inline constexpr const char* kDefaultItemWeightText = "2000,2000,2000,2000,1500,1000,500,200,10,1";
inline constexpr const char* kDefaultItemValueText =
    "10,10,10,10,20,30,50,100,10000,100000,10000,20000,50000,100000,500000,1000000";
// The tables from the two comma texts (each field trimmed, 0 when not a
// number).
ItemTables MakeItemTables(const std::string& weightText, const std::string& valueText);
// The kind a draw below weights[0] gives: the highest j with draw < weights[j].
int ItemKindOfDraw(const std::array<int, 10>& weights, int draw);

struct ItemSlotData {
  int X = 0;
  int Y = 0;
  int Item = -1;  // -1 none, 0-9 a kind, 100 the roulette marker
};

// The slots of one run and what the roulette added to it.
struct ItemBoard {
  ItemBoard();
  std::array<ItemSlotData, kItemSlotCount> ItemSlot;
  std::array<int, 4> LaneRuns{};
  // Per lane the first and last slot of its straight (-1 without one).
  std::array<int, 4> StraightFirst{-1, -1, -1, -1};
  std::array<int, 4> StraightLast{-1, -1, -1, -1};
  int SlotsInUse = 0;
  // The roulette's share: final items won by a rank-up of the final item,
  // the two challenges won, the bonus and the straight's multiplier.
  int BonusFinalItems = 0;
  bool RankupWon = false;
  bool StraightWon = false;
  std::int64_t RouletteBonus = 0;
  std::int64_t StraightMultiplier = 0;

  // Every slot empty (and the roulette's share cleared).
  void Clear();
};

// 2 per first-try hit for runs of up to 10 questions on a test without a
// target school year, else scaled so that a perfect run fills 40.
int CountSlotsInUse(int pending, int asked, bool targetYear);
// Draws a kind for every empty slot below SlotsInUse, in slot order, then
// counts the lanes' runs.
void DrawSlotItems(ItemBoard& board, const ItemTables& tables, const RandomBelow& random);
void CountLaneRuns(ItemBoard& board);
// Straights of length 5-10 (entry L - 5): lanes whose run is exactly L.
std::array<int, 6> StraightCounts(const std::array<int, 4>& laneRuns);
// Slots holding each kind 0-9 (the bonus final items not counted).
std::array<int, 10> SlotKindCounts(const ItemBoard& board);

// What one computer player got in an award.
struct ComAwardResult {
  std::string name;
  bool drawn = false;            // took part (its draw below N was 0)
  bool skipped = false;          // the benchmark rule left it out of both files
  std::array<int, 16> counts{};  // items 1-9, final item, straights 5-10
  std::int64_t points = 0;
  bool limitReached = false;
};

struct AwardResult {
  bool totalWritten = false;
  bool itemWritten = false;
  std::array<int, 10> items{};     // q of the player (with bonus final items)
  std::array<int, 6> straights{};  // s of the player
  std::int64_t points = 0;         // points of this award
  std::vector<ComAwardResult> coms;
};

// What the award needs besides the files.
struct AwardContext {
  RestTimeState* state = nullptr;
  NewsSettings news;
  ItemTables tables;
  std::vector<std::string> comTeams;  // the computer players' names
  int connectedPCs = 1;               // N: RegisterConnectedPC(2)
  RandomBelow random;
  // The contest's item record (sent when the counts changed).
  std::function<void(const std::array<FruitData, 17>&)> sendItemRecord;
};

// Books the award of the board: the cumulative file first (a refusal or a
// failed lock stops everything), then the item file.
AwardResult AwardItems(const ItemBoard& board, AwardContext& ctx);

}  // namespace pm
