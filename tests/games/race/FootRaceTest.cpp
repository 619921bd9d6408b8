// The foot race's rules without a window: markers, laps, picks, the finish
// and the texts, with a scripted or a seeded source of draws.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/race/FootRace.h"

using namespace pm::games;

namespace {

// Every draw answers n - 1: no catch-up, no stumble, no jitter, every
// random stretch a dash, the photo finish lost.
class TopDraws final : public DrawGenerators {
 public:
  int SimpleRandom(int n) override { return n > 0 ? n - 1 : 0; }
  double SimpleReal() override { return 0.99; }
  int MTRandomInt(int n) override { return n > 0 ? n - 1 : 0; }
};

template <typename Generators>
struct RaceFixture {
  GameHubState hub;
  Generators generators;
  GameDraws draws{hub, generators};
  RecordingSoundOutput output;
  GameSounds sounds{output, false, false};
  StandInGameRecords records;
  FootRace race{draws, hub, sounds, &records, {9, 9}, 2, true, true};

  explicit RaceFixture(int option = 1) {
    hub.ResetForShowing();
    draws.SetRandomBlock(50);
    race.Show(option);
  }
  void EndOpening() {
    while (race.Opening()) race.Tick();
  }
  // Up to the start: the countdown's ticks 0-20 done.
  void ToStart() {
    EndOpening();
    while (race.Tick_ <= 20) race.Tick();
  }
};

using Scripted = RaceFixture<TopDraws>;
using Seeded = RaceFixture<SeededGenerators>;

TEST(FootRace, MarkersArePassedInRunningOrder) {
  // Per stretch: where the runner stands just past its marker.
  struct Case {
    int segment, x, y;
  };
  const Case cases[] = {{0, 540, 335}, {1, 610, 240}, {2, 565, 175},  {5, 280, 180}, {7, 90, 185},
                        {8, 30, 240},  {9, 66, 335},  {12, 281, 335}, {14, 401, 335}};
  for (const Case& c : cases) {
    Scripted f;
    f.ToStart();
    RaceRunner& r = f.race.Own;
    r.Segment = c.segment;
    r.X = c.x;
    r.Y = c.y;
    r.NextWaypoint = 1 + (c.segment >= 2 ? 3 : 1);
    const int before = f.race.Stats[0].markers;
    f.race.StepRunner(0);
    EXPECT_EQ(r.Segment, c.segment + 1) << "stretch " << c.segment;
    EXPECT_EQ(f.race.Stats[0].markers, before + 1);
  }
  // One pixel short of a marker passes nothing; stretch 15 has none.
  Scripted f;
  f.ToStart();
  f.race.Own.Segment = 0;
  f.race.Own.X = 531;
  f.race.Own.Y = 335;
  f.race.Own.NextWaypoint = 2;
  f.race.Own.Waypoints[2] = {531, 0};  // straight up: x stays
  f.race.StepRunner(0);
  EXPECT_EQ(f.race.Own.Segment, 0);
  f.race.Own.Segment = 15;
  f.race.Own.X = 2000;
  f.race.StepRunner(0);
  EXPECT_EQ(f.race.Own.Segment, 15);
}

TEST(FootRace, ALapEndsAtTheFinishPointWithANewPattern) {
  Scripted f;
  f.ToStart();
  RaceRunner& r = f.race.Own;
  r.Segment = 15;
  r.NextWaypoint = 9;  // to waypoint 0
  r.X = 470;
  r.Y = 335;
  f.race.Pick(3, 0);
  f.race.StepRunner(0);
  EXPECT_EQ(r.LapsDone, 1);
  EXPECT_EQ(r.NextWaypoint, 1);
  EXPECT_EQ(r.Segment, 0);
  EXPECT_EQ(f.race.Choices[3], kNoChoice) << "the picks belong to one lap";
  EXPECT_EQ(f.race.KeyMarker, 0);
  // Straight down at speed 4 to (600, 265): the box reaches it from y 258
  // (top 250 inclusive) but not from 257 (bottom 265 exclusive).
  for (const auto& [startY, reached] : {std::pair{253, false}, std::pair{254, true}}) {
    r.Segment = 15;
    r.DashPattern[15] = 0;
    r.X = 600;
    r.Y = startY;
    r.Waypoints[2] = {600, 265};
    r.NextWaypoint = 2;
    f.race.StepRunner(0);
    EXPECT_EQ(r.Y, startY + 4);
    EXPECT_EQ(r.NextWaypoint, reached ? 3 : 2) << startY;
  }
}

TEST(FootRace, TheMoveRoundsToTheNearestWholePixel) {
  Scripted f;
  f.ToStart();
  RaceRunner& r = f.race.Own;
  r.Segment = 15;
  r.DashPattern[15] = 0;  // speed 4
  r.X = 100;
  r.Y = 100;
  // About 60 degrees below the horizontal: x + 2.0, y + 3.46, each rounded.
  r.Waypoints[2] = {200, 100 + 173};
  r.NextWaypoint = 2;
  f.race.StepRunner(0);
  EXPECT_EQ(r.X, 102);
  EXPECT_EQ(r.Y, 103);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(-0.4), 0);
}

TEST(FootRace, PicksOnPassedOrPickedMarkersChangeNothing) {
  Scripted f;
  f.ToStart();
  FootRace& race = f.race;
  race.Own.Segment = 4;
  const auto before = race.Own.DashPattern;
  // Marker 3 is passed: its sign "1" box is refused.
  const RaceBox b3 = race.Boxes[6];
  race.MouseDown(b3.left, b3.top);
  EXPECT_EQ(race.Choices[3], kNoChoice);
  EXPECT_EQ(race.Own.DashPattern, before);
  // Marker 5 picked by sign "2", then clicked on sign "1": the first stays.
  const RaceBox two = race.Boxes[11], one = race.Boxes[10];
  race.MouseDown(two.right - 1, two.bottom - 1);
  EXPECT_EQ(race.Choices[5], 1);
  const std::uint8_t dash = race.Own.DashPattern[6];
  EXPECT_EQ(dash, race.DashGrid[0][5][1]);
  race.MouseDown(one.left, one.top);
  EXPECT_EQ(race.Choices[5], 1);
  EXPECT_EQ(race.Own.DashPattern[6], dash);
  // Outside every box: nothing.
  race.MouseDown(5, 5);
  int picks = 0;
  for (int c : race.Choices) picks += c != kNoChoice;
  EXPECT_EQ(picks, 1);
}

TEST(FootRace, KeysWaitBehindAMousePickAndStopAfterTheLastMarker) {
  Scripted f;
  f.ToStart();
  FootRace& race = f.race;
  race.Own.Segment = 2;
  race.KeyPick(0);  // marker 2
  EXPECT_EQ(race.Choices[2], 0);
  EXPECT_EQ(race.KeyMarker, 3);
  const RaceBox b = race.Boxes[2 * 3 + 1];
  race.MouseDown(b.left + 1, b.top + 1);  // marker 3 by mouse
  EXPECT_EQ(race.Choices[3], 1);
  race.KeyPick(0);
  race.KeyPick(1);
  EXPECT_EQ(race.KeyMarker, 3) << "the keys wait at the mouse pick";
  EXPECT_EQ(race.Choices[4], kNoChoice);
  race.Own.Segment = 4;  // marker 3 passed
  race.KeyPick(1);
  EXPECT_EQ(race.Choices[4], 1);
  EXPECT_EQ(race.KeyMarker, 5);
  // After the 15th marker of the lap the keys do nothing.
  race.Own.Segment = 15;
  race.KeyPick(0);
  EXPECT_EQ(race.KeyMarker, 15);
  for (int m = 5; m < kRaceMarkers; ++m) EXPECT_EQ(race.Choices[static_cast<std::size_t>(m)], kNoChoice);
  // The next lap opens them again.
  race.NewLapDashPattern(0);
  race.KeyPick(0);
  EXPECT_EQ(race.Choices[0], 0);
}

TEST(FootRace, PicksInTheOpeningHoldAndNeverDash) {
  Scripted f;
  ASSERT_TRUE(f.race.Opening());
  f.race.KeyPick(0);
  f.race.KeyPick(1);
  EXPECT_EQ(f.race.Choices[0], 0);
  EXPECT_EQ(f.race.Choices[1], 1);
  EXPECT_EQ(f.race.Own.DashPattern[1], 0);
  EXPECT_EQ(f.race.Own.DashPattern[2], 0);
  f.EndOpening();
  // The grid is drawn now, one dash sign per marker, but the picks stay.
  for (const auto& lap : f.race.DashGrid)
    for (const auto& m : lap) EXPECT_EQ(m[0] + m[1], 1);
  EXPECT_EQ(f.race.Choices[0], 0);
  EXPECT_EQ(f.race.Own.DashPattern[1], 0);
}

TEST(FootRace, TheOptionIsTakenOnlyInTheOpening) {
  Scripted f(0);
  EXPECT_EQ(f.race.Laps, 1);
  EXPECT_TRUE(f.race.ChooseOption(5));
  EXPECT_EQ(f.race.Laps, 10);
  EXPECT_EQ(f.hub.OptionIndex, 5);
  f.EndOpening();
  EXPECT_FALSE(f.race.ChooseOption(2));
  EXPECT_EQ(f.race.Laps, 10);
  EXPECT_EQ(f.hub.OptionIndex, 5);
  EXPECT_EQ(LapsOfOption(9), 1);
}

TEST(FootRace, TheOpeningWaitsForTheOpenListAndStartsTheContestGame) {
  Scripted f;
  f.hub.ContestGame = true;
  int contest = 0;
  f.race.onContestStart = [&] { ++contest; };
  for (int t = 0; t < 40; ++t) f.race.Tick(false);
  for (int t = 0; t < 100; ++t) f.race.Tick(true);
  EXPECT_TRUE(f.race.Opening());
  f.race.Tick(false);
  EXPECT_FALSE(f.race.Opening());
  EXPECT_EQ(contest, 1);
  ASSERT_EQ(f.records.starts.size(), 1u);
  EXPECT_EQ(f.records.starts[0].channel, 4);
  EXPECT_EQ(f.records.starts[0].tag, "GAME03_10");
}

TEST(FootRace, OneUnpickedMarkerMarksTheRaceNotManual) {
  for (const bool pick : {false, true}) {
    Seeded f;
    f.generators.Seed(11);
    f.race.Show(0);
    int ticks = 0;
    RaceTickResult r;
    do {
      if (pick && !f.race.Opening()) f.race.KeyPick(0);
      r = f.race.Tick();
    } while (!r.ended && ++ticks < 100000);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ((f.race.ResultCode() & kResultNotManual) != 0, !pick);
    EXPECT_EQ(f.race.ResultCode() & 0xFF, 3);
  }
}

// Both runners on the last lap's last stretch just before the finish point.
void SetUpFinish(FootRace& race, int ownX, int oppX) {
  race.Laps = 1;
  for (int side = 0; side < 2; ++side) {
    RaceRunner& r = race.Runner(side);
    r.Segment = 15;
    r.NextWaypoint = 9;
    r.Y = r.Waypoints[0].y;
  }
  race.Own.X = ownX;
  race.Opp.X = oppX;
  race.Own.DashPattern[15] = 1;  // 8 to the left from 484: 476
  race.Opp.DashPattern[15] = 0;  // 4
  race.Tick_ = 22;
}

TEST(FootRace, SameStepFinishesMoreThanFourApartGoToThePlayer) {
  Scripted f;
  f.ToStart();
  // The opponent lies at 484, on the finish point's box; the player ends at 476.
  SetUpFinish(f.race, 484, 484);
  f.race.Opp.FallTicks = 5;
  f.race.Opp.FallShow = 2;
  const RaceTickResult r = f.race.Tick();
  EXPECT_EQ(f.race.Own.LapsDone, 1);
  EXPECT_EQ(f.race.Opp.LapsDone, 1);
  EXPECT_EQ(f.race.Result, 0);
  EXPECT_EQ(f.race.FinishCount, 0);
  EXPECT_EQ(r.intervalMs, kRaceCelebrationMs);
  EXPECT_EQ(f.race.Opp.FallTicks, 0) << "a stumble ends with the race";
  EXPECT_EQ(f.race.Opp.FallShow, 0);
  // The celebration of 41 ticks, then the end.
  int ticks = 0;
  while (!f.race.Tick().ended) ++ticks;
  EXPECT_EQ(ticks, 40);
  EXPECT_TRUE(f.race.Won());
  EXPECT_EQ(f.race.ResultCode() & 0xF0FF, 0x2003);
}

TEST(FootRace, CloseFinishesGoToThePhotoFinish) {
  Scripted f;
  f.ToStart();
  SetUpFinish(f.race, 484, 474);  // 476 against 478
  int photos = 0;
  f.race.onPhoto = [&] { ++photos; };
  f.race.Tick();
  EXPECT_EQ(photos, 1);
  EXPECT_EQ(f.race.PhotoCount, 0);
  EXPECT_EQ(f.race.Result, -1);
  const std::uint64_t draws = f.hub.DrawCount;
  int ticks = 0;
  while (f.race.PhotoCount >= 0) {
    f.race.Tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 36);
  EXPECT_EQ(f.race.PhotoCount, -999);
  EXPECT_EQ(f.race.Result, 1) << "GameRandom(2) = 1: the player lost";
  EXPECT_GT(f.hub.DrawCount, draws);
  EXPECT_FALSE(f.race.Won());
}

TEST(FootRace, LapAndRatioTexts) {
  Scripted one(0);
  one.EndOpening();
  EXPECT_EQ(one.race.LapText(0), "1周目");
  one.race.Own.LapsDone = 1;
  EXPECT_EQ(one.race.LapText(0), "1周目") << "one lap never reads ラスト";
  Scripted two(1);
  two.EndOpening();
  EXPECT_EQ(two.race.LapText(0), "1周目");
  two.race.Own.LapsDone = 1;
  EXPECT_EQ(two.race.LapText(0), "ラスト");
  Scripted five(3);
  five.race.Opp.LapsDone = 3;
  EXPECT_EQ(five.race.LapText(1), "4周目");
  // Ratios: none passed, all dashes, rounded halves to even.
  struct Case {
    int dashes, markers;
    const char* text;
  };
  const Case cases[] = {{0, 0, "0%"},  {3, 3, "100%"}, {1, 3, "33%"},
                        {2, 3, "67%"}, {1, 8, "12%"},  {0, 4, "0%"}};
  for (const Case& c : cases) {
    two.race.Stats[0].dashes = c.dashes;
    two.race.Stats[0].markers = c.markers;
    EXPECT_EQ(two.race.RatioText(0), c.text) << c.dashes << "/" << c.markers;
  }
  two.race.Stats[0] = {4, 2, 3, 0};
  two.race.Own.Streak = 1;
  EXPECT_EQ(two.race.SideText(0), "自分[ラスト] ダッシュ2回(67%) 1連(Max4連)");
}

TEST(FootRace, ResultDigitsClearThePerfectFlagOfAnUnfinishedRace) {
  Scripted f;
  f.race.Stats[0] = {3, 5, 5, 1};
  EXPECT_EQ(f.race.RunResultDigits(0),
            "10000003"
            "10000005"
            "00000005"
            "00000005"
            "00000000"
            "00000000"
            "00000000"
            "00000000");
  f.race.Stats[0].perfect = 1;
  f.race.Own.LapsDone = f.race.Laps;
  EXPECT_EQ(DigitsFieldValue(f.race.RunResultDigits(0), 5), 1);
}

// A race keeps the directions it has worked out (later laps meet the same
// offsets from the corners): every step of a ten-lap race still moves as the
// angle to its corner, worked out afresh, gives.
TEST(FootRace, EveryStepOfALongRaceMovesTowardItsCorner) {
  Seeded f(5);  // ten laps
  f.generators.Seed(31);
  f.ToStart();
  struct Before {
    int x, y, next;
  };
  std::array<Before, 2> before{};
  for (int side = 0; side < 2; ++side) {
    const RaceRunner& r = f.race.Runner(side);
    before[side] = {r.X, r.Y, r.NextWaypoint};
  }
  int steps = 0, wrong = 0;
  f.race.onStep = [&](int side) {
    const RaceRunner& r = f.race.Runner(side);
    Before& b = before[static_cast<std::size_t>(side)];
    const RacePoint w = r.Waypoints[static_cast<std::size_t>(b.next % 9)];
    const float heading = static_cast<float>(std::atan2(double(b.y - w.y), double(w.x - b.x)));
    const int x = b.x + RoundHalfEven(std::cos(double(heading)) * r.Speed);
    const int y = b.y - RoundHalfEven(std::sin(double(heading)) * r.Speed);
    if (r.X != x || r.Y != y || r.Heading != heading) ++wrong;
    ++steps;
    b = {r.X, r.Y, r.NextWaypoint};
  };
  while (!f.race.Tick().ended) {
  }
  EXPECT_EQ(f.race.Laps, 10);
  EXPECT_GT(steps, 3000);
  EXPECT_EQ(wrong, 0);
}

TEST(FootRace, ASeedRepeatsTheRace) {
  std::string first;
  for (int round = 0; round < 2; ++round) {
    Seeded f;
    f.generators.Seed(77);
    f.hub.DrawCount = 0;
    f.race.Show(2);
    std::string trace;
    f.race.onStep = [&](int side) {
      const RaceRunner& r = f.race.Runner(side);
      trace += std::to_string(r.X) + "," + std::to_string(r.Y) + ";";
    };
    while (!f.race.Tick().ended) {
    }
    trace += f.race.RunResultDigits(0);
    if (round == 0)
      first = trace;
    else
      EXPECT_EQ(trace, first);
  }
}

}  // namespace
