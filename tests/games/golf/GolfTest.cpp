// Golf's physics, solver and match without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/golf/GolfMatch.h"

using namespace pm::games;

namespace {

// Gives a ball at the tee that is already rolling, so the physics can be stepped without a match
// to start the putt.
GolfBall Putt(const GolfGreen& green, double angle) {
  GolfBall b;
  b.Reset();
  b.Angle = angle;
  b.State = kBallRolling;
  (void)green;
  return b;
}

// The aim is a point on the cup's row. Screen rows grow downwards while angles grow upwards, so
// the cup's row is subtracted from the tee's to get a positive angle.
double AimAngle(const GolfGreen& green, int aimX) {
  return std::atan2(static_cast<double>(kGolfTeeY - green.CupY), static_cast<double>(aimX - kGolfTeeX));
}

GolfGreen OpenGreen(int cupX, int cupY) {
  GolfGreen g;
  g.CupX = cupX;
  g.CupY = cupY;
  g.MountCount = 0;
  return g;
}

TEST(GolfPhysics, AMissedBallRolls561PixelsIn33Steps) {
  GolfGreen g = OpenGreen(60, 100);
  // This direction carries the ball about 224 pixels right and 514 up, away from the cup on the
  // left and clear of the strips that slow it more.
  GolfBall b = Putt(g, std::atan2(0.9165, 0.4));
  for (int i = 0; i < 33; ++i) g.StepBall(b, true);
  // A step slows the ball first and then moves it by the new speed, so the distances run 33, 32
  // and so on down to 1, which add up to 33 * 34 / 2 = 561.
  EXPECT_NEAR(std::hypot(b.XF - kGolfTeeX, b.YF - kGolfTeeY), 561.0, 1e-9);
  EXPECT_EQ(b.Speed, 1);
  g.StepBall(b, true);
  EXPECT_EQ(b.State, kBallStopped);
  EXPECT_EQ(b.Speed, 0);
  EXPECT_FALSE(g.StepBall(b, true)) << "a stopped ball does nothing";
}

TEST(GolfPhysics, TheSidesStopTheBallAtTheirBounds) {
  // An angle of 3.0 points almost straight left and 0.0 straight right. The stopped ball must lie
  // exactly on the bound, not where its last step would have taken it.
  for (const auto& [angle, bound] : {std::pair{3.0, 0}, std::pair{0.0, kGolfSceneWidth}}) {
    GolfGreen g = OpenGreen(280, 60);
    GolfBall b = Putt(g, angle);
    if (bound > 0) {
      // From near the right side: slowed by 4, still over the edge.
      b.X = 540;
      b.XF = 540;
      b.Speed = 30;
    }
    for (int i = 0; i < 60 && b.State < kBallStopped; ++i) g.StepBall(b, true);
    EXPECT_EQ(b.State, kBallStopped);
    EXPECT_EQ(b.X, bound);
    EXPECT_EQ(b.Speed, 0);
  }
}

TEST(GolfPhysics, TheTopAndTheRightSlowTheBallMore) {
  struct Case {
    int x, y, slowing;
  };
  // From x = 450 on the ball loses 4 a step, and at y = 16 or less it loses 2. The last case lies
  // in both strips and loses 4, so the amounts do not add up.
  const Case cases[] = {{449, 300, 1}, {450, 300, 4}, {300, 16, 2}, {300, 17, 1}, {460, 10, 4}};
  for (const Case& c : cases) {
    GolfGreen g = OpenGreen(100, 140);
    GolfBall b;
    b.X = c.x;
    b.Y = c.y;
    b.XF = c.x;
    b.YF = c.y;
    b.Speed = 20;
    // A missed ball is not captured by the cup, which leaves the slowing as the only effect
    // measured.
    b.State = kBallMissed;
    b.Angle = 3.14159265358979 / 2;
    g.StepBall(b, true);
    EXPECT_EQ(b.Speed, 20 - c.slowing) << c.x << "," << c.y;
  }
}

TEST(GolfPhysics, ABallPastTheCupRowIsAMissEvenIfALipPullsItBack) {
  GolfGreen g = OpenGreen(280, 100);
  GolfBall b;
  b.X = 280;
  b.Y = 71;  // 29 above the cup row
  b.XF = b.X;
  b.YF = b.Y;
  b.Speed = 10;
  b.State = kBallRolling;
  b.Angle = -3.14159265358979 / 2;  // straight down into the cup
  g.StepBall(b, true);
  EXPECT_EQ(b.State, kBallMissed);
  // The remaining speed would carry the ball down over the cup row: 9 + 8 + ... + 1 = 45 pixels
  // from y = 71 ends at 116. Once it counts as missed, crossing the cup must not hole it.
  for (int i = 0; i < 20; ++i) g.StepBall(b, true);
  EXPECT_NE(b.State, kBallHoled);
}

TEST(GolfPhysics, StoppingOnTheCupCircleHolesJustOutsideMisses) {
  // A slow ball rolling straight up to the cup: it stops at 9 pixels (on the
  // circle, holed by the capture walk) or at 10 (a miss).
  for (const auto& [below, holed] : {std::pair{9, true}, std::pair{10, false}}) {
    GolfGreen g = OpenGreen(280, 100);
    GolfBall b;
    b.X = 280;
    b.Y = 100 + below;
    b.XF = b.X;
    b.YF = b.Y;
    // The first step brings a speed of 1 down to 0, so the ball stays where it was placed and its
    // distance from the cup alone decides.
    b.Speed = 1;
    b.State = kBallRolling;
    b.Angle = 3.14159265358979 / 2;
    g.StepBall(b, true);
    EXPECT_EQ(b.State == kBallHoled, holed) << below;
    if (!holed) EXPECT_EQ(b.State, kBallStopped);
  }
}

TEST(GolfPhysics, AHoledBallIsKeptOnTheRim) {
  GolfGreen g = OpenGreen(280, 100);
  int holed = 0;
  g.onHoled = [&] { ++holed; };
  GolfBall b = Putt(g, AimAngle(g, 280));
  for (int i = 0; i < 101 && b.State != kBallHoled; ++i) g.StepBall(b, false);
  ASSERT_EQ(b.State, kBallHoled);
  EXPECT_EQ(holed, 1);
  // Further steps keep a holed ball moving within the cup. The small tolerance allows for rounding
  // in the distance.
  for (int i = 0; i < 10; ++i) {
    g.StepBall(b, false);
    EXPECT_EQ(b.State, kBallHoled);
    EXPECT_LE(std::hypot(b.XF - g.CupX, b.YF - g.CupY), kGolfCupRadius + 1e-9) << b.XF << "," << b.YF;
  }
}

TEST(GolfPhysics, AHillActsOnlyOutsideTheCaptureCircleAndOnlyTheFirst) {
  // A ball inside both hills, outside the capture circle: only hill 0 pushes.
  GolfGreen g = OpenGreen(280, 60);
  g.MountCount = 2;
  g.Mounts[0] = {200, 300, 160};
  g.Mounts[1] = {260, 300, 160};
  GolfBall b;
  b.X = 240;  // 40 right of hill 0: sector 0
  b.Y = 300;
  b.XF = b.X;
  b.YF = b.Y;
  b.Speed = 10;
  b.State = kBallRolling;
  b.Angle = 3.14159265358979 / 2;
  // The result tells whether a hill pushed the ball. It is true here and false in the last case,
  // although the ball there still has speed.
  EXPECT_TRUE(g.StepBall(b, true));
  // Speed 9 up, then hill 0's push of 5 - 40/40 = 4 to the right.
  EXPECT_NEAR(b.XF, 244.0, 1e-9);
  EXPECT_NEAR(b.YF, 291.0, 1e-9);
  // Hill 1 absent from the green: hill 0 still decides alone.
  g.AbsentMount = 0;
  // The step above moved and slowed the ball, so it is built again from the same start.
  b = GolfBall{};
  b.X = 240;
  b.Y = 300;
  b.XF = b.X;
  b.YF = b.Y;
  b.Speed = 10;
  b.State = kBallRolling;
  b.Angle = 3.14159265358979 / 2;
  EXPECT_TRUE(g.StepBall(b, true)) << "hill 1 acts when hill 0 is gone";
  EXPECT_NEAR(b.XF, 240.0 - 2.0, 1e-9) << "20 left of hill 1: pushed 2 to the left";
  // Inside the capture circle no hill acts.
  GolfGreen c = OpenGreen(300, 300);
  c.MountCount = 1;
  c.Mounts[0] = {300, 300, 160};
  b = GolfBall{};
  b.X = 300;
  // Only 18 pixels below the cup and well inside the hill around it, so the cup's circle must be
  // what holds the hill back.
  b.Y = 318;
  b.XF = b.X;
  b.YF = b.Y;
  b.Speed = 10;
  b.State = kBallMissed;  // not rolling: no capture walk either
  b.Angle = 0;
  EXPECT_FALSE(c.StepBall(b, true));
}

TEST(GolfSolver, AFixtureGreenAndARemovedHill) {
  // The committed fixture: cup (250, 90), hill 0 large at (120, 330), hill
  // 1 small at (330, 150).
  GolfGreen g;
  g.CupX = 250;
  g.CupY = 90;
  g.Mounts[0] = {120, 330, 160};
  g.Mounts[1] = {330, 150, 120};
  g.SolveAims();
  // Copied so that the replays below work on a fixed list of aims.
  const std::vector<int> solutions = g.Solutions;
  // The answer kept in the fixture, as `game golf-solve` prints it.
  std::ifstream fixture(PELMORA_FIXTURES "/golf/solve-fixture.txt");
  std::string line, expectedSolutions, expectedStraight;
  // If the fixture cannot be opened, both expected texts stay empty. The "1" or "0" compared below
  // then differs, so a lost file fails the test instead of passing it.
  while (std::getline(fixture, line)) {
    if (line.rfind("solutions=", 0) == 0) expectedSolutions = line.substr(10);
    if (line.rfind("straight=", 0) == 0) expectedStraight = line.substr(9);
  }
  std::string shown;
  for (std::size_t i = 0; i < solutions.size(); ++i) shown += (i ? "," : "") + std::to_string(solutions[i]);
  EXPECT_EQ(shown, expectedSolutions);
  EXPECT_EQ(g.StraightShot ? "1" : "0", expectedStraight);
  ASSERT_FALSE(solutions.empty());
  // Plays each solution again through the ordinary steps, with the hills in place, to show that
  // the aim really holes the ball within the solver's step limit.
  for (int aim : solutions) {
    GolfBall b = Putt(g, AimAngle(g, aim));
    for (int i = 0; i < kGolfSolverSteps && b.State < kBallMissed && b.State != kBallHoled; ++i)
      g.StepBall(b, true);
    EXPECT_EQ(b.State, kBallHoled) << aim;
  }
  // Without hills every solution is straight.
  GolfGreen open = OpenGreen(250, 90);
  open.SolveAims();
  EXPECT_TRUE(open.StraightShot);
  EXPECT_FALSE(open.Solutions.empty());
  // A green without a solution loses a hill (GameRandom(2)) and is solved
  // again by NewGolfGreen.
  GameHubState hub;
  SeededGenerators gen(3);
  GameDraws draws(hub, gen);
  // The draws are handed over because the choice of the hill to remove is random.
  GolfGreen none(&draws);
  // Out of reach from the tee: no aim holes the ball.
  none.CupX = 555;
  none.CupY = 44;
  none.Mounts[0] = {120, 330, 160};
  none.Mounts[1] = {330, 150, 120};
  none.MountCount = 2;
  none.AbsentMount = -1;
  none.FindPuttSolutions();
  EXPECT_TRUE(none.Solutions.empty());
  EXPECT_NE(none.AbsentMount, -1);
}

TEST(GolfSolver, NewGreensSolveTheirOwnSolutions) {
  GameHubState hub;
  SeededGenerators gen(12);
  GameDraws draws(hub, gen);
  GolfGreen g(&draws);
  for (int n = 0; n < 3; ++n) {
    g.NewGolfGreen();
    EXPECT_GE(g.CupX, 50);
    EXPECT_LE(g.CupX, 469);
    EXPECT_GE(g.CupY, 44);
    EXPECT_LE(g.CupY, 143);
    // The cup may lie at most 50 pixels outside the span between the two hills' centres.
    EXPECT_GE(g.CupX, std::min(g.Mounts[0].x, g.Mounts[1].x) - 50);
    EXPECT_LE(g.CupX, std::max(g.Mounts[0].x, g.Mounts[1].x) + 50);
  }
}

// Members are built in the order they are declared, and the match refers to the draws, hub, sounds
// and records above it. Keep the match last: moved up, it would be given objects that do not exist
// yet.
struct MatchFixture {
  GameHubState hub;
  SeededGenerators generators;
  GameDraws draws{hub, generators};
  RecordingSoundOutput output;
  GameSounds sounds{output, false, false};
  StandInGameRecords records;
  GolfMatch match{draws, hub, sounds, &records, {9, 9}, 6, true, true};

  explicit MatchFixture(std::uint32_t seed = 5) : generators(seed) {
    hub.ResetForShowing();
    draws.SetRandomBlock(50);
  }
};

TEST(GolfMatch, BookingByPutts) {
  struct Case {
    int putts, current;
    std::array<int, 8> winner, loser;
  };
  // Take three putts with side 0 holing. The winner putted twice and the loser once, which gives 2
  // in the winner's slot 2 and 1 in the loser's slot 4, while the winner's slot 3 and the loser's
  // slot 5 take all 3 putts.
  const Case cases[] = {
      {1, 0, {1, 1, 1, 1, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 1, 0, 1}},
      {2, 1, {1, 1, 1, 2, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 2, 1, 1}},
      {3, 0, {1, 0, 2, 3, 0, 0, 1, 0}, {0, 0, 0, 0, 1, 3, 0, 0}},
  };
  for (const Case& c : cases) {
    MatchFixture f;
    for (auto& s : f.match.Stats) {
      s.fill(0);
      // Slot 7 starts at 1 because booking can only be seen to clear it: it survives holes of one
      // or two putts and drops to 0 at three, for both sides.
      s[7] = 1;
    }
    f.match.Putts = c.putts;
    f.match.Current = c.current;
    f.match.BookHole();
    EXPECT_EQ(f.match.Stats[static_cast<std::size_t>(c.current)], c.winner) << c.putts;
    EXPECT_EQ(f.match.Stats[static_cast<std::size_t>(1 - c.current)], c.loser) << c.putts;
    EXPECT_EQ(f.match.Wins[static_cast<std::size_t>(c.current)], 1);
  }
}

TEST(GolfMatch, HoleCountsAndTheirWins) {
  for (const auto& [index, wins, marks] :
       {std::tuple{0, 3, "○○○"}, std::tuple{1, 4, "○○○○"}, std::tuple{4, 8, "○○○○○○○○"}}) {
    MatchFixture f;
    f.match.Show(index, true);
    EXPECT_EQ(f.match.NeedWins, wins);
    EXPECT_EQ(f.match.GolfHoleMarks(0), marks);
  }
  MatchFixture f;
  f.match.Show(0, true);
  // With three wins needed, two wins show as two filled marks and one open mark.
  f.match.Wins = {2, 1};
  EXPECT_EQ(f.match.GolfHoleMarks(0), "●●○");
  EXPECT_EQ(f.match.GolfHoleMarks(1), "●○○");
}

TEST(GolfMatch, AutomaticMatchesEndWithoutATimeLimitAndAlternate) {
  for (const int index : {0, 4}) {
    MatchFixture f(static_cast<std::uint32_t>(30 + index));
    f.match.Show(index, true);
    int lastWinner = -1, holes = 0;
    std::vector<int> putters;
    int turnPutter = -1;
    // Runs at the end of each hole and compares that hole's first putter with the winner of the
    // hole before, so the first hole has nothing to compare.
    f.match.onHoleEnd = [&] {
      ++holes;
      if (lastWinner >= 0)
        EXPECT_EQ(f.match.FirstPutter, 1 - lastWinner) << "the side that did not hole starts";
      lastWinner = f.match.HoleWinner;
    };
    GolfTickResult r;
    long long ticks = 0;
    int lastPutts = 0;
    do {
      r = f.match.Tick();
      if (!f.match.Opening && f.match.Putts != lastPutts) {
        // A new turn of the same hole goes to the other side.
        if (f.match.Putts > 1 && turnPutter >= 0) EXPECT_NE(f.match.Current, turnPutter);
        turnPutter = f.match.Current;
        lastPutts = f.match.Putts;
      }
      // Taken again whenever the count is 1. If a hole ended on its first putt and the next began
      // at 1 too, the comparison with lastPutts would miss the change.
      if (f.match.Putts == 1) turnPutter = f.match.Current;
    } while (!r.ended && ++ticks < 2000000);
    ASSERT_TRUE(r.ended);
    EXPECT_FALSE(r.timeout);
    EXPECT_EQ(std::max(f.match.Wins[0], f.match.Wins[1]), GolfNeedWins(index));
    // Each hole adds one win to one side, so the wins of both sides must equal the holes counted.
    EXPECT_EQ(holes, f.match.Wins[0] + f.match.Wins[1]);
    // The mask keeps the automatic play bit 0x0800 and the kind in the low byte, 4 for golf, and
    // leaves out the outcome, which depends on the draws.
    EXPECT_EQ(f.match.ResultCode() & 0x08FF, 0x0804) << "automatic play";
    EXPECT_EQ((f.match.ResultCode() >> 8) & 7, index);
  }
}

TEST(GolfMatch, ThePlayerWhoNeverPuttsLosesOnTheLimit) {
  MatchFixture f(8);
  f.match.Show(1, false);
  GolfTickResult r;
  int ticks = 0;
  do {
    r = f.match.Tick();
  } while (!r.ended && ++ticks < 200000);
  ASSERT_TRUE(r.timeout);
  // Leaves out the option and automatic play bits: 0x1000 is a loss and 4 is golf.
  EXPECT_EQ(f.match.ResultCode() & 0xF0FF, 0x1004);
  // Unfinished: the clean match is written 0.
  EXPECT_EQ(DigitsFieldValue(f.match.GolfResultDigits(0), 9), 0);
  // Twelve fields of eight digits.
  EXPECT_EQ(f.match.GolfResultDigits(0).size(), 96u);
}

TEST(GolfMatch, AnAimReleasedOnTheBallsRowAddsNothing) {
  int crossing = 0;
  // A level line from the ball does not cross another row, so there is no crossing to learn from.
  EXPECT_FALSE(GolfRowCrossing(200, 540, 400, 540, 90, crossing));
  EXPECT_TRUE(GolfRowCrossing(200, 540, 250, 440, 90, crossing));
  // The line moves 50 right for every 100 up. Row 90 is 450 above the ball, so it is crossed 225
  // to the right, at 425.
  EXPECT_EQ(crossing, 200 + 50 * 450 / 100);
  // Through the window's aim: many releases on the row, nothing learnt.
  MatchFixture f(2);
  f.match.Show(1, false);
  while (f.match.Opening) f.match.Tick();
  // Hands the turn to the player directly instead of playing on until it comes round.
  while (f.match.Current != 0 || f.match.TitleCount > 0) {
    f.match.Current = 0;
    f.match.TitleCount = 0;
  }
  for (int i = 0; i < 20; ++i) {
    const auto before = f.match.TriedAims;
    f.match.MouseDown(300, kGolfTeeY);
    f.match.MouseUp(350, kGolfTeeY);
    EXPECT_EQ(f.match.TriedAims, before);
    // Drops the countdown, so no putt is pending when the next pass presses the mouse again.
    f.match.PuttCountdown = 0;
  }
}

}  // namespace
