// The exchange of items for extended measurements: the kinds offered, the
// premium boxes, the check of the items held and what OK takes and gives.
#include <gtest/gtest.h>

#include <deque>

#include "trip/RadarExchange.h"

namespace pm {
namespace {

// Gives each of the four radars a price. A cost row holds three pairs of item number and amount;
// the number counts from 1 and is stored as a kind counting from 0. The first row asks 20 of item
// 1, 20 of item 2 and 5 of item 5 for one measurement.
SettingsValues Defaults() {
  SettingsValues v;
  const int costs[4][6] = {
      {1, 20, 2, 20, 5, 5}, {3, 20, 4, 20, 6, 5}, {1, 20, 3, 20, 7, 5}, {2, 20, 4, 20, 8, 5}};
  const char* names[4] = {"時短測定", "３軸測定", "距離測定", "広範囲発掘"};
  for (std::size_t n = 0; n < 4; ++n) {
    v.Radars[n].Name = names[n];
    for (std::size_t j = 0; j < 3; ++j) {
      v.Radars[n].ItemKind[j] = costs[n][2 * j] - 1;
      v.Radars[n].Amount[j] = costs[n][2 * j + 1];
    }
  }
  return v;
}

// Opens an exchange offering kinds a and b, with 1, 2, 3 and 4 measurements held. The random
// source is scripted: it returns a - 1, then b - 1, then 0 once the queue is empty.
RadarExchange Offer(int a, int b) {
  std::deque<int> q = {a - 1, b - 1};
  return OpenRadarExchange(
      [&](int) {
        const int v = q.empty() ? 0 : q.front();
        if (!q.empty()) q.pop_front();
        return v;
      },
      Defaults(), {1, 2, 3, 4});
}

TEST(RadarExchangeTest, TwoDifferentKindsAreOfferedTheSmallerFirst) {
  std::deque<int> q = {3, 3, 3, 0};  // 4, then 4 again, 4, then 1
  const RadarExchange x = OpenRadarExchange(
      [&](int) {
        const int v = q.front();
        q.pop_front();
        return v;
      },
      Defaults(), {1, 2, 3, 4});
  // A repeated 4 is drawn again until another kind turns up. The two are then put in order, so the
  // 1 drawn last stands first.
  EXPECT_EQ(x.offers[0].kind, 1);
  EXPECT_EQ(x.offers[1].kind, 4);
  EXPECT_EQ(x.offers[0].held, 1);
  EXPECT_EQ(x.offers[1].held, 4);
  EXPECT_EQ(x.offers[1].radar.Name, "広範囲発掘");
}

TEST(RadarExchangeTest, ThePremiumBoxAddsItsFreePartToBothCountsAndTakesItBack) {
  RadarExchange x = Offer(1, 3);
  x.offers[0].position = 2;
  TogglePremium(x, 1, true);  // 最終アイテム: 100 free
  // The free part shifts the whole range: 2 + 100 = 102, and the upper end goes from 999 to 1099.
  EXPECT_EQ(x.offers[0].position, 102);
  EXPECT_EQ(x.offers[1].position, 100);
  EXPECT_EQ(x.offers[1].minimum, 100);
  EXPECT_EQ(x.offers[1].maximum, 1099);
  TogglePremium(x, 4, true);  // another box replaces it: ストレート7, 50 free
  EXPECT_EQ(x.premium, 4);
  // 102 - 100 + 50: the old free part leaves before the new one is added, so the 2 chosen by hand
  // survives.
  EXPECT_EQ(x.offers[0].position, 52);
  TogglePremium(x, 4, false);  // unchecked: back to what was chosen
  EXPECT_EQ(x.premium, -1);
  EXPECT_EQ(x.offers[0].position, 2);
  EXPECT_EQ(x.offers[1].position, 0);
  EXPECT_EQ(x.offers[1].maximum, 999);
}

TEST(RadarExchangeTest, OkTakesTheItemsAndGivesTheMeasurements) {
  struct Case {
    const char* what;
    int a, b;
    int add1, add2;
    // Index of the premium box to tick, or -1 for none.
    int premium;
    bool limit;
    // Items held, indexed by kind from 0: item 1 is at 0 and the final item at 9.
    std::array<int, 16> counts;
    std::string message;        // the check's warning, empty: passes
    std::array<int, 16> after;  // the counts after OK
    std::array<int, 4> measurements;
  };
  std::array<int, 16> plenty{};
  plenty.fill(100);
  auto with = [](std::array<int, 16> c, std::initializer_list<std::pair<int, int>> set) {
    for (auto [k, v] : set) c[static_cast<std::size_t>(k)] = v;
    return c;
  };
  // Radars 1 and 3 both ask 20 of item 1, so one measurement of each needs 40: a stock of 39 is
  // refused, and 100 goes down to 60. In the last case the limit lets the exchange pass although
  // three measurements need 60 of item 1 and only 10 are there; the count stops at 0.
  const std::vector<Case> cases = {
      {"final item for 100 of each, nothing else",
       1,
       3,
       100,
       100,
       1,
       false,
       plenty,
       "",
       with(plenty, {{9, 99}}),
       {101, 2, 103, 4}},
      {"a kind both offers need is summed",
       1,
       3,
       1,
       1,
       -1,
       false,
       with(plenty, {{0, 39}}),
       "1番アイテムの個数が不足しています。",
       plenty,
       {1, 2, 3, 4}},
      {"item 1 twice over, enough",
       1,
       3,
       1,
       1,
       -1,
       false,
       plenty,
       "",
       with(plenty, {{0, 60}, {1, 80}, {4, 95}, {2, 80}, {6, 95}}),
       {2, 2, 4, 4}},
      {"the final item missing",
       2,
       4,
       0,
       0,
       1,
       false,
       with(plenty, {{9, 0}}),
       "最終アイテムの個数が不足しています。",
       with(plenty, {{9, 0}}),
       {1, 2, 3, 4}},
      {"a straight missing",
       2,
       4,
       1,
       0,
       -1,
       false,
       with(plenty, {{5, 0}, {13, 0}}),
       "6番アイテムの個数が不足しています。",
       plenty,
       {1, 2, 3, 4}},
      {"ストレート5 premium missing",
       2,
       4,
       0,
       0,
       2,
       false,
       with(plenty, {{10, 0}}),
       "ストレート5の個数が不足しています。",
       plenty,
       {1, 2, 3, 4}},
      {"at the points limit nothing goes below 0",
       1,
       2,
       3,
       0,
       -1,
       true,
       with(plenty, {{0, 10}, {1, 0}}),
       "",
       with(plenty, {{0, 0}, {1, 0}, {4, 85}}),
       {4, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RadarExchange x = Offer(c.a, c.b);
    x.offers[0].position = c.add1;
    x.offers[1].position = c.add2;
    if (c.premium >= 0) {
      x.offers[0].position = 0;
      x.offers[1].position = 0;
      TogglePremium(x, c.premium, true);
      // Ticking the box has already moved the position to the free part, so an amount that
      // includes it is reduced first: 100 - 100 adds nothing and the position stays at 100.
      x.offers[0].position += c.add1 - (c.add1 >= x.offers[0].minimum ? x.offers[0].minimum : 0);
      x.offers[1].position += c.add2 - (c.add2 >= x.offers[1].minimum ? x.offers[1].minimum : 0);
    }
    std::array<FruitData, 17> fruits{};
    for (std::size_t k = 0; k < 16; ++k) fruits[k].Count = c.counts[k];
    const std::string message = CheckExchangeItems(x, fruits, c.limit);
    EXPECT_EQ(message, c.message);
    // A warning ends the case here, so the expected results after OK are compared for passing
    // cases only.
    if (!message.empty()) continue;
    std::array<std::int32_t, 4> m{1, 2, 3, 4};
    int saves = 0;
    ApplyRadarExchange(x, fruits, m, [&] { return ++saves > 0; });
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(fruits[k].Count, c.after[k]) << "kind " << k;
    EXPECT_EQ(m, (std::array<std::int32_t, 4>{c.measurements[0], c.measurements[1], c.measurements[2],
                                              c.measurements[3]}));
  }
}

TEST(RadarExchangeTest, NothingToAddOrARefusedSaveChangesNothing) {
  RadarExchange x = Offer(1, 2);
  std::array<FruitData, 17> fruits{};
  for (auto& f : fruits) f.Count = 100;
  std::array<std::int32_t, 4> m{1, 2, 3, 4};
  int saves = 0;
  // Both positions are 0, so the call returns false without reaching the save callback.
  EXPECT_FALSE(ApplyRadarExchange(x, fruits, m, [&] { return ++saves > 0; }));
  EXPECT_EQ(saves, 0);
  x.offers[0].position = 2;
  // Two measurements of radar 1 would take 40 of item 1, but the refused save leaves stock and
  // measurements as they were.
  EXPECT_FALSE(ApplyRadarExchange(x, fruits, m, [] { return false; }));
  for (const FruitData& f : fruits) EXPECT_EQ(f.Count, 100);
  EXPECT_EQ(m, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace pm
