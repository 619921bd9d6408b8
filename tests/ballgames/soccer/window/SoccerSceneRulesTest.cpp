// The rules of the soccer scene: the period label and bar, the scoreboard's
// width, the depth order and the team figures.
#include <gtest/gtest.h>

#include "ballgames/soccer/window/SoccerSceneRules.h"

using namespace pm::soccer;

namespace {
SoccerMatch QuietMatch() {
  return SoccerMatch([](int) { return 0; });
}
}  // namespace

TEST(SoccerSceneRules, PeriodLabelAndBar) {
  struct Case {
    const char* name;
    int option, seconds, periodEnd, added, extra, decided, tick, goalClock;
    const char* label;
    int bar;
  };
  const Case cases[] = {
      {"full match, minute 12", kFirstHalf, 12 * 60 + 5, 5400, 0, 0, -1, 100, 0, "前 半", 44},
      {"full match, second half", kFirstHalf, 50 * 60, 5400, 0, 0, -1, 100, 0, "後 半", 18},
      {"second-half option at minute 0 of its display", kSecondHalf, 2700, 5400, 0, 0, -1, 100, 0, "後 半",
       0},
      {"second-half option before the kick-off", kSecondHalf, 2700, 5400, 0, 0, -1, 5, 0, "後 半", 0},
      {"added time", kSecondHalf, 5460, 5580, 3, 0, -1, 100, 0, "ｱﾃﾞｨｼｮﾅﾙﾀｲﾑ +3:00", 164},
      {"end of time before added time is drawn", kSecondHalf, 5400, 5400, 0, 0, -1, 100, 0,
       "ｱﾃﾞｨｼｮﾅﾙﾀｲﾑ +0:00", 164},
      {"bonus time", kSecondHalf, 5500, 6060, 11, 1, -1, 100, 0, "ﾎﾞｰﾅｽﾀｲﾑ 101:00", 164},
      {"sudden death", kSuddenDeath, 5400, 5400, 1, 2, -1, 100, 0, "サドンデス", 164},
      {"after the end", kSecondHalf, 5700, 5580, 3, 0, 0, 100, 5700, "試 合 終 了", 164},
      {"past replays go by the minute", kPastReplay, 0, 5400, 0, 0, -1, 5, 47 * 60, "後 半", 7},
  };
  for (const Case& c : cases) {
    SoccerMatch m = QuietMatch();
    m.GameSeconds = c.seconds;
    m.PeriodEnd = c.periodEnd;
    m.AddedMinutes = c.added;
    m.ExtraPeriod = c.extra;
    m.Decided = c.decided;
    m.Winner = c.decided;
    m.Tick = c.tick;
    m.StartTick = 20;
    m.GoalClock = c.goalClock;
    const PeriodDisplay d = PeriodOf(m, c.option, false);
    EXPECT_EQ(d.label, c.label) << c.name;
    EXPECT_EQ(d.barWidth, c.bar) << c.name;
  }
}

TEST(SoccerSceneRules, TheScoreboardGrowsAtTheSixthGoal) {
  const int cx = 431;
  EXPECT_EQ(ScoreboardRight(cx, 0), cx + 220);
  EXPECT_EQ(ScoreboardRight(cx, 5), cx + 220);
  EXPECT_EQ(ScoreboardRight(cx, 6), cx + 220 + 80 - 10);
  EXPECT_EQ(ScoreboardRight(cx, 10), cx + 220 + 80 - 10);
  EXPECT_EQ(ScoreboardRight(cx, 11), cx + 220 + 160 - 10);
}

TEST(SoccerSceneRules, DepthOrderSortsByFeetWithKeeperHolderAndFallenKeys) {
  SoccerMatch m = QuietMatch();
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 7; ++k) m.Players[t][k].Y = 300;
  // Ties keep the exchange sort's order: equal keys are never exchanged,
  // but an exchange can carry an entry past its equals.
  m.Players[0][3].Y = 200;
  m.Players[1][2].Y = 200;
  m.Players[0][0].Y = 290;  // a keeper counts 20 lower: 310 (team 1's 320)
  m.Possession = {1, 5};    // the holder counts 6 lower: 306
  DrawOrderList order = DepthOrder(m, PixelRect{});
  EXPECT_EQ(order[0], (TeamPlayer{0, 3}));
  EXPECT_EQ(order[1], (TeamPlayer{1, 2}));
  EXPECT_EQ(order[11], (TeamPlayer{1, 5}));
  EXPECT_EQ(order[12], (TeamPlayer{0, 0}));
  EXPECT_EQ(order[13], (TeamPlayer{1, 0}));
  // The exchange sort's own order of the equal keys in between.
  std::array<TeamPlayer, 14> entries;
  std::array<int, 14> keys{5, 3, 5, 1, 5, 3, 0, 9, 9, 9, 9, 9, 9, 9};
  for (int i = 0; i < 14; ++i) entries[i] = {i / 7, i % 7};
  ExchangeSort(entries, keys);
  const int expected[14] = {6, 3, 5, 1, 4, 2, 0, 7, 8, 9, 10, 11, 12, 13};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(7 * entries[i].team + entries[i].player, expected[i]) << i;
  // A fallen player with someone standing in his picture goes 23 up.
  m.Possession = kNobody;
  m.Players[0][0].Y = 300;
  m.Players[0][3].Y = 300;
  m.Players[1][2].Y = 300;
  m.Fallen = {0, 4};
  m.Players[0][4].X = 400;
  m.Players[0][5].X = 420;
  m.Players[0][5].Y = 290;
  const std::array<int, 14> fallenKeys = DepthKeys(m, FallenRectOf(m, m.Fallen));
  EXPECT_EQ(fallenKeys[4], 300 - 23);
}

TEST(SoccerSceneRules, TeamFiguresShuffleTheWholeSheet) {
  // 16 frames: eight figures take part, seven are used.
  std::vector<int> asked;
  TeamFigures f = ShuffleTeamFigures(16, [&](int n) {
    asked.push_back(n);
    return n - 1;
  });
  EXPECT_EQ(f.frameCount, 14);
  EXPECT_EQ(asked, std::vector<int>(8, 8));
  ASSERT_EQ(f.order.size(), 8u);
  EXPECT_EQ(f.Used().size(), 7u);
  // Swapping each place with the last moves figure 7 to the front.
  EXPECT_EQ(f.order[0], 7);
  // 15 frames: the last frame is no figure's.
  f = ShuffleTeamFigures(15, [](int n) { return n - 1; });
  EXPECT_EQ(f.frameCount, 14);
  ASSERT_EQ(f.order.size(), 7u);
  for (int figure : f.order) EXPECT_LT(2 * figure + 1, 14);
  // 5 frames: two figures, four frames used.
  f = ShuffleTeamFigures(5, [](int) { return 0; });
  EXPECT_EQ(f.frameCount, 4);
  EXPECT_EQ(f.Used().size(), 2u);
}

TEST(SoccerSceneRules, ButtonsLieBesideTheGoals) {
  const SoccerPitch pitch;
  const SoccerButtons b = SoccerButtonRects(pitch);
  EXPECT_EQ(b.power[0].left, pitch.GoalFrameRect[1].right + 7);
  EXPECT_EQ(b.trap[0].right, b.power[0].right);
  EXPECT_EQ(b.trap[1].left, b.power[1].left);
  EXPECT_EQ(b.trap[1].right, pitch.GoalFrameRect[0].right - 13);
  EXPECT_LE(b.power[0].right, pitch.W);
  EXPECT_GE(b.power[1].left, 0);
}
