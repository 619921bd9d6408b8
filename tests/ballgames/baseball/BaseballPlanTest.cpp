// The fielding plan made at contact: receivers, covers, back-ups, the
// bases to advance and the runners who start.
#include <gtest/gtest.h>

#include "ballgames/baseball/BaseballTestSupport.h"

namespace pm::baseball {
namespace {

using test::ScriptedGame;

// One situation at contact and the plan expected from it. MakePlan reads only the fields from
// batting to draws, leaving out the name; the rest are expectations, so tests with their own
// checks fill them with placeholders. A 0 in plan means an empty slot. The rows about the end of
// the game use inning 8 or 9, the others 2.
struct PlanCase {
  const char* name;
  int batting, outs;
  const char* bases;  // first, second, third
  int runs0, runs1, inning;
  int kind, holder, receiver;
  bool diving;
  // Results handed out in turn to the game's random calls, so their order has to follow the order
  // in which the plan draws.
  std::deque<int> draws;
  std::array<int, 4> plan;  // first, second, third, cover
  int good;
  // One character for each entry of baseFlags. In the infield ground ball rows the zeros stand at
  // the bases the throws go to: a throw to first gives 011, second then first gives 001, and
  // third, second, first gives 000. A throw home leaves no zero, and outfield balls keep 111.
  const char* flags;
  // The worth of the play in bases, which need not be what a runner does. In the double with a
  // runner on third it is 2, yet start expects R3:1.
  int advance;
  const char* start;  // how far each runner on base goes, "stay" when he waits
};

// Turns the runners into a short text to compare. Runners who are not on the field are skipped,
// and basesToGo is shown only when the action is acMoveToPos, since a waiting runner may hold a
// number too. First moving up one base with third waiting gives "R1:1,R3:stay"; no runner at all
// gives "-".
std::string StartText(const BaseballGame& g) {
  std::string s;
  for (int r = kRunnerFirst; r <= kRunnerThird; ++r) {
    const BaseballActor& a = g.actors[r];
    if (a.basesToGo == kNotOnField) continue;
    if (!s.empty()) s += ",";
    s += "R" + std::to_string(r - kRunnerFirst + 1) + ":" +
         (a.action == acMoveToPos ? std::to_string(a.basesToGo) : std::string("stay"));
  }
  return s.empty() ? "-" : s;
}

// Builds the situation by hand and runs MakeFieldingPlan once. The order matters: the score, outs
// and bases are in place before SetUpAtBat, and the ball, verdict and draws are set after it, so
// the set-up works from the case's situation and cannot replace the case's ball.
void MakePlan(ScriptedGame& s, const PlanCase& c) {
  BaseballGame& g = s.game;
  g.Start(0, false);
  g.opening = false;
  g.batting = static_cast<std::uint8_t>(c.batting);
  g.fielding = static_cast<std::uint8_t>(1 - c.batting);
  g.outs = c.outs;
  for (int b = 0; b < 3; ++b) g.bases[b] = c.bases[b] == '1';
  g.runs = {c.runs0, c.runs1};
  g.inning = c.inning;
  g.SetUpAtBat();
  g.ball.kind = c.kind;
  g.ball.holder = c.holder;
  g.ball.receiver = static_cast<std::uint8_t>(c.receiver);
  // Left alone in the other cases, so the value from the set-up stands for "nobody dives".
  if (c.diving) g.divingFielder = c.receiver;
  // The table has no verdict of its own, so it is derived here. Kinds 6 to 8 are safe unless the
  // ball is a fly, extra-base kinds are safe however they are hit, and everything else is out. A
  // test that needs another verdict has to set the game up itself, as HomeRunsByPoint does.
  g.verdict =
      (c.kind >= 6 && c.kind <= 8 && c.holder != kBallFly) || IsExtraBaseKind(c.kind) ? bvSafe : bvOut;
  g.swingStep = 6;
  // The script goes in only now, so whatever Start and SetUpAtBat draw cannot use up values meant
  // for the plan.
  s.draws.game = c.draws;
  s.draws.gameDraws.clear();
  g.MakeFieldingPlan();
}

// Neighbouring rows often differ in one condition, which shows what the plan depends on. With
// runners on first and third and a grounder to short, inning 2 plans second and then first while
// both runners go. In inning 8 the ball goes to first, the third baseman covers and the runner on
// third stays.
TEST(BaseballPlan, Situations) {
  // The first two rows differ only in the draw: 10 and 70 give the same throws, shortstop and then
  // first baseman, but 10 makes the throw late and 70 makes it good. In the two-out rows with the
  // shortstop the draw picks the base instead, 0 for second and 1 for first.
  const PlanCase cases[] = {
      {"grounder to second, R1, one out, late throw",
       0,
       1,
       "100",
       0,
       0,
       2,
       bkSecondBaseman,
       kBallGround,
       kSecondBaseman,
       false,
       {10},
       {kShortstop, kFirstBaseman, 0, 0},
       0,
       "001",
       1,
       "R1:1"},
      {"grounder to second, R1, one out, double play",
       0,
       1,
       "100",
       0,
       0,
       2,
       bkSecondBaseman,
       kBallGround,
       kSecondBaseman,
       false,
       {70},
       {kShortstop, kFirstBaseman, 0, 0},
       1,
       "001",
       1,
       "R1:1"},
      {"bases loaded, no out, third baseman before the ninth",
       0,
       0,
       "111",
       0,
       0,
       2,
       bkThirdBaseman,
       kBallGround,
       kThirdBaseman,
       false,
       {80},
       {kThirdBaseman, kSecondBaseman, kFirstBaseman, 0},
       1,
       "000",
       1,
       "R1:1,R2:1,R3:1"},
      {"bases loaded, one out, third baseman",
       0,
       1,
       "111",
       0,
       0,
       2,
       bkThirdBaseman,
       kBallGround,
       kThirdBaseman,
       false,
       {80},
       {kThirdBaseman, kFirstBaseman, 0, 0},
       1,
       "010",
       1,
       "R1:1,R2:1,R3:1"},
      {"bases loaded, pitcher fields: home first",
       0,
       0,
       "111",
       0,
       0,
       2,
       bkPitcher,
       kBallGround,
       kPitcher,
       false,
       {80},
       {kCatcher, kFirstBaseman, 0, kSecondBaseman},
       1,
       "011",
       1,
       "R1:1,R2:1,R3:1"},
      {"bases loaded, shortstop, close game: home",
       0,
       0,
       "111",
       2,
       2,
       2,
       bkShortstop,
       kBallGround,
       kShortstop,
       false,
       {},
       {kCatcher, 0, 0, kFirstBaseman},
       1,
       "111",
       1,
       "R1:1,R2:1,R3:1"},
      {"bases loaded, second baseman, far behind: double play",
       0,
       1,
       "111",
       0,
       5,
       2,
       bkSecondBaseman,
       kBallGround,
       kSecondBaseman,
       false,
       {1, 90},
       {kShortstop, kFirstBaseman, 0, 0},
       1,
       "001",
       1,
       "R1:1,R2:1,R3:1"},
      {"two outs, shortstop with R1: to second",
       0,
       2,
       "100",
       0,
       0,
       2,
       bkShortstop,
       kBallGround,
       kShortstop,
       false,
       {0},
       {kSecondBaseman, 0, 0, 0},
       1,
       "101",
       1,
       "R1:1"},
      {"two outs, shortstop with R1: to first",
       0,
       2,
       "100",
       0,
       0,
       2,
       bkShortstop,
       kBallGround,
       kShortstop,
       false,
       {1},
       {kFirstBaseman, 0, 0, 0},
       1,
       "011",
       1,
       "R1:1"},
      {"two outs, third baseman with R1 and R2",
       0,
       2,
       "110",
       0,
       0,
       2,
       bkThirdBaseman,
       kBallGround,
       kThirdBaseman,
       false,
       {0},
       {kThirdBaseman, 0, 0, 0},
       1,
       "110",
       1,
       "R1:1,R2:1"},
      {"R1 and R3, second open: third baseman covers",
       0,
       0,
       "101",
       0,
       0,
       2,
       bkShortstop,
       kBallGround,
       kShortstop,
       false,
       {90},
       {kSecondBaseman, kFirstBaseman, 0, kThirdBaseman},
       1,
       "001",
       1,
       "R1:1,R3:1"},
      {"R1 and R3 in the ninth: to first, the third baseman covers third",
       0,
       0,
       "101",
       0,
       0,
       8,
       bkShortstop,
       kBallGround,
       kShortstop,
       false,
       {},
       {kFirstBaseman, 0, 0, kThirdBaseman},
       1,
       "011",
       1,
       "R1:1,R3:stay"},
      {"no R1: to first",
       0,
       0,
       "011",
       0,
       0,
       2,
       bkSecondBaseman,
       kBallGround,
       kSecondBaseman,
       false,
       {},
       {kFirstBaseman, 0, 0, 0},
       1,
       "011",
       1,
       "R2:stay,R3:stay"},
      {"diving first baseman, R1 and R2",
       0,
       0,
       "110",
       0,
       0,
       2,
       bkFirstBaseman,
       kBallGround,
       kFirstBaseman,
       true,
       {90},
       {kShortstop, kFirstBaseman, 0, kThirdBaseman},
       1,
       "001",
       1,
       "R1:1,R2:1"},
      {"sacrifice bunt",
       0,
       0,
       "100",
       0,
       0,
       2,
       bkBunt,
       kBallGround,
       kPitcher,
       false,
       {},
       {kFirstBaseman, 0, 0, kCatcher},
       1,
       "011",
       1,
       "R1:1"},
      {"fly to right, runners on first and second",
       0,
       1,
       "110",
       0,
       0,
       2,
       bkRightField,
       kBallFly,
       kRightFielder,
       false,
       {},
       {0, 0, 0, 0},
       1,
       "111",
       1,
       "R1:1,R2:1"},
      {"outfield single to right, R2",
       0,
       0,
       "010",
       0,
       0,
       2,
       bkRightField,
       kBallGround,
       kRightFielder,
       false,
       {},
       {kThirdBaseman, 0, 0, 0},
       1,
       "111",
       1,
       "R2:1"},
      {"outfield single to right, R1",
       0,
       0,
       "100",
       0,
       0,
       2,
       bkRightField,
       kBallGround,
       kRightFielder,
       false,
       {},
       {kShortstop, 0, 0, 0},
       1,
       "111",
       1,
       "R1:1"},
      {"outfield single to left, R3",
       0,
       0,
       "001",
       0,
       0,
       2,
       bkLeftField,
       kBallGround,
       kLeftFielder,
       false,
       {},
       {kCatcher, 0, 0, 0},
       1,
       "111",
       1,
       "R3:1"},
      {"triple with R1",
       0,
       0,
       "100",
       0,
       0,
       2,
       bkRightCentreTriple,
       kBallFly,
       kRightFielder,
       false,
       {},
       {kCatcher, 0, 0, kShortstop},
       1,
       "111",
       3,
       "R1:3"},
      {"double down the right line, nobody on",
       0,
       0,
       "000",
       0,
       0,
       2,
       bkRightLineGrounder,
       kBallGround,
       kRightFielder,
       false,
       {},
       {kShortstop, 0, 0, kShortstop},
       1,
       "111",
       2,
       "-"},
      {"left-centre double, R2, first empty",
       0,
       0,
       "010",
       0,
       0,
       2,
       bkLeftCentreLeft,
       kBallFly,
       kLeftFielder,
       false,
       {},
       {kCatcher, 0, 0, kSecondBaseman},
       1,
       "111",
       2,
       "R2:2"},
      {"double, runner on third with second empty goes home only",
       0,
       0,
       "001",
       0,
       0,
       2,
       bkLeftCentreCentre,
       kBallFly,
       kCentreFielder,
       false,
       {},
       {kSecondBaseman, 0, 0, kSecondBaseman},
       1,
       "111",
       2,
       "R3:1"},
      {"walk-off defence: tied single with R3",
       1,
       0,
       "001",
       3,
       3,
       8,
       bkLeftField,
       kBallGround,
       kLeftFielder,
       false,
       {},
       {kCatcher, 0, 0, 0},
       1,
       "111",
       1,
       "R3:1"},
      {"walk-off defence: one behind, triple, R1 and R2",
       1,
       1,
       "110",
       4,
       3,
       9,
       bkRightCentreTriple,
       kBallFly,
       kRightFielder,
       false,
       {},
       {kCatcher, 0, 0, kShortstop},
       1,
       "111",
       3,
       "R1:3,R2:3"},
      {"no walk-off defence in a top half",
       0,
       0,
       "001",
       3,
       3,
       8,
       bkLeftField,
       kBallGround,
       kLeftFielder,
       false,
       {},
       {kCatcher, 0, 0, 0},
       1,
       "111",
       1,
       "R3:1"},
      {"strikeout: runners stay",
       0,
       0,
       "110",
       0,
       0,
       2,
       bkStrikeout,
       kBallGround,
       kCatcher,
       false,
       {},
       {0, 0, 0, 0},
       1,
       "111",
       0,
       "R1:stay,R2:stay"},
      {"walk with R1 and R3 before the ninth: the catcher receives it, third stays",
       0,
       0,
       "101",
       0,
       0,
       2,
       bkWalk,
       kBallGround,
       kCatcher,
       false,
       {},
       {0, 0, 0, 0},
       1,
       "111",
       1,
       "R1:1,R3:stay"},
      {"R1 and R3 in the ninth, one out, the batting team ahead: cover third",
       1,
       1,
       "101",
       2,
       2,
       9,
       bkShortstop,
       kBallGround,
       kShortstop,
       false,
       {},
       {kFirstBaseman, 0, 0, kThirdBaseman},
       1,
       "011",
       1,
       "R1:1,R3:stay"},
      {"walk with R1 and R3 in the ninth: third stays",
       0,
       0,
       "101",
       0,
       0,
       8,
       bkWalk,
       kBallGround,
       kCatcher,
       false,
       {},
       {0, 0, 0, 0},
       1,
       "111",
       1,
       "R1:1,R3:stay"},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game for each row, so no plan, flag or leftover draw reaches the next one.
    ScriptedGame s;
    MakePlan(s, c);
    const BaseballGame& g = s.game;
    EXPECT_EQ(g.plan.first, c.plan[0]);
    EXPECT_EQ(g.plan.second, c.plan[1]);
    EXPECT_EQ(g.plan.third, c.plan[2]);
    EXPECT_EQ(g.plan.cover, c.plan[3]);
    EXPECT_EQ(g.goodThrow, c.good != 0);
    std::string flags;
    for (bool f : g.baseFlags) flags += f ? '1' : '0';
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(g.basesToAdvance, c.advance);
    EXPECT_EQ(StartText(g), c.start);
  }
}

// A fly alone plans no throw, even with a runner on third. What brings in the throw is tagUpState,
// whose first entry belongs to the runner on third and whose second to the one on second.
TEST(BaseballPlan, ACaughtFlyWithATagUpRunnerGoesHome) {
  ScriptedGame s;
  MakePlan(s,
           {"", 0, 0, "001", 0, 0, 2, bkCentreField, kBallFly, kCentreFielder, false, {}, {}, 1, "", 1, ""});
  // The plan of a fly without tag-up runners is empty; with the runner on
  // third tagging up the ball goes home.
  EXPECT_EQ(s.game.plan.first, 0);
  // Set up by hand because MakePlan runs the plan itself and has no place for tagUpState, which
  // must be set before the plan is made.
  ScriptedGame t;
  t.game.Start(0, false);
  t.game.opening = false;
  t.game.bases = {false, true, true};
  t.game.SetUpAtBat();
  t.game.ball.kind = bkCentreField;
  t.game.ball.holder = kBallFly;
  t.game.ball.receiver = kCentreFielder;
  t.game.tagUpState = {2, 2};
  t.game.swingStep = 6;
  t.game.MakeFieldingPlan();
  EXPECT_EQ(t.game.plan.first, kCatcher);
  EXPECT_TRUE(t.game.actors[kCentreFielder].onDuty);
  EXPECT_EQ(t.game.actors[kCentreFielder].action, acCatching);
  // Runners who tag up still wait at contact, so the plan must not start them although it already
  // aims the throw home.
  EXPECT_EQ(StartText(t.game), "R2:stay,R3:stay");
  // Plans again on the same game. With the runner on third no longer tagging up and only the one
  // on second set to go, the throw moves from the catcher to the third baseman, so the second plan
  // must replace the first.
  t.game.tagUpState = {0, 3};
  t.game.MakeFieldingPlan();
  EXPECT_EQ(t.game.plan.first, kThirdBaseman);
}

// Checks flags that the Situations table leaves out. That table expects the same throw home for
// this single whether team 1 or team 0 bats, so the plan alone does not show the walk-off defence;
// walkOff does.
TEST(BaseballPlan, WalkOffFlagAndRelay) {
  ScriptedGame s;
  MakePlan(s,
           {"", 1, 0, "001", 3, 3, 8, bkLeftField, kBallGround, kLeftFielder, false, {}, {}, 1, "", 1, ""});
  EXPECT_TRUE(s.game.walkOff);
  ScriptedGame t;
  MakePlan(
      t,
      {"", 0, 0, "111", 0, 0, 2, bkThirdBaseman, kBallGround, kThirdBaseman, false, {80}, {}, 1, "", 1, ""});
  // This is the play from third to second to first that the table expects for the same situation
  // and the same draw of 80.
  EXPECT_TRUE(t.game.relay);
  EXPECT_FALSE(t.game.sprint);
  EXPECT_FALSE(t.game.runCredited);  // runs wait for the end of the triple-play attempt
  EXPECT_EQ(t.game.ball.speed, 26);
}

// With two outs the runner on third goes on contact, but a ground ball to short can bring the
// third out at first. The run is therefore held back while the runner still moves, and both facts
// are checked.
TEST(BaseballPlan, TwoOutRunsCountOnlyWhenTheBatterIsSafe) {
  ScriptedGame s;
  MakePlan(s, {"", 0, 2, "001", 0, 0, 2, bkShortstop, kBallGround, kShortstop, false, {}, {}, 1, "", 1, ""});
  EXPECT_FALSE(s.game.runsMayCount);
  EXPECT_EQ(s.game.actors[kRunnerThird].action, acMoveToPos);
}

// The place where the ball leaves the field decides who covers second: points 0 and 2 bring the
// second baseman, 5 and 6 the shortstop. The runner on first goes four bases, and so does one with
// the base behind him occupied; a runner with that base empty goes three. So first and third
// occupied give "R1:4,R3:3".
TEST(BaseballPlan, HomeRunsByPoint) {
  struct Case {
    int point;
    const char* bases;
    int cover;
    // Bit n stands for fielder n, as in ChaseMaskAndBackUps.
    std::uint16_t mask;
    const char* start;
  } cases[] = {
      {2, "010", kSecondBaseman, (1 << 6) | (1 << 7), "R2:3"},
      {5, "100", kShortstop, (1 << 2) | (1 << 4), "R1:4"},
      {0, "101", kSecondBaseman, (1 << 4) | (1 << 6), "R1:4,R3:3"},
      {6, "111", kShortstop, (1 << 2) | (1 << 4) | (1 << 8), "R1:4,R2:4,R3:4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    ScriptedGame s;
    BaseballGame& game = s.game;
    game.Start(0, false);
    game.opening = false;
    game.bases = {c.bases[0] == '1', c.bases[1] == '1', c.bases[2] == '1'};
    game.SetUpAtBat();
    game.ball.kind = bkHomeRun;
    game.ball.holder = kBallFly;
    game.homeRunPoint = c.point;
    // Set directly because this test does not go through MakePlan, which would derive the verdict.
    game.verdict = bvSafe;
    game.swingStep = 6;
    game.MakeFieldingPlan();
    const BaseballGame& g = s.game;
    EXPECT_EQ(g.plan.first, 0);
    EXPECT_EQ(g.plan.cover, c.cover);
    EXPECT_EQ(g.chaseMask, c.mask);
    EXPECT_EQ(g.basesToAdvance, 4);
    EXPECT_EQ(StartText(g), c.start);
    EXPECT_EQ(g.actors[c.cover].action, acMoveToPos);
    // The cover runs to the bag itself, not to his usual fielding place.
    EXPECT_EQ(g.actors[c.cover].target, DefaultFieldPlaces()[plSecondBase]);
  }
}

// The mask and the back-ups are checked apart because a marked fielder need not end up backing up.
// For the triple with a runner on first the mask holds 1, 5 and 7, but only 7 gets acDummyMove;
// the Situations row for that play gives the catcher and the shortstop work in the plan. The
// fielder who receives the ball is no back-up either.
TEST(BaseballPlan, ChaseMaskAndBackUps) {
  struct Case {
    int kind, holder, receiver;
    const char* bases;
    std::uint16_t mask;
    std::vector<int> backups;
  } cases[] = {
      {bkSecondBaseman, kBallGround, kSecondBaseman, "000", (1 << 7) | (1 << 8), {7, 8}},
      {bkShortstop, kBallGround, kShortstop, "001", (1 << 6) | (1 << 7) | (1 << 1), {1, 6, 7}},
      {bkLeftLineGrounder,
       kBallGround,
       kLeftFielder,
       "000",
       (1 << 4) | (1 << 5) | (1 << 6) | (1 << 7),
       {4, 5, 7}},
      {bkLeftCentreLeft, kBallFly, kLeftFielder, "010", (1 << 5) | (1 << 7) | (1 << 4) | (1 << 1), {4, 5, 7}},
      {bkRightCentreTriple, kBallFly, kRightFielder, "100", (1 << 5) | (1 << 7) | (1 << 1), {7}},
      {bkLeftField, kBallGround, kLeftFielder, "001", (1 << 4) | (1 << 5) | (1 << 7) | (1 << 1), {4, 5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ScriptedGame s;
    MakePlan(s,
             {"", 0, 0, c.bases, 0, 0, 2, c.kind, c.holder, c.receiver, false, {90, 90}, {}, 1, "", 1, ""});
    EXPECT_EQ(s.game.chaseMask, c.mask);
    std::vector<int> backups;
    // Goes through the fielders in rising order, so the expected lists have to be sorted.
    for (int f = 0; f <= kRightFielder; ++f)
      if (s.game.actors[f].action == acDummyMove) backups.push_back(f);
    EXPECT_EQ(backups, c.backups);
  }
}

// The runner on third is there on purpose: with a grounder to short he adds bit 1 to the mask,
// while on these plays the mask has to stay empty in spite of him.
TEST(BaseballPlan, FoulsWalksStrikeoutsAndBuntsHaveNoBackUps) {
  for (int kind : {bkWalk, bkStrikeout, bkBunt}) {
    ScriptedGame s;
    MakePlan(s, {"",
                 0,
                 0,
                 "001",
                 0,
                 0,
                 2,
                 kind,
                 kBallGround,
                 kind == bkBunt ? kPitcher : kCatcher,
                 false,
                 {},
                 {},
                 1,
                 "",
                 1,
                 ""});
    EXPECT_EQ(s.game.chaseMask, 0) << kind;
  }
  // PlanCase has no field for a foul, so this game is set up by hand. Were it fair, the same
  // grounder down the left line would mark fielders 4 to 7, as ChaseMaskAndBackUps expects; the
  // foul alone empties the mask.
  ScriptedGame f;
  f.game.Start(0, false);
  f.game.foul = 3;
  f.game.ball.kind = bkLeftLineGrounder;
  f.game.ball.receiver = kLeftFielder;
  f.game.MakeFieldingPlan();
  EXPECT_EQ(f.game.chaseMask, 0);
  // A foul leaves the advance at 1, even for a ball hit down the line.
  EXPECT_EQ(f.game.basesToAdvance, 1);
}

}  // namespace
}  // namespace pm::baseball
