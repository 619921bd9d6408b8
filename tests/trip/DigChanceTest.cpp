// Whole dig chances with scripted draws: the start, tries measured to their
// verdict, finds with their counters and points, the sudden find and the
// radar window's closing rules.
#include <gtest/gtest.h>

#include <deque>

#include "trip/DigChance.h"

namespace pm {
namespace {

class DigChanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dig.hooks.random = [this](int n) {
      if (queue.empty()) return 0;
      const int v = queue.front();
      queue.pop_front();
      return std::min(v, n - 1);
    };
    dig.hooks.payBonus = [this](std::int64_t gain) { paid.push_back(gain); };
    dig.hooks.news = [this](const std::string& text, const std::string& talk) {
      news.push_back(text + "|" + talk);
    };
    dig.hooks.queueContest = [this](int t, int tries, int place, int kind, int rare, int sudden) {
      contest.push_back({t, tries, place, kind, rare, sudden});
    };
    dig.hooks.setMapState = [this](MapStateKind s) { state = s; };
    dig.hooks.spendDigPoints = [this] { ++spent; };
    record.PlaceIndex = 7;
    record.PlaceCodes[7] = PlaceCode::Digging;
    record.Radars = 3;
  }

  // Runs the dig timer and the radar's timer until the measurement ends.
  void Measure() {
    for (int i = 0; i < 400 && dig.radarMeasuring; ++i) {
      dig.HakTreTick();
      dig.RadarTick();
    }
    ASSERT_FALSE(dig.radarMeasuring);
  }

  TripRecord record;
  DigChance dig{record, 960, 435};
  std::deque<int> queue;
  std::vector<std::int64_t> paid;
  std::vector<std::string> news;
  std::vector<std::array<int, 6>> contest;
  MapStateKind state = MapStateKind::Idle;
  int spent = 0;
};

TEST_F(DigChanceTest, StartPlacesTheSpotTheStormsAndTheTries) {
  // The spot (120, 70), no extra try, Random(7) = 2 gives 6 followers and
  // Random(10) = 9 seven leaders.
  queue = {100, 50, 99, /*followers*/ 2, /*leaders*/ 9};
  dig.settings.triesPerChance = 4;
  dig.Start();
  EXPECT_EQ(state, MapStateKind::Digging);
  EXPECT_EQ(dig.TreasureSpot, QPoint(120, 70));
  EXPECT_EQ(record.Chances, 1);
  EXPECT_EQ(dig.win.ChanceTries, 4);
  EXPECT_EQ(dig.win.TriesLeft, 4);
  EXPECT_EQ(dig.win.radar.Counts[0], 3);
  EXPECT_EQ(dig.win.lbChance, "発掘トライ 4回");
  EXPECT_EQ(dig.win.radar.lbMes, "レーダー個数 3個");
  EXPECT_EQ(dig.win.screen, RadarWindowState::Screen::Empty);
  // 7 leaders (the seventh on 3 × 2 cells takes a random cell) and
  // Random(10 − 3) + 3 + 1 = 6 followers.
  ASSERT_EQ(dig.storms.size(), 13u);
  for (const StormCircle& s : dig.storms) {
    EXPECT_GE(s.Radius, 10);
    EXPECT_LE(s.Radius, 29);
    EXPECT_EQ(s.MinX, s.Radius);
    EXPECT_EQ(s.MaxY, 435 - s.Radius);
  }
  EXPECT_EQ(spent, 1);
  EXPECT_EQ(dig.findTick, -1);

  // The extra try of 15 % comes only from the second chance on.
  DigChance again{record, 960, 435};
  again.hooks.random = [](int n) { return n == 100 ? 3 : 0; };
  again.settings.triesPerChance = 4;
  again.Start();
  EXPECT_EQ(again.win.ChanceTries, 5);
  EXPECT_TRUE(again.extraTryAdded);
}

TEST_F(DigChanceTest, TriesNarrowTheBoxAndTheLastOneEndsTheChance) {
  dig.settings.triesPerChance = 2;
  dig.settings.stormMin = dig.settings.stormMax = 0;
  queue = {500, 300};  // spot (520, 320)
  dig.Start();
  dig.storms.clear();
  queue = {99};  // not lucky
  dig.Try(QPoint(100, 100));
  EXPECT_TRUE(dig.radarMeasuring);
  EXPECT_EQ(dig.win.lbChance, "発掘トライ 残り1回");
  EXPECT_FALSE(dig.win.panelEnabled);
  Measure();
  EXPECT_EQ(dig.win.screen, RadarWindowState::Screen::Arrows);
  EXPECT_EQ(dig.win.arrows, "RD");
  EXPECT_EQ(dig.DigResult, 0);
  EXPECT_EQ(dig.box.left, 100);
  EXPECT_EQ(dig.box.top, 100);
  EXPECT_TRUE(dig.win.panelEnabled);

  queue = {99};
  dig.Try(QPoint(600, 200));
  EXPECT_EQ(dig.tries.size(), 1u);
  Measure();
  EXPECT_EQ(dig.win.screen, RadarWindowState::Screen::Failed);
  EXPECT_EQ(dig.win.lbChance, "発掘チャンス終了");
  EXPECT_EQ(dig.DigResult, 2);
  EXPECT_EQ(record.PlaceCodes[7], PlaceCode::Digging);
  EXPECT_EQ(state, MapStateKind::Idle);
  ASSERT_EQ(contest.size(), 1u);
  EXPECT_EQ(contest[0], (std::array<int, 6>{0, 0, 7, 0, 0, 0}));
  EXPECT_TRUE(paid.empty());
}

TEST_F(DigChanceTest, AFindCountsAndPaysAndWithoutRadarsTheChanceEnds) {
  dig.settings.triesPerChance = 4;
  dig.settings.bonusPoints = 10000;
  queue = {300, 200};
  dig.Start();
  dig.storms.clear();
  // A rare find on the first try: r = 5 gives 2 treasures; the multiplier
  // Random(6) = 0, Random(4) = 2 makes it 4; no flash.
  dig.win.RareDraw = true;
  queue = {99};
  dig.Try(dig.TreasureSpot + QPoint(10, -10));
  queue = std::deque<int>(200, 1);
  for (int i = 0; i < 400 && dig.win.Progress < 6; ++i) dig.HakTreTick();
  for (int i = 0; i < 11; ++i) dig.RadarTick();
  ASSERT_TRUE(dig.radarMeasuring);
  // The map has no pictures of its own: k = 1, then the built-in Random(11) = 0.
  queue = {5, 0, 0, 0, 2, 1};
  dig.RadarTick();
  EXPECT_EQ(dig.win.screen, RadarWindowState::Screen::Found);
  EXPECT_EQ(dig.DigResult, 1);
  EXPECT_EQ(dig.found, 2);
  EXPECT_EQ(dig.pictureKind, 4);
  EXPECT_EQ(dig.treasurePicture, "BMP_R01");
  EXPECT_EQ(record.PlaceCodes[7], 922);
  EXPECT_EQ(record.Treasures, 2);
  EXPECT_EQ(record.RareTreasures, 2);
  EXPECT_EQ(record.Successes, 1);
  EXPECT_EQ(record.TotalTries, 1);
  EXPECT_EQ(record.MinTries, 1);
  EXPECT_EQ(record.MinTriesCount, 1);
  EXPECT_EQ(paid, std::vector<std::int64_t>{80000});
  ASSERT_EQ(news.size(), 2u);
  EXPECT_EQ(news[0], "8番目の旅行地で，2個の宝物を発見，合計2個に|宝物を2個発見！");
  EXPECT_EQ(news[1], "8番目の旅行地で，2個のレア宝物を発見，レア合計2個に|レア宝物を2個発見！");
  EXPECT_EQ(contest.back(), (std::array<int, 6>{2, 1, 7, 0, 1, 0}));
  EXPECT_EQ(state, MapStateKind::Walking);

  // A large bonus never wraps: the product is made in 64 bits.
  dig.settings.bonusPoints = 1000000000;
  EXPECT_EQ(dig.BonusGain(), 8000000000LL);
}

// The map's own treasure pictures "rNN", "t01" and "t02" come before the
// built-in ones; a built-in rare picture takes a draw of its own.
TEST_F(DigChanceTest, TreasurePicturesComeFromTheMapFirst) {
  struct Case {
    bool rare;
    int pictures;                  // the map's rare picture count
    std::vector<std::string> own;  // names the map has files for
    std::deque<int> draws;         // from the class draw on
    std::string treasure, first;
    int flash;
  };
  const std::vector<Case> cases = {
      // k = 13 of 14 found as the map's file; no flash.
      {true, 14, {"r13"}, {5, 12, 1, 1}, "/m/r13.bmp", "/m/r13.bmp", 0},
      // k = 13 without a file: the built-in R05 (draw 4); a flash with "t02" of the map.
      {true, 14, {"t02"}, {5, 12, 4, 1, 0, 1}, "BMP_R05", "/m/t02.bmp", 50},
      // Rare flash that shows the chest: the map's "t01".
      {true, 11, {"t01"}, {5, 0, 0, 1, 0, 0}, "BMP_R01", "/m/t01.bmp", 50},
      // A plain find with the map's chest, no flash.
      {false, 11, {"t01"}, {5, 1}, "/m/t01.bmp", "/m/t01.bmp", 0},
      // A plain find without map pictures, the flash picture first.
      {false, 11, {}, {5, 0, 0}, "BMP_T01", "BMP_T02", 50},
  };
  for (const Case& c : cases) {
    TripRecord r;
    r.PlaceIndex = 3;
    DigChance d{r, 960, 435};
    std::deque<int> draws = c.draws;
    d.hooks.random = [&](int n) {
      const int v = draws.empty() ? 0 : draws.front();
      if (!draws.empty()) draws.pop_front();
      return std::min(v, n - 1);
    };
    d.hooks.mapPictureFile = [&](const std::string& name) {
      for (const std::string& o : c.own)
        if (o == name) return "/m/" + name + ".bmp";
      return std::string();
    };
    d.settings.rarePictureCount = c.pictures;
    d.win.RareDraw = c.rare;
    d.win.ChanceTries = 4;
    d.win.TriesLeft = 3;
    d.DigResult = 1;
    d.FindTreasure();
    SCOPED_TRACE(c.treasure + " " + c.first);
    EXPECT_EQ(d.treasurePicture, c.treasure);
    EXPECT_EQ(d.firstPicture, c.first);
    EXPECT_EQ(d.flashLength, c.flash);
    EXPECT_EQ(d.pictureKind, c.rare ? 2 : 1);
    EXPECT_TRUE(draws.empty());
  }
}

TEST_F(DigChanceTest, WithoutRadarsOnlyAHitKeepsTheChanceFromEnding) {
  record.Radars = 0;
  dig.settings.triesPerChance = 4;
  queue = {300, 200};
  dig.Start();
  dig.storms.clear();
  queue = {99};
  dig.Try(QPoint(10, 10));
  Measure();
  EXPECT_EQ(dig.win.TriesLeft, 0);
  EXPECT_EQ(dig.DigResult, 2);

  TripRecord other;
  other.Radars = 0;
  DigChance hit{other, 960, 435};
  hit.hooks.random = [](int) { return 0; };
  hit.settings.triesPerChance = 4;
  hit.Start();
  hit.storms.clear();
  hit.Try(hit.TreasureSpot);
  for (int i = 0; i < 400 && hit.radarMeasuring; ++i) {
    hit.HakTreTick();
    hit.RadarTick();
  }
  EXPECT_EQ(hit.DigResult, 1);
}

TEST_F(DigChanceTest, AnalysisFramesComeEveryThirdTick) {
  dig.settings.triesPerChance = 4;
  dig.Start();
  dig.storms.clear();
  dig.Try(QPoint(300, 300));
  for (int i = 0; i < 400 && dig.win.Progress < 6; ++i) dig.HakTreTick();
  std::vector<int> frames;
  int tick = 0;
  dig.hooks.sound = [&](const std::string& name) {
    if (name == "Ruret") frames.push_back(tick);
  };
  for (tick = 0; dig.radarMeasuring; ++tick) dig.RadarTick();
  EXPECT_EQ(frames, (std::vector<int>{0, 3, 6, 9}));
  EXPECT_EQ(tick, 12);
  EXPECT_EQ(dig.win.screen, RadarWindowState::Screen::Arrows);
}

TEST_F(DigChanceTest, SuddenFindKeepsTheCodeUntilTheWalk) {
  record.PlaceCodes[7] = 922;
  record.PreparedFind = 2;
  record.Treasures = 5;
  queue = {0, 1};  // lbMes variant, no flash
  dig.StartSuddenFind();
  EXPECT_EQ(dig.win.screen, RadarWindowState::Screen::Sudden);
  EXPECT_EQ(dig.DigResult, 1);
  EXPECT_EQ(dig.win.lbChance, "「ただ落ちてました～」");
  EXPECT_EQ(record.SuddenFindNow, 2);
  EXPECT_EQ(record.SuddenTreasures, 2);
  EXPECT_EQ(record.SuddenFinds, 1);
  EXPECT_EQ(record.Treasures, 7);
  EXPECT_EQ(record.PreparedFind, 0);
  EXPECT_EQ(record.PlaceCodes[7], 922);
  EXPECT_EQ(news[0], "8番目の旅行地で，いきなり2個を発見，合計7個に|いきなり2個を発見！");

  MarkerWalk walk;
  PlacePoints places{};
  for (int i = 0; i < kTripPlaces; ++i) places[i] = QPoint(10 * i, 10);
  MapTimer timer(record, walk, places);
  timer.BeginWalk();
  EXPECT_EQ(record.PlaceCodes[7], 408);  // 922 + 2 = 924, then 400 + next
}

TEST_F(DigChanceTest, ClosingTheRadar) {
  dig.settings.triesPerChance = 4;
  dig.Start();
  std::vector<std::string> asked;
  // Before the first click: the question, and No keeps the chance.
  EXPECT_FALSE(dig.CloseRadar(
      [&](const std::string& q) {
        asked.push_back(q);
        return false;
      },
      MapStateKind::Digging));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("まだ一回も発掘していませんが，終了してもいいですか。"), std::string::npos);
  EXPECT_EQ(dig.DigResult, 0);
  EXPECT_TRUE(dig.radarShown);
  // Yes ends the chance: code 928 and the contest's dig event.
  record.PlaceCodes[7] = 913;
  EXPECT_TRUE(dig.CloseRadar([](const std::string&) { return true; }, MapStateKind::Digging));
  EXPECT_EQ(dig.DigResult, 2);
  EXPECT_EQ(record.PlaceCodes[7], PlaceCode::Digging);
  EXPECT_EQ(state, MapStateKind::Idle);
  EXPECT_EQ(contest.size(), 1u);
}

TEST_F(DigChanceTest, ChoosingAnExtendedMeasurement) {
  dig.win.radar.Counts = {3, 1, 2, 0, 1};
  int refused = 0;
  auto refuse = [&] { ++refused; };
  EXPECT_EQ(dig.ToggleMeasurement(2, true, refuse), 2);
  EXPECT_EQ(dig.ToggleMeasurement(2, false, refuse), 0);
  EXPECT_EQ(dig.ToggleMeasurement(3, true, refuse), 0);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(dig.ToggleMeasurement(4, true, refuse), 4);
  EXPECT_EQ(dig.ToggleMeasurement(1, true, refuse), 1);
}

}  // namespace
}  // namespace pm
