// The rules of one plate appearance: course cells, the computer's choices,
// the batted ball, and the statistics with the result digits.
#include <gtest/gtest.h>

#include "ballgames/baseball/BaseballTestSupport.h"
#include "games/GameResults.h"

namespace pm::baseball {
namespace {

using test::ScriptedGame;

// The expected values fit a column of n % 3 and a row of (n - 1) / 3 in whole numbers. Cells 5 and
// 8 share column 2 but lie in rows 1 and 2. The rule also gives 0 and 255 a place: 0 falls into
// the column and row of cell 3, and 255 shares the column of 0 and 3 but not their row. Callers
// have to deal with these two values before they trust a match.
TEST(BaseballCells, MatchRules) {
  struct Case {
    int a, b;
    bool exact, column, row;
  } cases[] = {
      {1, 1, true, true, true},     {1, 4, false, true, false},   {1, 3, false, false, true},
      {9, 7, false, false, true},   {5, 8, false, true, false},   {0, 3, false, true, true},
      {0, 1, false, false, true},   {0, 4, false, false, false},  {255, 255, true, true, true},
      {255, 0, false, true, false}, {255, 3, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
    EXPECT_EQ(CellsMatchExactly(c.a, c.b), c.exact);
    EXPECT_EQ(CellsShareColumn(c.a, c.b), c.column);
    EXPECT_EQ(CellsShareRow(c.a, c.b), c.row);
  }
}

// A game standing in a plate appearance: the state of the situation, the
// batter up and the draws script empty.
struct Situation {
  int batting = 0;
  int outs = 0;
  std::array<bool, 3> bases{};
  int runs0 = 0, runs1 = 0;
  int inning = 0;
  // The strength of the batter who is up and of the one after him; the walk and bunt rules compare
  // the two.
  int power = 5;
  int next = 5;
};

// Brings a game to the situation and leaves the draws empty, so a test adds its script after this
// call. Anything scripted earlier is lost.
void Place(ScriptedGame& s, const Situation& st) {
  BaseballGame& g = s.game;
  g.Start(0, false);
  g.opening = false;
  g.batting = static_cast<std::uint8_t>(st.batting);
  g.fielding = static_cast<std::uint8_t>(1 - st.batting);
  g.outs = st.outs;
  g.bases = st.bases;
  g.runs = {st.runs0, st.runs1};
  g.inning = st.inning;
  // Both teams start with batter 0, which is why the next batter's strength goes into entry 1
  // below.
  g.batterCounter = {0, 0};
  g.SetUpAtBat();
  // Written after SetUpAtBat, so the case's strengths stand whatever the set-up left there.
  g.currentPower = st.power;
  g.powers[st.batting][1] = st.next;
  // Empties the scripts and the logs of both generators. Otherwise draws made by Start and
  // SetUpAtBat would show up in the logs that the tests compare.
  s.draws.game.clear();
  s.draws.plain.clear();
  s.draws.gameDraws.clear();
  s.draws.plainDraws.clear();
}

// The bound of the plain draw tells whether a bunt is possible. With 9 the result is raised by
// one, so 4 becomes cell 5 and a bunt cannot come up. With 10 it is taken as it is, so 7 stays
// cell 7 and 0 is a bunt. The late rule draws from the game generator first, and when it decides
// on a bunt the plain generator is not touched.
TEST(BaseballChoice, BattingCourseUsesThePlainGeneratorWhereMarked) {
  struct Case {
    const char* name;
    Situation st;
    bool lateStart;
    std::deque<int> game;
    std::deque<int> plain;
    int cell;
    // These lists hold the bounds asked for, not the results. A draw that moves to the other
    // generator or changes its range fails here even when the cell comes out the same.
    std::deque<int> gameDraws;
    std::deque<int> plainDraws;
  } cases[] = {
      {"two outs", {0, 2, {true, true, false}, 3, 3, 8, 2, 9}, false, {}, {4}, 5, {}, {9}},
      {"bases empty", {0, 0, {}, 0, 0, 8, 2, 9}, false, {}, {8}, 9, {}, {9}},
      {"first three innings", {0, 0, {false, true, false}, 0, 0, 2, 2, 9}, false, {}, {0}, 1, {}, {9}},
      {"one out, runner on first only",
       {0, 1, {true, false, false}, 0, 0, 8, 2, 9},
       false,
       {},
       {2},
       3,
       {},
       {9}},
      {"weaker batter next", {0, 0, {false, true, false}, 0, 0, 8, 6, 5}, false, {}, {3}, 4, {}, {9}},
      {"late bunt with a runner on second",
       {0, 0, {false, true, false}, 0, 0, 8, 3, 9},
       false,
       {0, 5},
       {},
       0,
       {10, 14},
       {}},
      {"late bunt draw fails, then the runner on first",
       {0, 0, {true, true, false}, 0, 0, 8, 3, 9},
       false,
       {0, 2, 7},
       {},
       0,
       {10, 14, 8},
       {}},
      {"late rule not drawn lucky",
       {0, 0, {false, true, false}, 0, 0, 8, 3, 9},
       false,
       {9},
       {6},
       6,
       {10},
       {10}},
      {"started from the ninth: one inning later",
       {0, 0, {false, true, false}, 0, 0, 8, 3, 9},
       true,
       {},
       {0},
       0,
       {},
       {10}},
      {"no late inning: a bunt only by Random(10)",
       {0, 0, {false, true, false}, 1, 0, 5, 3, 9},
       false,
       {},
       {7},
       7,
       {},
       {10}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedGame s;
    Place(s, c.st);
    // With this set, inning 8 is not late yet: the same situation that otherwise begins with a
    // game draw of 10 goes straight to the plain generator.
    s.game.lateStart = c.lateStart;
    s.game.mishapRate = 2;
    s.draws.game = c.game;
    s.draws.plain = c.plain;
    EXPECT_EQ(s.game.ChooseCourse(c.st.batting), c.cell);
    EXPECT_EQ(s.draws.gameDraws, c.gameDraws);
    EXPECT_EQ(s.draws.plainDraws, c.plainDraws);
  }
}

// Cell 0 is the intentional walk. It needs first base empty, a draw not above the batter's
// strength and a weaker batter next: with strength 8 a draw of 8 still walks him and 9 does not.
// The strength of the next batter does not spare the draw, as the logged 25 shows, but an occupied
// first base does, and so do two outs with a runner on third only.
TEST(BaseballChoice, PitchCourseWalksOnlyStrongBattersWithWeakerOnesNext) {
  struct Case {
    const char* name;
    Situation st;
    std::deque<int> game;
    int cell;
    std::deque<int> gameDraws;
  } cases[] = {
      {"second and third, no out", {1, 0, {false, true, true}, 0, 0, 4, 8, 5}, {3}, 0, {25}},
      {"second and third, one out", {1, 1, {false, true, true}, 0, 0, 4, 8, 5}, {8}, 0, {20}},
      {"stronger batter next", {1, 0, {false, true, true}, 0, 0, 4, 8, 9}, {3}, 5, {25}},
      {"draw above the power", {1, 0, {false, true, true}, 0, 0, 4, 8, 5}, {9}, 5, {25}},
      {"third only, no out", {1, 0, {false, false, true}, 0, 0, 4, 8, 5}, {8}, 0, {40}},
      {"third only, one out", {1, 1, {false, false, true}, 0, 0, 4, 8, 5}, {8}, 0, {50}},
      {"third only, two outs", {1, 2, {false, false, true}, 0, 0, 4, 8, 5}, {}, 5, {}},
      {"first occupied", {1, 0, {true, true, true}, 0, 0, 4, 8, 5}, {}, 5, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedGame s;
    Place(s, c.st);
    s.draws.game = c.game;
    // The ordinary choice when there is no walk; 4 leads to cell 5.
    s.draws.plain = {4};
    // Team 1 bats in these rows, so asking for team 0 gives the pitching side's choice.
    EXPECT_EQ(s.game.ChooseCourse(0), c.cell);
    EXPECT_EQ(s.draws.gameDraws, c.gameDraws);
  }
}

// The runner goes only if each draw made is 0, and a refusal ends the drawing. With third alone
// occupied the bound fits the run difference plus one: 1 when tied, 4 when three apart. With a
// second runner on base another draw comes first, with a bound that is larger by one with one out
// than with none. Two outs or an empty third base decide without a draw.
TEST(BaseballChoice, TagUpDecision) {
  struct Case {
    const char* name;
    Situation st;
    std::deque<int> game;
    int decision;
    std::deque<int> gameDraws;
  } cases[] = {
      {"two outs", {0, 2, {false, false, true}, 0, 0, 3}, {}, 0, {}},
      {"nobody on third", {0, 0, {true, true, false}, 0, 0, 3}, {}, 0, {}},
      {"third only, tied", {0, 0, {false, false, true}, 2, 2, 3}, {0}, 1, {1}},
      {"third only, three apart", {0, 1, {false, false, true}, 5, 2, 3}, {1}, 0, {4}},
      {"second and third, no out", {0, 0, {false, true, true}, 0, 0, 3}, {0, 0}, 1, {3, 1}},
      {"second and third, one out, refused", {0, 1, {false, true, true}, 0, 0, 3}, {2}, 0, {4}},
      {"first and third, no out", {0, 0, {true, false, true}, 0, 1, 3}, {0, 0}, 1, {2, 2}},
      {"first and third, one out", {0, 1, {true, false, true}, 0, 0, 3}, {1}, 0, {3}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedGame s;
    Place(s, c.st);
    s.draws.game = c.game;
    EXPECT_EQ(s.game.ChooseTagUp(0), c.decision);
    EXPECT_EQ(s.draws.gameDraws, c.gameDraws);
  }
}

// Both calls decide to go, so the counter depends on the flag as it was before the call: it stays
// 0 with the flag clear and becomes 3 with it set. The script is filled again because the first
// call used its only value.
TEST(BaseballChoice, TeamOnesTagUpDecisionSetsTheCommitmentCounter) {
  ScriptedGame s;
  Place(s, {1, 0, {false, false, true}, 0, 0, 3});
  s.game.tagUpFlags[1] = 0;
  s.draws.game = {0};
  EXPECT_EQ(s.game.ChooseTagUp(1), 1);
  EXPECT_EQ(s.game.commitCounter, 0);
  s.game.tagUpFlags[1] = 1;
  s.draws.game = {0};
  EXPECT_EQ(s.game.ChooseTagUp(1), 1);
  EXPECT_EQ(s.game.commitCounter, 3);
}

// The first draw of a pair picks the scale. With 4 the second draw is the strength itself, so 4,
// 10 gives 10 and 4, 0 gives 0. Otherwise 4 is added to it, so 0, 6 gives 10 and 3, 0 gives 4.
TEST(BaseballChoice, BatterPowersComeFromTheirTwoDraws) {
  ScriptedGame s;
  s.draws.game = {4, 10, 0, 6, 4, 0, 3, 0};
  // Serves the batters beyond the script: two zeros make a strength of 4, which is what the last
  // batter of team 1 has to show.
  s.draws.gameAfter = 0;
  s.game.RollBatterPowers();
  EXPECT_EQ(s.game.powers[0][0], 10);
  EXPECT_EQ(s.game.powers[0][1], 10);
  EXPECT_EQ(s.game.powers[0][2], 0);
  EXPECT_EQ(s.game.powers[0][3], 4);
  EXPECT_EQ(s.game.powers[1][8], 4);
}

// The batted ball: a situation, the two cells and the draws of the outcome.
struct OutcomeCase {
  const char* name;
  Situation st;
  int pitch, bat;
  bool tagUp;
  // Used up in the order in which DecideOutcome draws, so one more or one fewer draw shifts the
  // meaning of every value behind it.
  std::deque<int> draws;
  // The kind tells how the ball was hit, not how the play ended. A ball at the fence stays
  // bkHomeRun when it is caught or goes foul, and only verdict and foul tell these endings apart.
  int kind, holder, foul, verdict, receiver, speed;
  PixelPoint target;
  bool error;
  // In this table tag3 is 2 where the ball is caught and 1 where it drops in. Likewise bunt is 1
  // when the batter is safe and 2 when he is out.
  int tag3, tag2, bunt;
};

// Places the situation, puts in both choices and the script, and decides the ball. The flag for
// tagging up belongs to the batting team and has to be set before the decision.
void Decide(ScriptedGame& s, const OutcomeCase& c) {
  Place(s, c.st);
  BaseballGame& g = s.game;
  g.mishapRate = 2;
  g.tagUpFlags[g.batting] = c.tagUp;
  // ownChoice is team 1's cell and computerChoice team 0's, whichever side bats. The table speaks
  // of pitch and bat, so the two change places with the batting team.
  if (g.batting == 1) {
    g.ownChoice = static_cast<std::uint8_t>(c.bat);
    g.computerChoice = static_cast<std::uint8_t>(c.pitch);
  } else {
    g.ownChoice = static_cast<std::uint8_t>(c.pitch);
    g.computerChoice = static_cast<std::uint8_t>(c.bat);
  }
  g.ball.position = {320, 500};
  g.ball.holder = kBallThrown;
  s.draws.game = c.draws;
  // Draws beyond the script return 1, so a row needs to list only the values that steer its
  // outcome.
  s.draws.gameAfter = 1;
  g.DecideOutcome();
}

TEST(BaseballOutcome, BattedBalls) {
  const PixelPoint catcher = DefaultFieldPlaces()[plCatcher];
  const Situation plain{0, 0, {}, 0, 0, 0, 5, 5};
  const Situation third{0, 1, {false, false, true}, 0, 0, 0, 5, 5};
  const Situation secondOnly{0, 0, {false, true, false}, 0, 0, 0, 10, 5};
  // The two cells choose the branch. 5 against 5 is an exact match, 5 against 8 shares a column,
  // and 1 against 9 shares neither column nor row and counts as a poor swing. A bat cell of 0 is a
  // bunt, but a pitch cell of 0 is a walk and goes first, even when both are 0.
  OutcomeCase cases[] = {
      {"intentional walk beats a bunt",
       plain,
       0,
       0,
       false,
       {},
       bkWalk,
       kBallGround,
       0,
       bvWalk,
       kCatcher,
       24,
       catcher,
       false,
       0,
       0,
       0},
      {"bunt with third: safe squeeze",
       third,
       5,
       0,
       false,
       {3},
       bkBunt,
       kBallGround,
       0,
       bvSafe,
       kPitcher,
       7,
       DefaultFieldPlaces()[plPitcher],
       false,
       0,
       0,
       1},
      {"bunt with third: sacrifice",
       third,
       5,
       0,
       false,
       {7},
       bkBunt,
       kBallGround,
       0,
       bvOut,
       kPitcher,
       7,
       DefaultFieldPlaces()[plPitcher],
       false,
       0,
       0,
       2},
      {"bunt with third and two outs",
       {0, 2, {false, false, true}, 0, 0, 0, 5, 5},
       5,
       0,
       false,
       {0},
       bkBunt,
       kBallGround,
       0,
       bvSafe,
       kPitcher,
       7,
       DefaultFieldPlaces()[plPitcher],
       false,
       0,
       0,
       1},
      {"home run beyond the fence, centre",
       {0, 0, {}, 0, 0, 0, 10, 5},
       5,
       5,
       false,
       {10, 3, 3, 3, 5, 50},
       bkHomeRun,
       kBallFly,
       0,
       bvSafe,
       kCentreFielder,
       32,
       {290, 85},
       false,
       0,
       0,
       0},
      {"home run beyond the fence, left point",
       {0, 0, {}, 0, 0, 0, 10, 5},
       5,
       5,
       false,
       {0, 3, 3, 1, 4, 6},
       bkHomeRun,
       kBallFly,
       0,
       bvSafe,
       kLeftFielder,
       32,
       {66, 161},
       false,
       0,
       0,
       0},
      {"pole foul on the right",
       {0, 0, {}, 0, 0, 0, 10, 5},
       5,
       5,
       false,
       {0, 0, 1, 10},
       bkHomeRun,
       kBallFly,
       2,
       bvFoul,
       kCatcher,
       32,
       {580, 190},
       false,
       0,
       0,
       0},
      {"fence catch made",
       {0, 0, {false, false, true}, 0, 0, 0, 10, 5},
       5,
       5,
       true,
       {0, 1, 0, 4, 0},
       bkHomeRun,
       kBallFly,
       0,
       bvOut,
       kRightFielder,
       32,
       {535 + 22 + 8, 245 - 34 - 21},
       false,
       2,
       0,
       0},
      {"fence catch tried and failed",
       {0, 0, {false, false, true}, 0, 0, 0, 10, 5},
       5,
       5,
       true,
       {0, 1, 0, 1, 2},
       bkHomeRun,
       kBallFly,
       0,
       bvSafe,
       kCentreFielder,
       32,
       {345 + 30, 145 - 55},
       false,
       1,
       0,
       0},
      {"fence catch failed with a runner on second only",
       secondOnly,
       5,
       5,
       false,
       {0, 1, 0, 1, 2},
       bkHomeRun,
       kBallFly,
       0,
       bvSafe,
       kCentreFielder,
       32,
       {345 + 30, 145 - 55},
       false,
       0,
       1,
       0},
      {"foul grounder past first",
       plain,
       5,
       8,
       false,
       {2, 0, 1},
       bkRightLineGrounder,
       kBallGround,
       4,
       bvFoul,
       kRightFielder,
       28,
       kFoulPoints[4],
       false,
       0,
       0,
       0},
      {"strong batter's triple",
       {0, 0, {}, 0, 0, 0, 8, 5},
       5,
       8,
       false,
       {0, 1, 5, 1},
       bkRightCentreTriple,
       kBallFly,
       0,
       bvSafe,
       kRightFielder,
       29,
       DefaultFieldPlaces()[28],
       false,
       0,
       0,
       0},
      {"double down the left line called foul",
       {0, 0, {}, 0, 0, 0, 8, 5},
       5,
       8,
       false,
       {0, 1, 2, 0},
       bkLeftLineFly,
       kBallFly,
       5,
       bvFoul,
       kLeftFielder,
       29,
       kFoulPoints[5],
       false,
       0,
       0,
       0},
      {"line drive single to centre",
       plain,
       5,
       8,
       false,
       {2, 1, 1, 1, 0},
       bkCentreField,
       kBallLineDrive,
       0,
       bvSafe,
       kCentreFielder,
       28,
       DefaultFieldPlaces()[plCentreFielder],
       false,
       0,
       0,
       0},
      {"ground single to right",
       plain,
       5,
       8,
       false,
       {2, 1, 1, 2, 3, 1},
       bkRightField,
       kBallGround,
       0,
       bvSafe,
       kRightFielder,
       24,
       {DefaultFieldPlaces()[plRightFielder]},
       false,
       0,
       0,
       0},
      {"diving play of the shortstop",
       plain,
       5,
       8,
       false,
       {2, 1, 1, 1, 3, 0},
       bkShortstop,
       kBallGround,
       0,
       bvOut,
       kShortstop,
       24,
       {275, 180} /* the centre fielder's place, moved in */,
       false,
       0,
       0,
       0},
      {"poor swing: fly to the second baseman misplayed",
       plain,
       1,
       9,
       false,
       {5, 3, 3, 4, 0},
       bkSecondBaseman,
       kBallFly,
       0,
       bvSafe,
       kSecondBaseman,
       24,
       DefaultFieldPlaces()[plSecondBaseman],
       true,
       0,
       0,
       0},
      {"poor swing: grounder to third",
       plain,
       1,
       9,
       false,
       {5, 0, 4, 0, 1},
       bkThirdBaseman,
       kBallGround,
       0,
       bvOut,
       kThirdBaseman,
       24,
       DefaultFieldPlaces()[plThirdBaseman],
       false,
       0,
       0,
       0},
      {"poor swing: strikeout",
       plain,
       1,
       9,
       false,
       {0},
       bkStrikeout,
       kBallGround,
       0,
       bvStrikeout,
       kCatcher,
       24,
       catcher,
       false,
       0,
       0,
       0},
      {"poor swing: a bunt draw is drawn again",
       plain,
       1,
       9,
       false,
       {5, 3, 9, 5, 3, 5, 0, 1},
       bkShortstop,
       kBallGround,
       0,
       bvOut,
       kShortstop,
       24,
       DefaultFieldPlaces()[plShortstop],
       false,
       0,
       0,
       0},
      {"catcher's foul",
       plain,
       1,
       9,
       false,
       {5, 0, 1, 0, 0},
       bkCatcher,
       kBallGround,
       7,
       bvFoul,
       kCatcher,
       24,
       {315, 545},
       false,
       0,
       0,
       0},
      {"line drive to left with tag-up runners",
       {0, 0, {false, true, true}, 0, 0, 0, 5, 5},
       4,
       7,
       true,
       {2, 1, 1, 0, 0, 1},
       bkLeftField,
       kBallLineDrive,
       0,
       bvSafe,
       kLeftFielder,
       28,
       DefaultFieldPlaces()[6],
       false,
       1,
       1,
       0},
      {"poor swing in the same column: fly to centre, tagging up",
       {0, 1, {false, false, true}, 0, 0, 0, 5, 5},
       1,
       4,
       true,
       {9, 1, 1, 1},
       bkCentreField,
       kBallFly,
       0,
       bvOut,
       kCentreFielder,
       28,
       DefaultFieldPlaces()[7],
       false,
       2,
       0,
       0},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedGame s;
    Decide(s, c);
    const BaseballGame& g = s.game;
    EXPECT_EQ(g.ball.kind, c.kind);
    EXPECT_EQ(g.ball.holder, c.holder);
    EXPECT_EQ(g.foul, c.foul);
    EXPECT_EQ(g.verdict, c.verdict);
    EXPECT_EQ(g.ball.receiver, c.receiver);
    EXPECT_EQ(g.ball.speed, c.speed);
    EXPECT_EQ(g.ball.target, c.target);
    EXPECT_EQ(g.errorPending, c.error);
    EXPECT_EQ(g.tagUpState[0], c.tag3);
    EXPECT_EQ(g.tagUpState[1], c.tag2);
    EXPECT_EQ(g.buntKind, c.bunt);
  }
}

// Three runs behind, the batter gets a smaller range for his contact draw. The first 2 lowers the
// bound from 10 to 8, and the second 2 is not above his strength of 2, so the exact match still
// gives a home run.
TEST(BaseballOutcome, ATrailingTeamDrawsItsContactLimitFirst) {
  ScriptedGame s;
  OutcomeCase c{"", {0, 0, {}, 0, 3, 0, 2, 5}, 5, 5, false, {2, 2}, 0, 0, 0, 0, 0, 0, {}, false, 0, 0, 0};
  Decide(s, c);
  // Stops the test here if there are fewer draws, since the next lines index the log.
  ASSERT_GE(s.draws.gameDraws.size(), 2u);
  EXPECT_EQ(s.draws.gameDraws[0], 3);  // b = 10 - GameRandom(3)
  EXPECT_EQ(s.draws.gameDraws[1], 8);  // GameRandom(b) with b = 8
  EXPECT_EQ(s.game.ball.kind, bkHomeRun);
}

// --- Statistics ---

TEST(BaseballStats, FirstShowingEntersTheSetUpPlateAppearance) {
  // Start alone already enters one plate appearance for team 0, while the batter's own at-bats
  // stay at 0. Tests that count from nothing therefore clear the records after Start.
  ScriptedGame s;
  s.game.Start(0, false);
  const TeamBattingRecord& r = s.game.records[0];
  EXPECT_EQ(r.plateAppearances, 1);
  EXPECT_EQ(r.atBats, 1);
  EXPECT_EQ(r.courseAttempts, 1);
  EXPECT_EQ(r.courseHits, 1);
  EXPECT_EQ(s.game.batterAtBats[0][0], 0);
  EXPECT_EQ(s.game.records[1].plateAppearances, 0);
  // 19 fields of 8 digits.
  EXPECT_EQ(s.hub.ResultDigits.size(), 152u);
}

TEST(BaseballStats, EntriesOfPlays) {
  ScriptedGame s;
  BaseballGame& g = s.game;
  g.Start(0, false);
  g.records = {};
  g.batting = 1;
  g.fielding = 0;
  g.batterCounter[1] = 3;

  // A foul counts only as a course attempt.
  g.foul = 4;
  // The cells 5 and 8 share only a column, yet the swing counts as a course hit.
  g.ownChoice = 5;
  g.computerChoice = 8;
  g.currentPower = 3;
  g.UpdateBattingRecord(false);
  EXPECT_EQ(g.records[1].plateAppearances, 0);
  EXPECT_EQ(g.records[1].courseAttempts, 1);
  EXPECT_EQ(g.records[1].courseHits, 1);

  // A single of a strong batter.
  g.foul = 0;
  g.ball.kind = bkLeftField;
  g.verdict = bvSafe;
  // The hit totals are set by hand because the averages are worked out from them; the call itself
  // adds the at-bat. One hit in one at-bat would be 1000, and the record stops at 999.
  g.hits[1] = 1;
  g.records[1].strongHits = 1;
  g.currentPower = 9;
  g.UpdateBattingRecord(false);
  EXPECT_EQ(g.records[1].plateAppearances, 1);
  EXPECT_EQ(g.records[1].singles, 1);
  EXPECT_EQ(g.batterHits[1][3], 1);
  EXPECT_EQ(g.batterAtBats[1][3], 1);
  EXPECT_EQ(g.records[1].average, 999);
  EXPECT_EQ(g.records[1].strongAverage, 999);
  EXPECT_EQ(g.records[1].timesOnBase, 1);

  // A double play ground ball ending the half without a run.
  g.ball.kind = bkSecondBaseman;
  g.verdict = bvOut;
  // One plate with a point beside an out verdict makes a double play, not a triple play.
  g.plates[1].point = {300, 200};
  g.outs = 3;
  g.hitsThisHalf = 2;
  // Marks the current inning of team 1 as one without a run, so everyInning has to read 0 once the
  // third out closes the half.
  g.cells[g.CurrentCellColumn()][1] = -1;
  g.UpdateBattingRecord(false);
  EXPECT_EQ(g.records[1].doublePlays, 1);
  EXPECT_EQ(g.records[1].triplePlays, 0);
  EXPECT_EQ(g.records[1].multiHitInnings, 1);
  EXPECT_EQ(g.records[1].everyInning, 0);
  // The hit total is still 1 and there are now two at-bats, hence 500.
  EXPECT_EQ(g.records[1].average, 500);

  // An intentional walk: no at-bat.
  g.plates = {};
  g.outs = 0;
  g.ball.kind = bkWalk;
  g.verdict = bvWalk;
  // The pitching side's cell of 0 is what makes the walk intentional.
  g.computerChoice = 0;
  g.UpdateBattingRecord(false);
  EXPECT_EQ(g.records[1].walks, 1);
  EXPECT_EQ(g.records[1].intentionalWalks, 1);
  EXPECT_EQ(g.records[1].atBats, 2);
  // Twice on base in three plate appearances is 666.7, so the average is rounded and not cut off.
  EXPECT_EQ(g.records[1].onBaseAverage, 667);
}

// The record is 3 for a perfect game, 2 for a no-hitter, 1 for a shutout and 0 for none, judged by
// what the batting team given as argument managed. It takes at least 27 plate appearances and a
// game played from the start. One walk or error lowers a perfect game to a no-hitter, a hit lowers
// it to a shutout, and a run leaves nothing.
TEST(BaseballStats, PitchingRecord) {
  struct Case {
    const char* name;
    int start, pa0, runs, hits, errors, walks, record;
  } cases[] = {
      {"perfect", 0, 27, 0, 0, 0, 0, 3},
      {"no-hitter by a walk", 0, 30, 0, 0, 0, 1, 2},
      {"no-hitter by an error", 0, 28, 0, 0, 1, 0, 2},
      {"shutout", 0, 33, 0, 4, 0, 2, 1},
      {"runs", 0, 40, 1, 0, 0, 0, 0},
      {"fewer than 27", 0, 26, 0, 0, 0, 0, 0},
      {"started from the fifth", 2, 30, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedGame s;
    s.game.Start(c.start, false);
    // Overwritten after Start, which has already entered a plate appearance for this team.
    s.game.records[0].plateAppearances = c.pa0;
    s.game.runs[0] = c.runs;
    s.game.hits[0] = c.hits;
    s.game.errors[0] = c.errors;
    s.game.records[0].walks = c.walks;
    EXPECT_EQ(s.game.GetPitchingRecord(0), c.record);
  }
}

// The rows step through the pitching records as they appear in field 16. No hits and no walks set
// the third digit, one walk moves the mark to the fifth and two hits to the last. A run by the
// other team clears the field.
TEST(BaseballStats, ResultDigits) {
  struct Case {
    int hits0, walks0, record16Hits;
    const char* field16;
  } cases[] = {{0, 0, 0, "00100000"}, {0, 1, 0, "00001000"}, {2, 0, 0, "00000001"}, {2, 0, 1, "00000000"}};
  for (const Case& c : cases) {
    ScriptedGame s;
    BaseballGame& g = s.game;
    g.Start(0, false);
    g.records = {};
    // The last number of a row is the run count of team 0, in spite of its name, and it is read
    // back from field 11.
    g.runs = {c.record16Hits, 5};
    g.hits = {c.hits0, 9};
    TeamBattingRecord& r = g.records[1];
    r.homeRuns = 2;
    r.atBats = 31;
    r.courseHits = 12;
    r.courseAttempts = 40;
    r.strongHits = 3;
    r.strongAtBats = 7;
    r.timesOnBase = 11;
    r.plateAppearances = 36;
    r.everyInning = 0;
    // 27 is the least that allows a pitching record; with fewer, field 16 would be empty in all
    // rows.
    g.records[0].plateAppearances = 27;
    g.records[0].walks = c.walks0;
    std::string d = g.BuildResultDigits(1);
    // Has to stop the test on a wrong length, since substr throws when it starts beyond the end.
    ASSERT_EQ(d.size(), 152u);
    using pm::games::DigitsFieldValue;
    EXPECT_EQ(DigitsFieldValue(d, 1), 5);
    EXPECT_EQ(DigitsFieldValue(d, 2), 2);
    EXPECT_EQ(DigitsFieldValue(d, 3), 9);
    EXPECT_EQ(DigitsFieldValue(d, 4), 31);
    EXPECT_EQ(DigitsFieldValue(d, 10), 36);
    EXPECT_EQ(DigitsFieldValue(d, 11), c.record16Hits);
    EXPECT_EQ(DigitsFieldValue(d, 12), c.hits0);
    // Field n begins at (n - 1) * 8, so this is field 13. Its 5 matches the runs and the 2 in
    // field 15 the home runs, both behind a leading 1.
    EXPECT_EQ(d.substr(96, 8), "10000005");
    EXPECT_EQ(DigitsFieldValue(d, 14), 0);
    EXPECT_EQ(d.substr(112, 8), "10000002");
    EXPECT_EQ(d.substr(120, 8), c.field16);
    EXPECT_EQ(d.substr(128), std::string(24, '0'));
  }
}

// The time is in milliseconds and parts of a second are dropped, so 61999 reads 01:01. Full hours
// fall away: one hour and five seconds reads 00:05. The second argument is the step in seconds,
// rounded down, so 59 seconds in steps of 10 reads 00:50.
TEST(BaseballStats, GameClock) {
  EXPECT_EQ(FormatGameClock(0, 1), "00:00");
  EXPECT_EQ(FormatGameClock(61999, 1), "01:01");
  EXPECT_EQ(FormatGameClock(3600000 + 5000, 1), "00:05");
  EXPECT_EQ(FormatGameClock(59000, 10), "00:50");
}

}  // namespace
}  // namespace pm::baseball
