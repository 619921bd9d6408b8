// The match core: pitch, kick-off set-up, formation shifts, the clock rules
// of the loop and the result texts.
#include <gtest/gtest.h>

#include "SoccerTestSupport.h"
#include "ballgames/soccer/SoccerHubHost.h"

using namespace soccertest;

namespace {

// The numbers follow from the field rectangle. Its middle is ((100 + 763) / 2, (120 + 550) / 2),
// cut to (431, 335), and the goal points lie 4 pixels outside its ends.
TEST(SoccerPitch, GeometryOfTheScene) {
  SoccerPitch p;
  EXPECT_EQ(p.CX, 431);
  EXPECT_EQ(p.CY, 335);
  EXPECT_EQ(p.FieldRt, (PixelRect{100, 120, 763, 550}));
  EXPECT_EQ(p.GoalPoint[0], (PixelPoint{96, 335}));
  EXPECT_EQ(p.GoalPoint[1], (PixelPoint{767, 335}));
  // Columns and the moved outer rows of the formation grid.
  EXPECT_EQ(p.FieldGrid[0][6], (PixelPoint{116, 335}));
  // The first and last columns lie equally far from the centre: 431 - 315 = 116 and 431 + 315 =
  // 746.
  EXPECT_EQ(p.FieldGrid[13][6], (PixelPoint{746, 335}));
  // Rows are 35 pixels apart from 125, so row 6 is at 335. Rows 0 and 12 are drawn in by 35 and
  // row 2 by 10, which leaves rows 0 and 12 both 175 from the middle.
  EXPECT_EQ(p.FieldGrid[6][0].y, 125 + 35);
  EXPECT_EQ(p.FieldGrid[6][2].y, 195 + 10);
  EXPECT_EQ(p.FieldGrid[6][12].y, 545 - 35);
  // Team 1 plays the other way, so its column c is grid column 13 - c, here 13 - 4 = 9. Rows are
  // not mirrored.
  EXPECT_EQ(p.Cell(1, 4, 5), p.FieldGrid[9][5]);
  // The goal mouth narrows towards the pitch; the posts lie above and below.
  EXPECT_TRUE(p.GoalRegion[0].Contains(70, 335 - 42));
  EXPECT_FALSE(p.GoalRegion[0].Contains(95, 335 - 42));
  EXPECT_TRUE(p.GoalRegion[1].Contains(794, 335 + 42));
  EXPECT_FALSE(p.GoalRegion[1].Contains(792, 335 + 42));
  EXPECT_TRUE(p.PostRegion[0][0].Contains(80, 335 - 50));
  EXPECT_TRUE(p.PostRegion[0][1].Contains(80, 335 + 50));
  EXPECT_TRUE(p.PostRegion[1][0].Contains(780, 335 - 50));
  EXPECT_FALSE(p.PostRegion[1][0].Contains(780, 335));
  // The corner box is 160 wide and 100 high, and its outer corner is the lower right corner of the
  // field.
  EXPECT_EQ(p.CornerRt[3], (PixelRect{603, 450, 763, 550}));
  EXPECT_EQ(p.CheerStrip[0].left, p.FieldGrid[9][0].x);
  EXPECT_EQ(p.CheerStrip[1].right, p.FieldGrid[4][12].x);
}

// Checks the set-up for both kicking teams with both values of FirstTeam. Team 1's x values are
// team 0's mirrored about 431, so each pair adds up to 862, as 331 and 531 do. Rows keep their y.
TEST(SoccerKickoff, PositionsPosesAndCellsForEveryKickOff) {
  // Grid x of columns 4, 5, 8, 9 and rows 4, 5, 7, 8 (y).
  struct Case {
    int kicking;
    int firstTeam;           // the constant draw gives FirstTeam
    int p4x, p4y, p5x, p5y;  // the kicking team
    int o4x, o4y, o5x, o5y;  // the other team
    int takerX;
  };
  // FirstTeam moves players 4 and 5 of the kicking team down one row of 35 pixels: 265 to 300 and
  // 370 to 405. The other team stays on 265 and 405 in all four cases.
  const Case cases[] = {
      {0, 0, 331, 265, 331, 370, 586, 265, 586, 405, 416},
      {0, 1, 331, 300, 331, 405, 586, 265, 586, 405, 416},
      {1, 0, 531, 265, 531, 370, 276, 265, 276, 405, 446},
      {1, 1, 531, 300, 531, 405, 276, 265, 276, 405, 446},
  };
  for (const Case& c : cases) {
    Fixture f(c.firstTeam);
    SoccerMatch& m = f.m();
    // The side that conceded kicks off, so the scorer is set to the opponent. The set-up clears
    // ScoringTeam to -1 when it is done.
    m.ScoringTeam = 1 - c.kicking;
    m.SetUpKickoff();
    SCOPED_TRACE("kicking " + std::to_string(c.kicking) + " first " + std::to_string(c.firstTeam));
    ASSERT_EQ(m.FirstTeam, c.firstTeam);
    EXPECT_EQ(m.Possession, (TeamPlayer{c.kicking, 6}));
    EXPECT_EQ(m.LastKicker, (TeamPlayer{c.kicking, 6}));
    EXPECT_EQ(m.DefendingTeam, 1 - c.kicking);
    const auto& k = m.Players[c.kicking];
    const auto& o = m.Players[1 - c.kicking];
    EXPECT_EQ(k[4].X, c.p4x);
    EXPECT_EQ(k[4].Y, c.p4y);
    EXPECT_EQ(k[5].X, c.p5x);
    EXPECT_EQ(k[5].Y, c.p5y);
    EXPECT_EQ(o[4].X, c.o4x);
    EXPECT_EQ(o[4].Y, c.o4y);
    EXPECT_EQ(o[5].X, c.o5x);
    EXPECT_EQ(o[5].Y, c.o5y);
    // The taker stands 15 pixels behind the centre spot on his own side, 416 or 446, and 10 pixels
    // above it.
    EXPECT_EQ(k[6].X, c.takerX);
    EXPECT_EQ(k[6].Y, 325);
    // The other forward stands on his kick-off cell (5, 6), mirrored for team 1.
    EXPECT_EQ(o[6].X, c.kicking == 0 ? 431 + 100 : 431 - 100);
    for (int t = 0; t < 2; ++t) {
      const auto& team = m.Players[t];
      EXPECT_EQ(team[0].X, t == 0 ? 116 : 746);
      EXPECT_EQ(team[2].X, t == 0 ? 186 : 676);
      EXPECT_EQ(team[1].Y, 230);
      EXPECT_EQ(team[3].Y, 440);
      // Kick-off cells keep the defence cells of the table.
      const int kick[7][2] = {{0, 6}, {1, 4}, {1, 6}, {1, 8}, {3, 5}, {3, 7}, {4, 6}};
      const int roles[7] = {0, 2, 1, 2, 3, 3, 4};
      // The table cells are in each team's own orientation, so both teams share one table although
      // their x positions are mirrored.
      for (int p = 0; p < 7; ++p) {
        EXPECT_EQ(team[p].KickoffCol, kick[p][0]);
        EXPECT_EQ(team[p].KickoffRow, kick[p][1]);
        EXPECT_EQ(team[p].Role, roles[p]);
        EXPECT_EQ(team[p].Speed, 3);
        EXPECT_EQ(team[p].MarkedBy, -1);
      }
      // Keepers face the ball: team 1's looks left.
      EXPECT_EQ(team[0].Pose, t == 0 ? 0 : 2);
    }
    EXPECT_EQ(m.KeeperLineX[0], 116);
    EXPECT_EQ(m.KeeperLineX[1], 746);
    EXPECT_EQ(m.BallX, 431);
    EXPECT_EQ(m.BallY, 335);
    EXPECT_EQ(m.KickoffPending, 1);
    EXPECT_EQ(m.ShotTicks, -1);
    EXPECT_EQ(m.ScoringTeam, -1);
  }
}

// The draws of ShiftFormation(team, -1) up to the attack cells: six box
// draws, the keeper's attack column (1: stays 0).
std::deque<int> BoxesAndKeeper(std::initializer_list<int> boxes) {
  std::deque<int> q(boxes);
  q.push_back(1);
  return q;
}

void Append(std::deque<int>& q, std::initializer_list<int> values) { q.insert(q.end(), values); }

// The shift has to return before its first draw. The count is compared as well as the cells, since
// a wasted draw would move the draws that come after it.
TEST(SoccerFormation, NothingChangesWhileATrapIsSprungOrAShotTravels) {
  for (int which = 0; which < 2; ++which) {
    Fixture f(1);
    SoccerMatch& m = f.InPlay();
    auto before = m.Players[0];
    auto weights = m.FormationWeight;
    if (which == 0)
      m.TrapSprung[0] = 1;
    else
      m.ShotTicks = 0;
    int draws = f.draws.count;
    m.ShiftFormation(0, -1);
    EXPECT_EQ(f.draws.count, draws);
    for (int p = 0; p < 7; ++p) {
      EXPECT_EQ(m.Players[0][p].AttackCol, before[p].AttackCol);
      EXPECT_EQ(m.Players[0][p].DefenceRow, before[p].DefenceRow);
    }
    EXPECT_EQ(m.FormationWeight, weights);
  }
}

// Scripts one collision. Each pair is a row draw and then a column draw, both counted from the
// first cell of the player's box. Player 4's box begins at (2, 3), so {1, 0} gives (2, 4), which
// player 1 holds, and the second pair {0, 0} gives (2, 3).
TEST(SoccerFormation, ACellOfALowerIndexIsDrawnAgain) {
  Fixture f(0);
  SoccerMatch& m = f.InPlay();
  std::deque<int> q = BoxesAndKeeper({0, 0, 0, 0, 0, 0});
  Append(q, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // attack cells
  Append(q, {0, 1});                                // defence player 1: row 4, column 2
  Append(q, {0, 0, 0, 0});                          // players 2 and 3
  Append(q, {1, 0});                                // player 4: (2, 4), player 1's cell
  Append(q, {0, 0});                                // drawn again: (2, 3)
  f.draws.queue = q;
  m.ShiftFormation(0, -1);
  EXPECT_EQ(m.Players[0][1].DefenceCol, 2);
  EXPECT_EQ(m.Players[0][1].DefenceRow, 4);
  EXPECT_EQ(m.Players[0][4].DefenceCol, 2);
  EXPECT_EQ(m.Players[0][4].DefenceRow, 3);
  EXPECT_EQ(m.Players[0][6].DefenceCol, 2);
  EXPECT_EQ(m.Players[0][6].DefenceRow, 5);
  EXPECT_TRUE(f.draws.queue.empty());
}

// In the attack, player 6 is drawn before player 5 and compared with the cell player 5 still holds
// from earlier. His box has columns 9 to 12 and rows 4 to 8, so {0, 0} is (9, 4) and a row draw of
// 4 gives (9, 8).
TEST(SoccerFormation, OnlyLowerIndexesAreLookedAt) {
  Fixture f(0);
  SoccerMatch& m = f.InPlay();
  // Player 5 still holds (9, 4) from the last shift.
  m.Players[0][5].AttackCol = 9;
  m.Players[0][5].AttackRow = 4;
  std::deque<int> q = BoxesAndKeeper({0, 1, 0, 0, 0, 0});  // player 6's second box (9, 4, 12, 8)
  Append(q, {0, 0, 0, 0, 0, 0, 0, 0});                     // players 1-4
  Append(q, {0, 0});                                       // player 6: (9, 4) collides with player 5
  Append(q, {4, 0});                                       // drawn again: (9, 8)
  Append(q, {0, 1});                                       // player 5: (9, 8), not tested against 6
  f.draws.queue = q;
  m.ShiftFormation(0, -1);
  EXPECT_EQ(m.Players[0][6].AttackCol, 9);
  EXPECT_EQ(m.Players[0][6].AttackRow, 8);
  // Player 5 then lands on the same cell as player 6 and keeps it, because the test looks at lower
  // indexes and not at players already drawn. Testing both ways would draw again here and use up
  // more draws.
  EXPECT_EQ(m.Players[0][5].AttackCol, 9);
  EXPECT_EQ(m.Players[0][5].AttackRow, 8);
}

// Before comparing with team 0, team 1's column is turned round: 13 - 9 = 4, so (9, 2) meets team
// 0's (4, 2). The new column 8 becomes 5 and is free.
TEST(SoccerFormation, TeamOneAvoidsTeamZerosMirroredCells) {
  Fixture f(0);
  SoccerMatch& m = f.InPlay();
  m.Players[0][1].AttackCol = 4;
  m.Players[0][1].AttackRow = 2;
  std::deque<int> q = BoxesAndKeeper({0, 0, 0, 0, 0, 0});
  Append(q, {0, 0, 0, 0, 0, 0});  // players 1-3 of team 1: (4, 2), (4, 5), (4, 8)
  Append(q, {0, 1});              // player 4: (9, 2), mirrored (4, 2) = team 0's player 1
  Append(q, {0, 0});              // drawn again: (8, 2)
  f.draws.queue = q;
  m.ShiftFormation(1, -1);
  // The same cell in team 0's orientation is no collision.
  EXPECT_EQ(m.Players[1][1].AttackCol, 4);
  EXPECT_EQ(m.Players[1][1].AttackRow, 2);
  EXPECT_EQ(m.Players[1][4].AttackCol, 8);
  EXPECT_EQ(m.Players[1][4].AttackRow, 2);
}

// Mode 3 sets the defence position of the six outfield players to 1 and mode 2 sets it to 0. The
// keeper's own value follows possession and a draw, so it is 1 in both.
TEST(SoccerFormation, DefencePositionsByModeAndPairSevenByTheBallsHalf) {
  for (int mode : {2, 3}) {
    Fixture f(1);
    SoccerMatch& m = f.InPlay();
    m.Possession = {0, 4};
    m.ShiftFormation(0, mode);
    EXPECT_EQ(m.RndDefensePos[0][0], 1);  // in possession and draw 4 > 0
    for (int p = 1; p < 7; ++p) EXPECT_EQ(m.RndDefensePos[0][p], mode == 3 ? 1 : 0) << mode << " " << p;
    EXPECT_EQ(m.KeeperDelay[0], 2);
    EXPECT_EQ(m.FormationWeight[1][0], 2);
    EXPECT_EQ(m.FormationWeight[2][0], 1);
  }
  // The values lie on both sides of the middle line. At 335 itself the ball already counts as in
  // the lower half, so 334 gives weight 3 and 335 gives 1.
  for (int y : {200, 334, 335, 500}) {
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    m.BallY = y;
    m.ShiftFormation(1, -1);
    EXPECT_EQ(m.FormationWeight[7][1], y < 335 ? 3 : 1) << y;
    EXPECT_EQ(m.RndDefensePos[1][0], 0);  // not in possession
  }
}

// The clock of the play step on hand-set states.
TEST(SoccerClock, EndOfTimeTable) {
  struct Case {
    const char* name;
    int draw;
    int seconds, periodEnd, added, extra, goals0, goals1, holder, ballX;
    int wantAdded, wantPeriodEnd, wantExtra, wantDecided;
  };
  // In the first rows added is still 0, so passing the end draws the added minutes and decides
  // nothing, even with a leader on the ball. Later rows have their added time behind them: a level
  // score gives ExtraPeriod 2, and a leader wins once he holds the ball in the other half. Team 0
  // attacks to the right, so x 600 serves it and x 300 serves team 1.
  const Case cases[] = {
      {"added time drawn: 3", 0, 5402, 5400, 0, 0, 1, 0, 0, 600, 3, 5580, 0, -1},
      {"added time drawn: 5, nothing else", 2, 5402, 5400, 0, 0, 1, 0, 0, 600, 5, 5700, 0, -1},
      {"added time drawn: 6", 9, 5402, 5400, 0, 0, 0, 0, 0, 600, 6, 5760, 0, -1},
      {"before the end nothing", 0, 5398, 5400, 0, 0, 1, 0, 0, 600, 0, 5400, 0, -1},
      {"level after added time: sudden death", 0, 5702, 5700, 5, 0, 1, 1, 0, 600, 5, 5700, 2, -1},
      {"level after an extension: sudden death", 0, 6302, 6300, 15, 1, 2, 2, 0, 600, 15, 6300, 2, -1},
      {"leader in own half", 0, 5702, 5700, 5, 0, 2, 1, 0, 300, 5, 5700, 0, -1},
      {"leader without the ball", 0, 5702, 5700, 5, 0, 2, 1, 1, 600, 5, 5700, 0, -1},
      {"team 0 leads in the other half", 0, 5702, 5700, 5, 0, 2, 1, 0, 600, 5, 5700, 0, 0},
      {"team 1 leads in the other half", 0, 5702, 5700, 5, 0, 0, 1, 1, 300, 5, 5700, 0, 1},
      {"team 1 leads in its own half", 0, 5702, 5700, 5, 0, 0, 1, 1, 600, 5, 5700, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.draw);
    SoccerMatch& m = f.InPlay();
    m.GameSeconds = c.seconds;
    m.PeriodEnd = c.periodEnd;
    m.AddedMinutes = c.added;
    m.ExtraPeriod = c.extra;
    m.TeamStats[0][0] = c.goals0;
    m.TeamStats[1][0] = c.goals1;
    m.Possession = {c.holder, 6};
    m.BallX = c.ballX;
    m.Step();
    EXPECT_EQ(m.AddedMinutes, c.wantAdded);
    EXPECT_EQ(m.PeriodEnd, c.wantPeriodEnd);
    EXPECT_EQ(m.ExtraPeriod, c.wantExtra);
    EXPECT_EQ(m.Decided, c.wantDecided);
    // The final whistle is asked for in the same step that decides the match, and not in the
    // others.
    EXPECT_EQ(m.EndWhistle, c.wantDecided >= 0 ? 1 : 0);
    EXPECT_EQ(f.host.Count("WHISTLE3"), c.wantDecided >= 0 ? 1 : 0);
  }
}

// After-goal state at the end of a goal's replay.
SoccerMatch& AfterGoalReplay(Fixture& f, int scoring, int goals0, int goals1, int seconds, int added) {
  SoccerMatch& m = f.InPlay();
  m.TeamStats[0][0] = goals0;
  m.TeamStats[1][0] = goals1;
  m.ScoringTeam = scoring;
  m.GameSeconds = m.GoalClock = seconds;
  m.AddedMinutes = added;
  // With 4 added minutes the period ends at 5640, so the goals at 5650 below fall after it.
  m.PeriodEnd = 5400 + 60 * added;
  m.ReplayPlaying = 1;
  m.AfterGoalTicks = -1;
  return m;
}

// Team 1 scores but is still behind, 2 to 3. The clock is 250 seconds past 5400, which is 4 full
// minutes, and 4 + 11 gives 15 added minutes and an end at 6300. The clock itself does not jump.
TEST(SoccerClock, AGoalOfATeamStillBehindExtendsTheAddedTime) {
  Fixture f(0);
  SoccerMatch& m = AfterGoalReplay(f, 1, 3, 2, 5650, 4);
  m.Step();  // the host has no replay: it ends at once
  EXPECT_EQ(m.AddedMinutes, (5650 - 5400) / 60 + 11);
  EXPECT_EQ(m.PeriodEnd, 5400 + 60 * 15);
  EXPECT_EQ(m.ExtraPeriod, 1);
  EXPECT_EQ(m.ReplayPlaying, 0);
  EXPECT_EQ(m.AfterGoalTicks, -1);  // the kick-off set-up ran
  EXPECT_EQ(m.Possession.team, 0);  // the conceding team kicks off
  EXPECT_EQ(m.GameSeconds, 5650);
  EXPECT_EQ(m.StartTick, 20);

  // An equaliser does not extend it.
  Fixture g(0);
  SoccerMatch& n = AfterGoalReplay(g, 1, 3, 3, 5650, 4);
  n.Step();
  EXPECT_EQ(n.AddedMinutes, 4);
  EXPECT_EQ(n.ExtraPeriod, 0);
}

// At 5650 the added time is over, and the goal breaks a 1 to 1 score, so the first step already
// decides the match. The celebration and the replay still run before the match ends.
TEST(SoccerClock, AGoldenGoalDecidesAndTheMatchEndsAfterItsReplay) {
  Fixture f(0);
  SoccerMatch& m = f.InPlay();
  f.host.ClearManualPlay();
  f.host.SetOptionIndex(1);
  m.TeamStats[0][0] = 2;
  m.TeamStats[1][0] = 1;
  m.ScoringTeam = 0;
  m.Scorer = 6;
  m.GameSeconds = 5650;
  m.AddedMinutes = 4;
  m.PeriodEnd = 5640;
  m.AfterGoalTicks = 0;
  m.Step();
  EXPECT_EQ(m.Decided, 0);
  // With the step above these make 60 celebration steps. The winner is named and the replay begins
  // on the last of them, but the match is not over until the replay is.
  for (int i = 0; i < 59; ++i) m.Step();
  EXPECT_EQ(m.Winner, 0);
  EXPECT_EQ(m.ReplayPlaying, 1);
  EXPECT_FALSE(m.Ended());
  m.Step();  // the replay ends
  ASSERT_TRUE(m.Ended());
  // With the same option and manual play cleared, a win of team 0 gives 0x2908 and a win of team
  // 1, in the whistle test below, gives 0x1908.
  EXPECT_EQ(f.host.code, 0x2908);
  EXPECT_EQ(f.host.reports, 1);
}

// Option 2 starts at 5400 seconds with one added minute and ExtraPeriod already 2, so the first
// goal decides even though only 20 seconds have been played.
TEST(SoccerClock, SuddenDeathOptionEndsWithTheFirstGoal) {
  Fixture f(0);
  SoccerMatch& m = f.m();
  m.StartMatch(2);
  EXPECT_EQ(m.GameSeconds, 5400);
  EXPECT_EQ(m.AddedMinutes, 1);
  EXPECT_EQ(m.ExtraPeriod, 2);
  // Puts the match into open play by hand instead of running through the opening and the kick-off.
  m.Opening = 0;
  m.Tick = 100;
  m.KickoffPending = 0;
  m.GameSeconds = 5420;
  m.TeamStats[1][0] = 1;
  m.ScoringTeam = 1;
  m.AfterGoalTicks = 0;
  m.Step();
  EXPECT_EQ(m.Decided, 1);
}

// With the match decided, the winner is not named while the whistle still sounds. The first step
// after it names him and starts the celebration at tick 0.
TEST(SoccerClock, FinalWhistleThenSixtyCelebrationTicksThenTheReport) {
  Fixture f(0);
  SoccerMatch& m = f.InPlay();
  f.host.ClearManualPlay();
  f.host.SetOptionIndex(1);
  m.TeamStats[1][0] = 2;
  m.Decided = 1;
  m.EndWhistle = 1;
  f.host.playing = true;  // the whistle still sounds
  m.Step();
  EXPECT_EQ(m.Winner, -1);
  EXPECT_EQ(m.EndWhistle, 1);
  f.host.playing = false;
  m.Step();
  EXPECT_EQ(m.Winner, 1);
  EXPECT_EQ(m.ScoringTeam, 1);
  EXPECT_EQ(m.AfterGoalTicks, 0);
  // These steps bring the count to 59 without a report. The next one ends the match and reports
  // once.
  for (int i = 0; i < 59; ++i) m.Step();
  EXPECT_EQ(f.host.reports, 0);
  EXPECT_EQ(m.AfterGoalTicks, 59);
  m.Step();
  ASSERT_TRUE(m.Ended());
  EXPECT_EQ(m.ReplayPlaying, 0);  // no replay after the final whistle
  EXPECT_EQ(f.host.reports, 1);
  EXPECT_EQ(f.host.code, 0x1908);
  EXPECT_EQ(f.host.digits.size(), 128u);
  // Character 72 begins field 9, as fields are eight characters wide.
  EXPECT_EQ(f.host.digits.substr(72, 8), "00000002");  // goals conceded
}

// With sounds on, a whistle that could not be started keeps the opening going and is asked for
// again, so one step is enough once it succeeds. With sounds off the opening ends although the
// host refuses. The limit of 200 steps is needed because the first case would never end.
TEST(SoccerClock, TheOpeningWaitsForAStartedWhistleOnlyWithSoundsOn) {
  for (int soundOn : {1, 0}) {
    Fixture f(0);
    SoccerMatch& m = f.m();
    m.SoundOn = soundOn;
    m.StartMatch(1);
    f.host.whistleFails = true;
    for (int i = 0; i < 200 && m.Opening; ++i) m.Step();
    EXPECT_EQ(m.Opening, soundOn ? 1 : 0) << soundOn;
    f.host.whistleFails = false;
    if (soundOn) m.Step();
    EXPECT_EQ(m.Opening, 0);
    EXPECT_EQ(m.Tick, 5);
    EXPECT_EQ(m.StartTick, 20);
  }
  // Without a device the plain host counts the whistle as started.
  ScriptedDraws draws;
  // No host is passed, so the match falls back to the plain one, whose whistle never holds the
  // opening back.
  SoccerMatch plain([&](int n) { return draws(n); });
  plain.StartMatch(0);
  for (int i = 0; i < 41 && plain.Opening; ++i) plain.Step();
  EXPECT_EQ(plain.Opening, 0);
}

// The counts are 1 to 13 for team 0 and 20 to 32 for team 1, so each number in the digits shows
// which count it came from. Fields 2 and 3, for example, hold 7 and 11, the counts at indexes 6
// and 10.
TEST(SoccerResult, DigitsInTheirFieldOrder) {
  Fixture f(0);
  SoccerMatch& m = f.m();
  for (int i = 0; i < 13; ++i) {
    m.TeamStats[0][i] = i + 1;
    m.TeamStats[1][i] = 20 + i;
  }
  auto field = [](const std::string& s, int n) {
    return std::stoi(s.substr(static_cast<std::size_t>(n) * 8, 8));
  };
  std::string d = m.BuildSoccerDigits(0);
  ASSERT_EQ(d.size(), 128u);
  // Fields 8 and 9 come from the opponent: the sum of his counts 2 and 5, here 22 + 25, and his
  // goals, 20. Field 12 is 10000000 plus the team's own goals.
  const int want0[16] = {1, 2, 7, 11, 4, 12, 5, 13, 22 + 25, 20, 3, 6, 10000001, 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(field(d, i), want0[i]) << i;
  std::string e = m.BuildSoccerDigits(1);
  const int want1[16] = {20, 21, 26, 30, 23, 31, 24, 32, 3 + 6, 1, 22, 25, 10000020, 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(field(e, i), want1[i]) << i;
}

// Going from black to white, each channel equals the whole-number weight w itself. The expected
// 102, 128, 179 and 154 are the weight times 256, rounded; times 255, the last would be 153.
TEST(SoccerResult, BlendColorWeights) {
  struct Case {
    double weight;
    std::uint32_t grey;
  };
  for (Case c : {Case{0.4, 0x666666}, Case{0.5, 0x808080}, Case{0.7, 0xB3B3B3}, Case{0.6, 0x9A9A9A}})
    EXPECT_EQ(BlendColor(0x000000, 0xFFFFFF, c.weight), c.grey) << c.weight;
  // Blue towards lime by 0.4: each channel (w x towards + (255 - w) x base) div 255.
  EXPECT_EQ(BlendColor(0x0000FF, 0x00FF00, 0.4), 0x006699u);
  // Here w is 128: red is 127 x 192 / 255, cut to 95 (5F), and green adds 128 x 255 before the
  // division, giving 223 (DF).
  EXPECT_EQ(BlendColor(0xC0C0C0, 0x00FF00, 0.5), 0x5FDF5Fu);
}

}  // namespace

namespace {

// The hub host on the game sounds: the ways the sounds are asked for, and a
// match that starts and ends without a sound device.
TEST(SoccerHubHost, SoundsThroughTheGameSounds) {
  pm::games::GameHubState hub;
  pm::games::RecordingSoundOutput out;
  pm::games::GameSounds sounds(out, false, false);
  SoccerHubHost host(hub, &sounds);
  EXPECT_TRUE(host.PlaySound("WHISTLE"));
  EXPECT_TRUE(host.PlaySound("KICK"));
  EXPECT_TRUE(host.PlaySound("KANSEI"));
  ASSERT_EQ(out.requests.size(), 3u);
  EXPECT_EQ(out.requests[0].way, pm::games::SoundWay::IfFree);
  EXPECT_EQ(out.requests[1].way, pm::games::SoundWay::Cut);
  EXPECT_EQ(out.requests[2].way, pm::games::SoundWay::IfFree);
  EXPECT_FALSE(host.SoundPlaying());

  // Without a device: the opening whistle counts as started, the final
  // whistle's wait sees nothing playing.
  pm::games::SilentSoundOutput silent;
  pm::games::GameSounds quiet(silent, false, false);
  SoccerHubHost plain(hub, &quiet);
  ScriptedDraws draws;
  SoccerMatch m([&](int n) { return draws(n); }, &plain);
  m.StartMatch(1);
  for (int i = 0; i < 41 && m.Opening; ++i) m.Step();
  EXPECT_EQ(m.Opening, 0);
  m.Decided = 0;
  m.EndWhistle = 1;
  m.Step();
  EXPECT_EQ(m.Winner, 0);
}

}  // namespace
