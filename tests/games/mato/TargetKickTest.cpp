// The target kick's rules without a window.
#include <gtest/gtest.h>

#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/mato/TargetKick.h"

using namespace pm::games;

namespace {

// The fixed seed makes every fixture draw the same numbers, which the repeat check at the end
// relies on. The members are built in this order because the draws and the game hold on to the
// ones above them.
struct TargetKickFixture {
  GameHubState hub;
  SeededGenerators generators{7};
  GameDraws draws{hub, generators};
  RecordingSoundOutput output;
  GameSounds sounds{output, false, false};
  StandInGameRecords records;
  TargetKick game{draws, hub, sounds, &records, {9, 9}, 6, true, true};

  explicit TargetKickFixture(int option = 0, bool autoPlay = false) {
    hub.ResetForShowing();
    draws.SetRandomBlock(30);
    game.Show(option, autoPlay);
  }
  void EndOpening() {
    while (game.Opening()) game.Tick();
  }
  // Both targets out of the way (waiting far right, already moving on).
  void QuietTargets() {
    for (TargetKickTarget& t : game.Targets) {
      t.State = 3;
      t.X = 600;
      // An empty box contains no point, so no ball can hit the target and a score set by hand
      // stays as it is.
      t.Box = {};
    }
  }
};

// Result is 0 for the player, 1 for the opponent and -1 while the game is open. With 10 points
// reached, a lead of one is enough, so 10:9 ends the game but 10:10 goes on as sudden death.
// FinishCount starts at 0 only once there is a winner.
TEST(TargetKick, TheDecisionAndSuddenDeath) {
  struct Case {
    int own, opp, result;
  };
  const Case cases[] = {{10, 9, 0}, {9, 10, 1}, {12, 11, 0}, {11, 13, 1}, {10, 10, -1}, {9, 9, -1}};
  for (const Case& c : cases) {
    TargetKickFixture f;
    f.EndOpening();
    f.QuietTargets();
    f.game.Scores = {c.own, c.opp};
    f.game.Tick();
    EXPECT_EQ(f.game.Result, c.result) << c.own << ":" << c.opp;
    EXPECT_EQ(f.game.FinishCount, c.result == -1 ? -1 : 0);
    if (c.own == 10 && c.opp == 10) EXPECT_TRUE(f.game.SuddenDeath());
  }
}

TEST(TargetKick, AMissCanMakeTheScoreNegativeAndItsFieldReadsZero) {
  TargetKickFixture f;
  f.EndOpening();
  f.QuietTargets();
  TargetKickBall& b = f.game.Ball(0, 0);
  b.State = kBallOverPoint;
  b.Box = {};  // the point has been left
  f.game.Tick();
  // The miss costs two points, from 0 to -2.
  EXPECT_EQ(f.game.Scores[0], -2);
  EXPECT_EQ(b.State, kBallMissedPoint);
  const std::string digits = f.game.TargetKickResultDigits(0);
  EXPECT_EQ(digits.size(), 120u);
  // The 120 digits are 15 fields of eight, and offset 80 is the eleventh, the score. It has no
  // room for a minus sign, so a negative score is written as zero.
  EXPECT_EQ(digits.substr(80, 8), "00000000");
  EXPECT_EQ(DigitsFieldValue(digits, 5), 1);
}

TEST(TargetKick, TwoBallsAtThePointBothScore) {
  TargetKickFixture f;
  f.EndOpening();
  f.QuietTargets();
  TargetKickTarget& t = f.game.Targets[0];
  t.State = 2;
  t.Kind = kTargetKickSmall;
  t.X = 220;
  t.Y = 33;
  // With X 220 and Y 33 the box runs from 233 to 253 across and from 83 to 103 down, so it holds
  // both balls at 240, 90. Speed 0 keeps it there during the tick.
  t.Box = {t.X + 13, t.Y + 50, t.X + 33, t.Y + 70};
  t.Speed = 0;
  for (int side = 0; side < 2; ++side) {
    TargetKickBall& b = f.game.Ball(side, 0);
    b.State = kBallOverPoint;
    b.X = 240;
    b.Y = 90;
  }
  // The balls step first (speed then their aim): keep them over the point.
  f.game.Ball(0, 0).AimX = 240;
  f.game.Ball(0, 0).AimY = 90;
  f.game.Ball(1, 0).AimX = 240;
  f.game.Ball(1, 0).AimY = 90;
  f.game.Tick();
  EXPECT_EQ(f.game.Scores[0], 1);
  // The player's hit must not take the target away before the opponent's ball is judged in the
  // same tick.
  EXPECT_EQ(f.game.Scores[1], 1);
  EXPECT_EQ(f.game.HitFlash, 10);
}

// While the scores are level a second click waits for the first ball. At 0:3 the side is behind,
// so the second click sends its other ball.
TEST(TargetKick, TheHandKickUsesOneBallWhileLevelAndAlternatesWhileBehind) {
  TargetKickFixture f;
  f.EndOpening();
  f.game.KickByHand();
  EXPECT_EQ(f.game.Ball(0, 0).State, kBallFlying);
  EXPECT_EQ(f.game.BallIndex[0], 0);
  f.game.KickByHand();
  EXPECT_EQ(f.game.Ball(0, 1).State, kBallRest) << "level: the second click waits";
  // The ignored click is not counted: two clicks, one kick.
  EXPECT_EQ(f.game.Stats[0][5], 1);
  TargetKickFixture g;
  g.EndOpening();
  g.game.Scores = {0, 3};
  g.game.KickByHand();
  g.game.KickByHand();
  EXPECT_EQ(g.game.Ball(0, 0).State, kBallFlying);
  EXPECT_EQ(g.game.Ball(0, 1).State, kBallFlying) << "behind: the other ball";
  // With automatic play the hand does nothing.
  TargetKickFixture a(0, true);
  a.EndOpening();
  a.game.KickByHand();
  EXPECT_EQ(a.game.Ball(0, 0).State, kBallRest);
}

TEST(TargetKick, AKickInTheOpeningFliesAtTheFirstPlayTick) {
  TargetKickFixture f;
  f.game.KickByHand();
  // The height is read after the click, so it is the place where the ball waits. Flying upwards
  // makes Y smaller.
  const int y = f.game.Ball(0, 0).Y;
  while (f.game.Opening()) f.game.Tick();
  EXPECT_EQ(f.game.Ball(0, 0).Y, y) << "no flight in the opening";
  f.game.Tick();
  EXPECT_LT(f.game.Ball(0, 0).Y, y);
}

// The box is 20 wide, so a step of 22 leaves gaps between one position and the next: x 234 covers
// 247 to 267 and x 212 covers 225 to 245. A step of 19 is narrower than the box and leaves no gap,
// so the strike point is met once.
TEST(TargetKick, AGoldenTargetAtSpeed22NeverCoversThePoint) {
  for (int x = 630; x > -65; x -= 22) {
    TargetKickBox box{x + 13, 83, x + 33, 103};
    EXPECT_FALSE(box.Contains(kStrikeX, kStrikeY)) << x;
  }
  int covering = 0;
  for (int x = 630; x > -65; x -= 19)
    covering += TargetKickBox{x + 13, 83, x + 33, 103}.Contains(kStrikeX, kStrikeY);
  EXPECT_EQ(covering, 1);
}

TEST(TargetKick, TheAutomaticKickNeedsAPositionStrictlyInsideItsWindow) {
  // Window: 245 + 20v - 32 + d < x < 245 + 21v - 32 + d; v 10, d 0: 413 < x < 423.
  for (const auto& [x, kicked] :
       {std::pair{413, false}, std::pair{414, true}, std::pair{422, true}, std::pair{423, false}}) {
    TargetKickFixture f(0, true);
    f.EndOpening();
    TargetKickTarget& t = f.game.Targets[0];
    // The second target is taken out of play so that only the first can set off a kick.
    f.game.Targets[1].State = 3;
    t.State = 1;
    t.Speed = 10;
    // The first offset is the d of the player's window. The opponent's 50 moves its window to 463
    // to 473, away from every x tried here.
    t.AimOffsets = {0, 50};
    // The target steps first by its speed.
    t.X = x + 10;
    t.Y = 33;
    f.game.Tick();
    EXPECT_EQ(f.game.Ball(0, 0).State == kBallFlying, kicked) << x;
  }
}

// A flying ball is drawn on a curve worked out from X, with different factors for each side and
// for the two parts of the flight: side 0 at X 200 gives 2600 - 5600 + 3072 = 72. A ball at rest
// or one that has hit is drawn at its own Y, and so is the flying one at 240, 80.
TEST(TargetKick, DrawYValues) {
  struct Case {
    int side, x, y, state, drawY;
  };
  const Case cases[] = {
      {0, 200, 300, kBallFlying, static_cast<int>(0.065 * 200 * 200 - 28 * 200 + 3072)},
      {0, 250, 60, kBallFlying, static_cast<int>(0.078125 * 250 * 250 - 43 * 250 + 5868)},
      {0, 130, 510, kBallRest, 510},
      {0, 240, 80, kBallFlying, 80},
      {0, 200, 300, kBallHit, 300},
      {1, 300, 300, kBallFlying, static_cast<int>(0.0648 * 300 * 300 - 35.65 * 300 + 4958)},
      {1, 230, 50, kBallFlying, static_cast<int>(0.078125 * 230 * 230 - 33.6 * 230 + 3571)},
  };
  for (const Case& c : cases) {
    TargetKickBall b;
    b.StartX = c.side == 0 ? 130 : 360;
    b.X = c.x;
    b.Y = c.y;
    b.State = c.state;
    EXPECT_EQ(TargetKickDrawY(b, c.side), c.drawY) << c.side << " " << c.x << "," << c.y;
  }
  // A negative height shows which way the fraction is cut, since rounding down would give -31.
  TargetKickBall neg;
  neg.StartX = 130;
  neg.X = 260;
  neg.Y = 60;
  neg.State = kBallFlying;
  EXPECT_EQ(TargetKickDrawY(neg, 0), -30) << "0.078125 x 260^2 - 43 x 260 + 5868 = -30.75, cut toward zero";
}

TEST(TargetKick, AutomaticGamesEndAndRepeat) {
  std::string first;
  for (int round = 0; round < 2; ++round) {
    TargetKickFixture f(1, true);
    int ticks = 0;
    while (!f.game.Tick().ended && ++ticks < 200000) {
    }
    // The loop also stops at its limit, so this tells a finished game from one that never ends.
    ASSERT_LT(ticks, 200000);
    EXPECT_NE(f.game.Result, -1);
    // The number of ticks joined to the digits must be the same in both rounds, so a change in the
    // order or number of draws is likely to show up here.
    const std::string trace = std::to_string(ticks) + f.game.TargetKickResultDigits(0);
    if (round == 0)
      first = trace;
    else
      EXPECT_EQ(trace, first);
    // The top four bits are masked so that either winner passes. What is left is game 5 with
    // option 1.
    EXPECT_EQ(f.game.ResultCode() & 0x0FFF, 0x0905);
  }
}

}  // namespace
