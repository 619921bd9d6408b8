// Plays played out by the actors and the ball: runs that do not count,
// errors, fence catches, the roll of a ball to the pitcher, pole fouls and
// home runs; the fence and the ball sizes; whole games from seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "ballgames/baseball/BaseballTestSupport.h"
#include "games/GameResults.h"

namespace pm::baseball {
namespace {

using test::ScriptedGame;
using test::SeededGame;

// A plate appearance whose pitch has reached the plate; the outcome comes
// from the scripted draws and the actors play it out tick by tick.
struct Play {
  ScriptedGame s;
  // Raised by the callback that SetUp installs. The loops stop once it leaves 0, and the first end
  // alone is copied to `ended`.
  int plateAppearancesEnded = 0;
  // The game as the plate appearance ended, before the next one is set up.
  std::optional<BaseballGame> ended;

  // Builds the moment of contact by hand. Outs and bases go in before SetUpAtBat, which prepares
  // the plate appearance from the state it finds; the power goes in after it, since SetUpAtBat
  // works out `currentPower` itself and would overwrite the value. The callback captures `this`,
  // so a Play must stay where it is once set up: a copied or moved one would still count into the
  // old object.
  void SetUp(int outs, std::array<bool, 3> bases, int power, int pitch, int bat, bool tagUp = false) {
    BaseballGame& g = s.game;
    g.Start(0, false);
    g.opening = false;
    g.outs = outs;
    g.bases = bases;
    g.runnerSprites = {2, 4, 6};
    g.SetUpAtBat();
    g.mishapRate = 2;
    g.currentPower = power;
    g.tagUpFlags[0] = tagUp;
    // Team 1 is the player's side and is in the field here, so the own choice is the pitch and the
    // computer's choice the swing.
    g.ownChoice = static_cast<std::uint8_t>(pitch);
    g.computerChoice = static_cast<std::uint8_t>(bat);
    g.ball.position = {320, 500};
    g.ball.holder = kBallThrown;
    g.ball.speed = 24;
    g.swingStep = 5;
    g.onPlateAppearanceEnd = [this](const BaseballGame& at) {
      if (++plateAppearancesEnded == 1) ended.emplace(at);
    };
  }
  // The outcome draws; every later draw gives `after`. Two ticks: the
  // outcome, then the plan.
  void Contact(std::deque<int> draws, int after = 1) {
    // The draws must be in place before the first Step, which already takes the outcome from them.
    // Later draws then cannot run out, whatever number of ticks the play needs.
    s.draws.game = std::move(draws);
    s.draws.gameAfter = after;
    s.game.Step();
    s.game.Step();
  }
  // Ticks until the plate appearance has ended (or `limit` ticks).
  int RunToEnd(int limit = 2000) {
    // Returns the ticks used, 0 if the plate appearance had already ended. Reaching the limit
    // raises no failure here, so callers check `ended` or the counter afterwards.
    int t = 0;
    while (plateAppearancesEnded == 0 && t < limit && !s.game.finished) {
      s.game.Step();
      ++t;
    }
    return t;
  }
};

// The run is refused through `runsMayCount`, fixed when the play is planned and not when the
// runner arrives. The test therefore makes him cross home before the third out, the order in which
// a simple count of arrivals would wrongly give a run.
TEST(BaseballFielding, WithTwoOutsARunDoesNotCountWhenTheBatterIsOut) {
  Play p;
  p.SetUp(2, {false, false, true}, 5, 1, 9);
  // The third draw picks the fielder: 5 the shortstop here, 0 the pitcher and 3 the second baseman
  // in later tests with the same pitch, swing and power. The fifth, 1, lets the play succeed; 0
  // makes it an error.
  p.Contact({5, 0, 5, 0, 1});  // a grounder to the shortstop
  BaseballGame& g = p.s.game;
  ASSERT_EQ(g.ball.kind, bkShortstop);
  ASSERT_EQ(g.plan.first, kFirstBaseman);
  EXPECT_FALSE(g.runsMayCount);
  // The runner from third is a step from home, so he crosses before the
  // batter is out at first.
  BaseballActor& runner = g.actors[kRunnerThird];
  ASSERT_EQ(runner.action, acMoveToPos);
  runner.position = {285, 545};
  bool crossed = false;
  for (int t = 0; t < 2000 && p.plateAppearancesEnded == 0; ++t) {
    g.Step();
    // Latched during the play, because the state after the end no longer tells which came first.
    // Base 4 is home, and fewer than 3 outs proves that he was there before the batter was out.
    crossed = crossed || (runner.baseReached == 4 && g.outs < 3);
  }
  EXPECT_TRUE(crossed);
  ASSERT_TRUE(p.ended);
  // Read from the copy: after a third out the live game goes on to the side change, which clears
  // the outs and closes the inning's cell.
  EXPECT_EQ(p.ended->outs, 3);
  EXPECT_EQ(p.ended->runs[0], 0);
  // -1 marks a half inning under way without a run; it would be 1 had the run counted.
  EXPECT_EQ(p.ended->cells[0][0], -1);
  EXPECT_FALSE(p.ended->runScored);
}

// The counterpart of the test before: same pitch, swing and draws, but no outs, so the out at
// first is the first one and the run stands.
TEST(BaseballFielding, WithFewerOutsTheSameRunCounts) {
  Play p;
  p.SetUp(0, {false, false, true}, 5, 1, 9);
  p.Contact({5, 0, 5, 0, 1});
  BaseballGame& g = p.s.game;
  ASSERT_EQ(g.plan.first, kFirstBaseman);
  ASSERT_TRUE(g.runsMayCount);
  // No runner on first: the runner from third holds; send him as a fixture.
  g.SendRunner(kRunnerThird, 1, false);
  g.actors[kRunnerThird].position = {285, 545};
  p.RunToEnd();
  ASSERT_TRUE(p.ended);
  EXPECT_EQ(p.ended->outs, 1);
  EXPECT_EQ(p.ended->runs[0], 1);
  // The first run replaces the marker -1 instead of being added to it, which would give 0.
  EXPECT_EQ(p.ended->cells[0][0], 1);
}

TEST(BaseballFielding, AnErrorLeavesTheBallLooseAndCountsNoHit) {
  Play p;
  p.SetUp(0, {}, 5, 1, 9);
  p.Contact({5, 0, 5, 0, 0});  // a grounder to the shortstop, misplayed
  BaseballGame& g = p.s.game;
  // The error is settled at contact but not yet counted: `errors` rises later, when the fielder
  // reaches the ball, hence the loop below.
  ASSERT_TRUE(g.errorPending);
  ASSERT_EQ(g.verdict, bvSafe);
  int t = 0;
  while (g.errors[1] == 0 && t++ < 500) g.Step();
  // Errors are counted for the side in the field, index 1, while runs and hits go to the side at
  // bat, index 0.
  ASSERT_EQ(g.errors[1], 1);
  EXPECT_EQ(g.ball.holder, kBallGround);
  EXPECT_GT(g.ball.speed, 0);
  EXPECT_TRUE(g.actors[kShortstop].touched);
  p.RunToEnd();
  EXPECT_EQ(p.plateAppearancesEnded, 1);
  EXPECT_EQ(g.hits[0], 0);
  EXPECT_EQ(g.outs, 0);
  EXPECT_EQ(g.errors[1], 1);
  EXPECT_TRUE(g.bases[0]);  // the batter stands on first for the next plate appearance
}

// Both cases share the first four draws; the fifth decides the catch, 0 for success and 1 for
// failure. The plan already knows the result, so the runner's state is set before the ball
// arrives: 2 keeps him on second, 1 lets him go.
TEST(BaseballFielding, AFenceCatchSendsTheRunnerFromSecondOnlyWhenItFails) {
  for (bool caught : {true, false}) {
    SCOPED_TRACE(caught ? "caught" : "missed");
    Play p;
    p.SetUp(0, {false, true, false}, 10, 5, 5);
    p.Contact({0, 1, 0, 1, caught ? 0 : 1});  // a fence catch at j1 by the centre fielder
    BaseballGame& g = p.s.game;
    ASSERT_EQ(g.fenceCatcher, kCentreFielder);
    ASSERT_EQ(g.tagUpState[1], caught ? 2 : 1);
    bool sent = false;
    for (int t = 0; t < 2000 && p.plateAppearancesEnded == 0; ++t) {
      g.Step();
      // Latched, since the runner's action changes again once he has arrived.
      sent = sent || g.actors[kRunnerSecond].action == acMoveToPos;
    }
    EXPECT_EQ(sent, !caught);
    // A failed catch brings in the runner from second and the batter, 2 runs without an out; a
    // good one costs one out and the runner stays.
    EXPECT_EQ(g.runs[0], caught ? 0 : 2);
    EXPECT_EQ(g.outs, caught ? 1 : 0);
  }
}

// Set up by hand, as Play::SetUp leaves team 0 at bat and this needs the bottom of the ninth.
// Without SetUp no callback is installed, so `plateAppearancesEnded` stays 0 and the loop has to
// watch `finished` instead.
TEST(BaseballFielding, AWalkOffHomeRunOverTheFenceCatcherBringsTheWaitingRunnerHome) {
  Play p;
  BaseballGame& g = p.s.game;
  g.Start(5, false);
  g.opening = false;
  g.batting = 1;
  g.fielding = 0;
  g.runs = {2, 1};
  // The cells must agree with `runs`: 2 and 1 from the first inning, then a ninth whose top half
  // is closed at 0 and whose bottom half is open at -1.
  g.cells[0] = {2, 1};
  g.cells[8] = {0, -1};
  g.outs = 1;
  g.bases = {false, true, false};
  g.runnerSprites = {2, 4, 6};
  g.SetUpAtBat();
  g.currentPower = 10;
  g.ownChoice = 5;
  g.computerChoice = 5;
  g.ball.position = {320, 500};
  g.ball.holder = kBallThrown;
  g.swingStep = 5;
  p.Contact({0, 0, 1, 0, 1, 1});  // trailing: b drawn first; the catch at j1 fails
  ASSERT_EQ(g.fenceCatcher, kCentreFielder);
  ASSERT_FALSE(g.fenceCatchSucceeds);
  ASSERT_EQ(g.tagUpState[1], 1);
  for (int t = 0; t < 3000 && !g.finished; ++t) g.Step();
  EXPECT_TRUE(g.finished);
  EXPECT_EQ(g.winner, 1);
  // The waiting runner and the batter both score: 1 + 2 = 3 against 2. The open cell goes from -1
  // to 2.
  EXPECT_EQ(g.runs[1], 3);
  EXPECT_EQ(g.cells[8][1], 2);
  ASSERT_EQ(p.s.host.codes.size(), 1u);
  // The second part follows the start item, here 5; a game started with item 2 carries 0x0200 in
  // its place.
  EXPECT_EQ(p.s.host.codes[0], 0x2007 + 0x0500);
}

TEST(BaseballFielding, AGrounderToThePitcherRollsAtTenUntilTouched) {
  Play p;
  p.SetUp(0, {}, 5, 1, 9);
  p.Contact({5, 0, 0, 0, 1});  // a grounder to the pitcher
  BaseballGame& g = p.s.game;
  ASSERT_EQ(g.ball.kind, bkPitcher);
  int rolled = 0;
  for (int t = 0; t < 100 && !g.actors[kPitcher].touched; ++t) {
    // Taken before the tick, so the distance measured is that of a single step.
    PixelPoint before = g.ball.position;
    g.Step();
    // The tick in which the ball is picked up is left out: it need not cover the full 10 pixels.
    if (g.actors[kPitcher].touched || g.ball.holder != kBallGround) break;
    // Positions are whole pixels, so a slanting step of 10 can measure a little more or less; the
    // tolerance of 1 takes up the rounding.
    EXPECT_NEAR(std::hypot(g.ball.position.x - before.x, g.ball.position.y - before.y), 10.0, 1.0);
    ++rolled;
  }
  // Guards the check in the loop, which would pass without measuring anything if the ball were
  // touched at once.
  EXPECT_GT(rolled, 3);
  EXPECT_TRUE(g.actors[kPitcher].touched);
}

TEST(BaseballFielding, APoleFoulFliesBeyondTheLimitAndIsCalledFoul) {
  Play p;
  p.SetUp(1, {}, 10, 5, 5);
  p.Contact({0, 0, 1, 10});  // a pole foul on the right
  BaseballGame& g = p.s.game;
  ASSERT_EQ(g.foul, 2);
  EXPECT_EQ(g.verdict, bvFoul);
  int maxX = 0;
  for (int t = 0; t < 2000 && p.plateAppearancesEnded == 0; ++t) {
    g.Step();
    // The largest x is kept because the ball may be elsewhere by the end of the plate appearance.
    maxX = std::max(maxX, g.ball.position.x);
  }
  EXPECT_GT(maxX, kBallRight);
  EXPECT_EQ(g.outs, 1);
  // Read after the end and before the next tick, in which a new batter would raise the counter.
  // The power is checked too: a fresh batter would bring his own instead of the 10 set above.
  int counter = g.batterCounter[0];
  g.Step();
  EXPECT_EQ(g.batterCounter[0], counter);  // the same batter again
  EXPECT_EQ(g.currentPower, 10);
}

// A home run ball that has reached its point stays there while the runners go round. Its speed is
// held at 1 and not 0, yet its position must not change, so both are checked over five ticks.
TEST(BaseballFielding, AHomeRunAtItsPointKeepsSpeedOne) {
  Play p;
  p.SetUp(0, {true, false, false}, 10, 5, 5);
  p.Contact({0, 3, 3, 3, 5, 50});  // beyond the fence in centre
  BaseballGame& g = p.s.game;
  ASSERT_EQ(g.ball.kind, bkHomeRun);
  int t = 0;
  while (!g.ball.reached && t++ < 200) g.Step();
  ASSERT_TRUE(g.ball.reached);
  EXPECT_TRUE(g.homeRunUnderWay);
  PixelPoint at = g.ball.position;
  for (int i = 0; i < 5; ++i) {
    g.Step();
    EXPECT_EQ(g.ball.speed, 1);
    EXPECT_EQ(g.ball.position, at);
  }
  p.RunToEnd();
  // The runner from first and the batter score, 2 runs on a single hit.
  EXPECT_EQ(g.runs[0], 2);
  EXPECT_EQ(g.hits[0], 1);
  EXPECT_EQ(g.cells[0][0], 2);
}

// The sixth draw settles the throw: from 50 up it is good and both runners are out, 1 + 2 = 3
// outs. Below that it is late, so the runner is out at second alone and the outs stop at 2.
TEST(BaseballFielding, ADoublePlayBallWithALateThrowLeavesTheBatterSafe) {
  for (int speedDraw : {10, 70}) {
    SCOPED_TRACE(speedDraw);
    Play p;
    p.SetUp(1, {true, false, false}, 5, 1, 9);
    // The draws are set without Contact so that its two ticks can be checked one by one: the first
    // gives the kind of ball, the second the plan and the quality of the throw.
    p.s.draws.game = {5, 0, 3, 0, 1, speedDraw};  // a grounder to the second baseman
    p.s.draws.gameAfter = 1;
    BaseballGame& g = p.s.game;
    g.Step();
    ASSERT_EQ(g.ball.kind, bkSecondBaseman);
    g.Step();
    ASSERT_EQ(g.plan.first, kShortstop);
    EXPECT_EQ(g.goodThrow, speedDraw >= 50);
    p.RunToEnd();
    ASSERT_TRUE(p.ended);
    const BaseballGame& e = *p.ended;
    EXPECT_TRUE(e.plates[1].Used());  // the runner out at second
    if (speedDraw < 50) {
      EXPECT_EQ(e.outs, 2);
      EXPECT_EQ(e.verdict, bvSafe);
      // Reaching first on the late throw is no hit, although the verdict is safe.
      EXPECT_EQ(e.hits[0], 0);
      EXPECT_EQ(e.actors[kBatter].baseReached, 1);
      // The bases are read from the live game, where the next plate appearance has been set up:
      // the batter holds first and nobody holds second.
      EXPECT_TRUE(g.bases[0]);
      EXPECT_FALSE(g.bases[1]);
    } else {
      EXPECT_EQ(e.outs, 3);
      EXPECT_EQ(e.verdict, bvOut);
      EXPECT_EQ(g.records[0].doublePlays, 1);
    }
  }
}

// A heading of pi/2 points up the screen at the fence, and a bounce turns it by half a circle. A
// slanting ball is turned a further pi/10: 60 degrees becomes -180 + 60 - 18 = -138, and 120
// becomes -180 + 120 + 18 = -42.
TEST(BaseballBallFlight, FenceBounces) {
  const double pi = std::numbers::pi;
  struct Case {
    int kind;
    double heading;
    int speed;
    double bounced;
    // The loss depends on the kind: from 20, kind 15 loses 3, 14 and 18 lose 2, 6 loses 1 and 17
    // none. The slow ball of the last case ends at 0, not below.
    int after;
  } cases[] = {
      {15, pi / 2, 20, -pi / 2, 17},
      {17, pi / 2, 20, -pi / 2, 20},
      {14, pi / 2, 20, -pi / 2, 18},
      {18, pi / 2, 20, -pi / 2, 18},
      {6, pi / 2, 20, -pi / 2, 19},
      {15, pi / 3, 20, -pi + pi / 3 - pi / 10, 17},
      {15, 2 * pi / 3, 20, -pi + 2 * pi / 3 + pi / 10, 17},
      {12, 0.1, 1, -pi + 0.1 - pi / 10, 0},
  };
  for (const Case& c : cases) {
    FenceBounce b = BounceOffFence(c.kind, c.heading, c.speed);
    EXPECT_NEAR(b.heading, c.bounced, 1e-9) << c.kind;
    EXPECT_EQ(b.speed, c.after) << c.kind;
  }
}

TEST(BaseballBallFlight, TheFenceBouncesABallOnceUnlessARunnerTagsUpFromThird) {
  for (int tag : {0, 1}) {
    ScriptedGame s;
    BaseballGame& g = s.game;
    g.Start(0, false);
    g.opening = false;
    g.swingStep = 7;
    g.ball.kind = 15;
    g.ball.holder = kBallFly;
    g.ball.position = {300, 130};  // in the fence band
    g.ball.target = {300, 10};
    g.ball.heading = std::numbers::pi / 2;
    g.ball.speed = 20;
    g.ball.reached = false;
    // Index 0 belongs to the runner on third, index 1 to the one on second. With state 1 here the
    // ball flies on through the band, so y keeps falling; with 0 it comes back as a ground ball
    // and y grows.
    g.tagUpState[0] = static_cast<std::uint8_t>(tag);
    // StepBall alone, without Step, so no fielder can reach the ball and change the result.
    g.StepBall();
    if (tag == 0) {
      EXPECT_TRUE(g.ball.overTheFence);
      EXPECT_EQ(g.ball.holder, kBallGround);
      EXPECT_GT(g.ball.position.y, 130);
    } else {
      EXPECT_FALSE(g.ball.overTheFence);
      EXPECT_LT(g.ball.position.y, 130);
    }
  }
}

// The size follows the speed by steps that differ with kind and holder, and the cases sit around
// those steps. Speed 11 gives 3 for a fly to the pitcher but 0 to the shortstop. A home run at
// points 2, 3 or 4 changes one speed earlier than at the others: size 0 comes at 14 for point 3
// and at 15 for point 0. Sizes need not rise with speed, as the line drive shows: 13 gives 1, 14
// gives 4 and 15 gives 0.
TEST(BaseballBallFlight, Sizes) {
  struct Case {
    int kind, holder, speed, point;
    bool walk;
    int size;
  } cases[] = {
      {bkHomeRun, kBallFly, 14, 0, false, 4},
      {bkHomeRun, kBallFly, 15, 0, false, 0},
      {bkHomeRun, kBallFly, 16, 6, false, 1},
      {bkHomeRun, kBallFly, 19, 1, false, 2},
      {bkHomeRun, kBallFly, 20, 5, false, 3},
      {bkHomeRun, kBallFly, 13, 3, false, 4},
      {bkHomeRun, kBallFly, 14, 3, false, 0},
      {bkHomeRun, kBallFly, 15, 2, false, 1},
      {bkHomeRun, kBallFly, 18, 4, false, 2},
      {bkHomeRun, kBallFly, 19, 4, false, 3},
      {bkWalk, kBallThrown, 24, -1, true, 0},
      {bkWalk, kBallThrown, 22, -1, true, 0},
      {bkWalk, kBallThrown, 21, -1, true, 1},
      {bkWalk, kBallThrown, 19, -1, true, 1},
      {bkWalk, kBallThrown, 18, -1, true, 2},
      {bkLeftField, kBallLineDrive, 19, -1, false, 3},
      {bkLeftField, kBallLineDrive, 18, -1, false, 2},
      {bkLeftField, kBallLineDrive, 17, -1, false, 2},
      {bkLeftField, kBallLineDrive, 16, -1, false, 1},
      {bkLeftField, kBallLineDrive, 15, -1, false, 0},
      {bkLeftField, kBallLineDrive, 14, -1, false, 4},
      {bkLeftField, kBallLineDrive, 13, -1, false, 1},
      {bkPitcher, kBallFly, 6, -1, false, 0},
      {bkCatcher, kBallFly, 8, -1, false, 1},
      {bkPitcher, kBallFly, 10, -1, false, 2},
      {bkPitcher, kBallFly, 11, -1, false, 3},
      {bkShortstop, kBallFly, 11, -1, false, 0},
      {bkShortstop, kBallFly, 12, -1, false, 1},
      {bkShortstop, kBallFly, 14, -1, false, 2},
      {bkShortstop, kBallFly, 15, -1, false, 3},
      {15, kBallFly, 13, -1, false, 1},
      {15, kBallFly, 15, -1, false, 2},
      {15, kBallFly, 16, -1, false, 3},
      {15, kBallFly, 11, -1, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BaseballBallSize(c.kind, c.holder, c.speed, c.point, c.walk), c.size)
        << c.kind << " " << c.holder << " " << c.speed << " " << c.point;
  }
}

TEST(BaseballBallFlight, ALineDriveLandsBelowThirteenAndSendsRunnersOfStateOneAtEighteen) {
  ScriptedGame s;
  BaseballGame& g = s.game;
  g.Start(0, false);
  g.opening = false;
  g.bases = {false, false, true};
  g.SetUpAtBat();
  g.swingStep = 7;
  g.ball.kind = bkLeftField;
  g.ball.holder = kBallLineDrive;
  g.ball.position = {315, 540};
  g.ball.target = {100, 260};
  g.ball.speed = 20;
  g.tagUpState[0] = 1;
  bool sent = false;
  // Ends at the tick that sends the runner, so that the speed is read just then. As Step is not
  // used, the test advances the tick counter itself.
  for (int t = 0; t < 20 && g.ball.holder == kBallLineDrive; ++t) {
    g.StepBall();
    ++g.tickCounter;
    if (g.actors[kRunnerThird].action == acMoveToPos) {
      sent = true;
      EXPECT_EQ(g.ball.speed, 18);
      break;
    }
  }
  EXPECT_TRUE(sent);
  for (int t = 0; t < 20 && g.ball.holder == kBallLineDrive; ++t) {
    g.StepBall();
    ++g.tickCounter;
  }
  EXPECT_EQ(g.ball.holder, kBallGround);
  // The first speed below 13, at which the drive becomes a ground ball.
  EXPECT_EQ(g.ball.speed, 12);
  EXPECT_EQ(g.ball.size, 0);
}

// Properties of whole automatic games.
struct GameSummary {
  std::vector<int> line0, line1;
  std::array<int, 2> runs{}, hits{};
  // 255 means that nobody has won yet, so a game cut off by the tick limit can be told from a
  // finished one.
  int winner = 255;
  bool endedInBottom = false;
  // The other way for team 1 to win: it leads after the top of the ninth and the bottom half is
  // not played.
  bool endedAfterTopOfNinth = false;
  std::string digits;
  int code = 0;
  long long ticks = 0;
  // One entry "kind:verdict:runs-runs;" for each plate appearance, so that two games can be
  // compared play by play.
  std::string plateAppearances;
};

GameSummary PlayWholeGame(std::uint32_t seed, int startItem) {
  SeededGame s(seed);
  BaseballGame& g = s.game;
  GameSummary out;
  g.onPlateAppearanceEnd = [&](const BaseballGame& x) {
    out.plateAppearances += std::to_string(x.ball.kind) + ":" + std::to_string(x.verdict) + ":" +
                            std::to_string(x.runs[0]) + "-" + std::to_string(x.runs[1]) + ";";
  };
  g.Start(startItem, true);
  // The limit lets a game that never ends come back with winner 255 instead of hanging the test.
  while (!g.finished && out.ticks < 2'000'000) {
    g.Step();
    ++out.ticks;
  }
  for (int i = 0; i <= g.inning; ++i) {
    // Full boards of ten innings are moved to `extraInnings` and the current one stays in `cells`.
    // In the eleventh inning `extraInnings` has 10 entries: i = 9 gives 0 < 1 and reads it, i = 10
    // gives 1 < 1, false, and reads cells[0].
    const auto& cell =
        i / 10 < static_cast<int>(g.extraInnings.size() / 10) ? g.extraInnings[i] : g.cells[i % 10];
    out.line0.push_back(cell[0]);
    out.line1.push_back(cell[1]);
  }
  out.runs = g.runs;
  out.hits = g.hits;
  out.winner = g.winner;
  out.endedInBottom = g.batting == 1;
  out.endedAfterTopOfNinth = g.batting == 0 && g.inning == 8 && g.outs == 3;
  out.digits = s.hub.ResultDigits;
  out.code = s.host.codes.empty() ? 0 : s.host.codes.back();
  return out;
}

TEST(BaseballWholeGame, SeedsOneToFiftyEndSoundly) {
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    SCOPED_TRACE(seed);
    GameSummary g = PlayWholeGame(seed, 2);
    ASSERT_NE(g.winner, 255) << "no end after " << g.ticks << " ticks";
    int sum0 = 0, sum1 = 0;
    for (std::size_t i = 0; i < g.line0.size(); ++i) {
      EXPECT_GE(g.line0[i], 0);
      // The cells use negative values as markers; cutting them off at 0 keeps them out of the sum.
      sum0 += std::max(0, g.line0[i]);
      sum1 += std::max(0, g.line1[i]);
      // Start item 2 begins with inning index 4, and the four skipped innings count as 0 to 0.
      if (i < 4) {
        EXPECT_EQ(g.line0[i], 0);
        EXPECT_EQ(g.line1[i], 0);
      }
    }
    EXPECT_EQ(sum0, g.runs[0]);
    EXPECT_EQ(sum1, g.runs[1]);
    EXPECT_GT(g.runs[g.winner], g.runs[1 - g.winner]);
    if (g.winner == 1) EXPECT_TRUE(g.endedInBottom || g.endedAfterTopOfNinth);
    // Start item 2 adds 0x0200 and automatic play 0x0800 to the 0x2007 of a win or the 0x1007 of a
    // loss.
    EXPECT_EQ(g.code, g.winner == 1 ? 0x2A07 : 0x1A07);
    using pm::games::DigitsFieldValue;
    // 19 fields of 8 digits.
    ASSERT_EQ(g.digits.size(), 152u);
    EXPECT_EQ(DigitsFieldValue(g.digits, 1), g.runs[1]);
    EXPECT_EQ(DigitsFieldValue(g.digits, 3), g.hits[1]);
    EXPECT_EQ(DigitsFieldValue(g.digits, 11), g.runs[0]);
    EXPECT_EQ(DigitsFieldValue(g.digits, 12), g.hits[0]);
    EXPECT_EQ(DigitsFieldValue(g.digits, 13), 10000000 + g.runs[1]);
  }
}

TEST(BaseballWholeGame, TheSameSeedPlaysTheSameGame) {
  GameSummary a = PlayWholeGame(7, 0);
  GameSummary b = PlayWholeGame(7, 0);
  EXPECT_EQ(a.ticks, b.ticks);
  EXPECT_EQ(a.plateAppearances, b.plateAppearances);
  EXPECT_EQ(a.digits, b.digits);
  // Another seed must give another game; otherwise the equalities above would also hold for a game
  // that ignores its seed.
  GameSummary c = PlayWholeGame(8, 0);
  EXPECT_NE(a.plateAppearances, c.plateAppearances);
}

}  // namespace
}  // namespace pm::baseball
