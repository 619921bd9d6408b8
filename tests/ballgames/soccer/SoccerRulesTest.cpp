// The ball and the rules on hand-built states: kicks, posts and goals, the
// goal list, offside, fouls, free kicks and penalty kicks.
#include <gtest/gtest.h>

#include "SoccerTestSupport.h"
#include "ballgames/soccer/SoccerPenalty.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"

using namespace soccertest;

namespace {

// One kick on a hand-set ball. The test builds a fresh match for each row, so no row depends on
// another; want is the ball speed after the kick, or -1 when KickBall must return false.
struct KickCase {
  const char* name;
  int kind, power;
  PixelPoint from, target;
  int speed;       // ball speed before; 0 still
  double degrees;  // ball direction before
  // cross puts a target into CrossTarget before the kick, which lifts the angle refusal; corner
  // sets BallInCorner, which makes the 100 pixel shot one faster, 18 instead of 17.
  bool cross, corner;
  int want;  // -1 refused
};

// The fixture answers 0 to every draw, so each speed is an exact number. A kick from a moving ball
// is refused when its direction is too close to the ball's own: a pass 40 degrees off fails and
// one 60 degrees off goes through, while for a shot 15 fails and 25 passes.
TEST(SoccerKick, SpeedOfTheKickAndItsRefusal) {
  const KickCase cases[] = {
      // Distances 0 to 600, a lofted pass (+4).
      {"0", 2, 1, {200, 300}, {200, 300}, 0, 0, false, false, 5},
      {"10", 2, 1, {200, 300}, {210, 300}, 0, 0, false, false, 5},
      {"50", 2, 1, {200, 300}, {250, 300}, 0, 0, false, false, 10},
      {"100", 2, 1, {200, 300}, {300, 300}, 0, 0, false, false, 16},
      {"165", 2, 1, {200, 300}, {365, 300}, 0, 0, false, false, 23},
      {"199", 2, 1, {200, 300}, {399, 300}, 0, 0, false, false, 24},
      {"200", 2, 1, {200, 300}, {400, 300}, 0, 0, false, false, 27},
      {"449", 2, 1, {100, 300}, {549, 300}, 0, 0, false, false, 43},
      {"450", 2, 1, {100, 300}, {550, 300}, 0, 0, false, false, 45},
      {"600", 2, 1, {100, 300}, {700, 300}, 0, 0, false, false, 55},
      // Straight up, nearly vertical (11 degrees off), and 16 degrees off.
      {"up", 2, 1, {400, 400}, {400, 300}, 0, 0, false, false, 15},
      {"nearly up", 2, 1, {400, 400}, {420, 300}, 0, 0, false, false, 15},
      {"16 degrees off", 2, 1, {400, 400}, {429, 300}, 0, 0, false, false, 16},
      {"down", 2, 1, {400, 300}, {400, 400}, 0, 0, false, false, 15},
      // Every kind at 100 pixels.
      {"pass without power", 2, 0, {200, 300}, {300, 300}, 0, 0, false, false, 14},
      {"cross", 3, 1, {200, 300}, {300, 300}, 0, 0, false, false, 16},
      {"kick to point", 7, 0, {200, 300}, {300, 300}, 0, 0, false, false, 16},
      {"shot", 4, 0, {200, 300}, {300, 300}, 0, 0, false, false, 17},
      {"shot from a corner", 4, 0, {200, 300}, {300, 300}, 0, 0, false, true, 18},
      {"power shot", 4, 1, {200, 300}, {300, 300}, 0, 0, false, false, 15},
      {"shot from 300", 4, 0, {100, 300}, {400, 300}, 0, 0, false, false, 30},
      {"power shot from 300", 4, 1, {100, 300}, {400, 300}, 0, 0, false, false, 33},
      // Refusals on a moving ball.
      {"pass 40 degrees off", 2, 1, {200, 300}, {284, 230}, 10, 0, false, false, -1},
      {"pass 60 degrees off", 2, 1, {200, 300}, {250, 213}, 10, 0, false, false, 16},
      {"shot 15 degrees off", 4, 0, {200, 300}, {300, 273}, 10, 0, false, false, -1},
      {"shot 25 degrees off", 4, 0, {200, 300}, {300, 253}, 10, 0, false, false, 18},
      {"shot across pi", 4, 0, {300, 300}, {200, 318}, 10, 175, false, false, -1},
      {"pass across pi", 2, 1, {300, 300}, {200, 365}, 10, 175, false, false, -1},
      {"a pending cross is never refused", 2, 1, {200, 300}, {300, 300}, 10, 0, true, false, 16},
      {"a still ball is never refused", 2, 1, {200, 300}, {300, 300}, 0, 0, false, false, 16},
  };
  for (const KickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    // The ball lies exactly at the kicker's point, so distance and direction are the same whether
    // measured from the ball or from the player.
    m.BallX = c.from.x, m.BallY = c.from.y;
    m.BallSpeed = c.speed;
    m.BallAngle = NormalizeAngle(Radians(c.degrees));
    if (c.cross) m.CrossTarget = {0, 6};
    m.BallInCorner = c.corner ? 1 : 0;
    bool ok = m.KickBall(c.kind, c.power, c.target, c.from);
    if (c.want < 0) {
      EXPECT_FALSE(ok);
      // A refused kick still changes the ball: it rolled at 10 before and is left at 4.
      EXPECT_EQ(m.BallSpeed, 4);
    } else {
      EXPECT_TRUE(ok);
      EXPECT_EQ(m.BallSpeed, c.want);
      // KickSpeed keeps the starting speed of the kick beside BallSpeed, and right after the kick
      // both must agree.
      EXPECT_EQ(m.KickSpeed, c.want);
      EXPECT_NEAR(m.BallAngle, DirectionTo(c.from, c.target), 1e-9);
    }
  }
}

// The speed before the bounce has no influence: 1 rises to 2 just as 100 drops to 2. The direction
// is mirrored left to right, 180 - 170 = 10 degrees. The bounce also ends the running shot and the
// pass in progress, and it is counted for team 1, which attacks the left goal, without counting as
// a goal.
TEST(SoccerGoal, APostBounceLeavesSpeedTwo) {
  for (int speed : {1, 2, 10, 19, 20, 44, 60, 100}) {
    Fixture f(9);
    SoccerMatch& m = f.InPlay();
    m.BallX = 80, m.BallY = m.P.CY - 50;  // over the upper post of the left goal
    m.BallSpeed = speed;
    m.BallAngle = Radians(170);
    m.ShotTicks = 3;
    m.Players[0][4].State = acPass;
    m.GoalChecks();
    EXPECT_EQ(m.BallSpeed, 2) << speed;
    EXPECT_NEAR(m.BallAngle, Radians(10), 1e-9);
    EXPECT_EQ(m.ShotTicks, -1);
    EXPECT_EQ(m.Players[0][4].State, acNone);
    EXPECT_EQ(m.TeamStats[1][8], 1);
    EXPECT_EQ(m.PostMark[0], 11);
    EXPECT_EQ(m.TeamStats[1][0], 0);
  }
}

// The same ball in the middle of the left goal mouth is tried twice, and only PowerShotFlying
// differs. With the flag the ball hits the frame, with its mark and sound, and no goal is counted;
// without it team 1 scores.
TEST(SoccerGoal, APowerShotInTheGoalMouthHitsTheFrame) {
  for (int flying : {1, 0}) {
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    m.Possession = {1, 6};
    m.BallX = 80, m.BallY = m.P.CY;
    m.BallSpeed = 20;
    m.BallAngle = kPi;
    m.PowerShotFlying = flying;
    m.GoalChecks();
    EXPECT_EQ(m.TeamStats[1][0], flying ? 0 : 1);
    // AfterGoalTicks is -1 while idle and 0 once a goal has started the count, so a frame hit must
    // leave it at -1.
    EXPECT_EQ(m.AfterGoalTicks, flying ? -1 : 0);
    if (flying) {
      EXPECT_EQ(m.BallInGoal, 1);
      EXPECT_EQ(m.PostMark[0], 11);
      EXPECT_EQ(f.host.Count("GOALPOST"), 1);
    }
  }
}

// An entry is built from the scoring team's circle, an f or a space for a free kick, the minutes
// and seconds, and a letter for the kind. 48 * 60 + 12 seconds give 48:12, and 6100 seconds give
// 101:40, so minutes may take three digits. When the other team played the ball last, the parry
// gets K and the plain shot gets X, and none of the three kind counters grows.
TEST(SoccerGoal, GoalListEntries) {
  struct Case {
    int scoring;     // the team that scores
    int possession;  // the team that played the ball last
    int kind;
    int freeKick;
    int seconds;
    const char* entry;
    int statIndex;  // the kind counter that grows, -1 none
  };
  const Case cases[] = {
      {0, 0, gkPowerShot, 1, 48 * 60 + 12, "●f48:12L", 10},
      {1, 1, gkHeader, 0, 5 * 60, "○ 05:00H", 11},
      {1, 1, gkHeader2, 0, 61, "○ 01:01H", 11},
      {0, 0, gkPenalty, 0, 90 * 60, "● 90:00P", 12},
      {0, 1, gkParry, 0, 2700, "● 45:00K", -1},
      {0, 1, gkShot, 0, 3000, "● 50:00X", -1},
      {1, 1, gkShot, 1, 3001, "○f50:01", -1},
      {1, 1, gkNone, 0, 6100, "○ 101:40", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    m.Possession = {c.possession, 6};
    m.GoalKind = c.kind;
    m.FreeKickTaken = c.freeKick;
    m.GameSeconds = c.seconds;
    // The ball must enter the goal of the team that concedes: for scoring team 0 that is goal 1 on
    // the right, for team 1 goal 0 on the left.
    int g = 1 - c.scoring;
    m.BallX = g == 0 ? 80 : m.P.W - 80;
    m.BallY = m.P.CY;
    m.GoalChecks();
    ASSERT_EQ(m.GoalList.size(), 1u);
    EXPECT_EQ(m.GoalList[0], c.entry);
    EXPECT_EQ(m.ScoringTeam, c.scoring);
    EXPECT_EQ(m.TeamStats[c.scoring][0], 1);
    // All three kind counters are checked, so a goal booked under a second kind as well would fail
    // here.
    for (int i : {10, 11, 12}) EXPECT_EQ(m.TeamStats[c.scoring][i], i == c.statIndex ? 1 : 0) << i;
    EXPECT_EQ(m.GoalListRects[0].left, m.P.CX + 116);
    EXPECT_EQ(m.GoalListRects[0].top, 15);
  }
}

// Places both teams for offside: team 0 attacks to the right.
void Place(SoccerMatch& m, int team, std::array<int, 7> xs) {
  // Only X changes; Y keeps its value from the kick-off set-up. Stored goal distances are not
  // touched, so a caller must recompute them before it refreshes the rankings.
  for (int k = 0; k < 7; ++k) m.Players[team][k].X = xs[static_cast<std::size_t>(k)];
}

// Lists the marked players as digits in rising order, so "5" means player 5 alone and an empty
// string means that nobody is marked.
std::string Marked(const SoccerMatch& m, int team) {
  std::string s;
  for (int k = 0; k < 7; ++k)
    if (m.Players[team][k].Offside) s += std::to_string(k);
  return s;
}

// The line is the last defender or the kicker, whichever is nearer to the attacked goal, and a
// player must be more than 6 pixels past it. With the defender at 550, x 556 is still onside and
// 557 is marked. With the kicker at 570, 576 is onside and 577 is marked. For team 1 the signs
// turn round: from a kicker at 300, 294 is onside and 293 is marked.
TEST(SoccerOffside, MarksByTheLastDefenderOrTheKicker) {
  struct Case {
    const char* name;
    int team, kicker;
    std::array<int, 7> own, other;
    const char* marked;
  };
  // The other team's last defender: the outfield player farthest from the
  // goal he attacks; the goalkeeper, deeper still, never counts.
  const Case cases[] = {
      {"team 0, kicker behind the last defender",
       0,
       4,
       {116, 300, 300, 300, 400, 560, 507},
       {740, 550, 540, 530, 450, 420, 400},
       "5"},
      {"exactly 6 beyond is not offside",
       0,
       4,
       {116, 300, 300, 300, 400, 556, 557},
       {740, 550, 540, 530, 450, 420, 400},
       "6"},
      {"kicker beyond the last defender",
       0,
       6,
       {116, 300, 300, 300, 577, 576, 570},
       {740, 550, 540, 530, 450, 420, 400},
       "4"},
      {"team 1 mirrored",
       1,
       4,
       {746, 600, 600, 600, 450, 310, 315},
       {116, 320, 330, 340, 400, 420, 450},
       "5"},
      {"team 1, kicker beyond",
       1,
       6,
       {746, 600, 600, 600, 293, 294, 300},
       {116, 320, 330, 340, 400, 420, 450},
       "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    Place(m, c.team, c.own);
    Place(m, 1 - c.team, c.other);
    m.Possession = {c.team, c.kicker};
    // Place has moved the players by hand, so each one's distance to the goal he attacks is
    // computed anew. This has to come before RefreshRankings and MarkOffside, or they would meet
    // distances from the kick-off places.
    for (auto& team : m.Players)
      for (auto& p : team) p.GoalDistance = PointDistance({p.X, p.Y}, m.P.GoalPoint[1 - p.Team]);
    m.RefreshRankings();
    // Player 5 gets a running shot so that the test can see a mark cancel it.
    m.Players[c.team][5].State = acShoot;
    m.MarkOffside(c.team, c.kicker);
    EXPECT_EQ(Marked(m, c.team), c.marked);
    // Checked only in the rows where player 5 is marked, because the mark is what ends his action.
    if (std::string(c.marked).find('5') != std::string::npos) EXPECT_EQ(m.Players[c.team][5].State, acNone);
  }
}

// The places are those of the first offside row, where player 5 at 560 is marked against a
// defender at 550. Each of the five situations alone must prevent that, and the old mark on player
// 6 must go too, so MarkOffside clears marks even when it sets none.
TEST(SoccerOffside, NothingIsMarkedInTheseSituations) {
  for (int which = 0; which < 5; ++which) {
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    Place(m, 0, {116, 300, 300, 300, 400, 560, 507});
    Place(m, 1, {740, 550, 540, 530, 450, 420, 400});
    for (auto& team : m.Players)
      for (auto& p : team) p.GoalDistance = PointDistance({p.X, p.Y}, m.P.GoalPoint[1 - p.Team]);
    m.RefreshRankings();
    m.Players[0][6].Offside = 1;  // an old mark goes in every case
    if (which == 0) m.Decided = 0;
    if (which == 1) m.BallInGoal = 1;
    if (which == 2) m.KeeperHasBall = 1;
    if (which == 3) m.KeeperHoldMark[1] = 2;
    // The kicker passed to MarkOffside is the set-piece taker himself, so nobody is offside from
    // his kick.
    if (which == 4) m.SetPieceKicker = {0, 4};
    m.MarkOffside(0, 4);
    EXPECT_EQ(Marked(m, 0), "") << which;
  }
}

// The conditions are tried one after another on the same match, so each state set for one check
// stays for the next unless it is put back. The match stands at tick 100, so -999 puts the last
// tackle 1099 ticks back, long enough not to matter.
TEST(SoccerFoul, NoFoulWithoutTheTackleFlag) {
  Fixture f(0);
  SoccerMatch& m = f.InPlay();
  m.LastTackleTick = -999;
  m.TackleFoulFlag = 0;
  EXPECT_FALSE(m.FoulPossible(0, 4));
  m.TackleFoulFlag = 1;
  EXPECT_TRUE(m.FoulPossible(0, 4));
  m.Decided = 0;
  EXPECT_FALSE(m.FoulPossible(0, 4));
  // Back to undecided, since a decided match would refuse the foul by itself and hide the tackle
  // gap tested next.
  m.Decided = -1;
  // A gap of exactly 120 ticks is still too short for a new foul.
  m.LastTackleTick = m.Tick - 120;
  EXPECT_FALSE(m.FoulPossible(0, 4));
  m.LastTackleTick = m.Tick - 121;
  // A player already lying on the ground rules out a second foul at the same time.
  m.Fallen = {1, 3};
  EXPECT_FALSE(m.FoulPossible(0, 4));
}

// A free kick needs both a draw of 0 and a ball x from 260 to 602, both ends included. Otherwise
// play goes on and the foul is booked in counter 9 of the fouling team instead of counter 2, so
// each fall raises just one of the two.
TEST(SoccerFoul, OutsideTheAreaAFreeKickOnlyBetweenTheCornersOnDrawZero) {
  struct Case {
    int x;
    int draw;
    bool freeKick;
  };
  // Corner rectangles end at x 260 and begin at x 603.
  for (Case c : {Case{431, 0, true}, Case{431, 1, false}, Case{259, 0, false}, Case{260, 0, true},
                 Case{602, 0, true}, Case{603, 0, false}}) {
    Fixture f(c.draw);
    SoccerMatch& m = f.InPlay();
    m.Possession = {0, 4};
    m.BallX = c.x;
    m.BallY = 200;
    m.StartFall(0, 4, 3);
    EXPECT_EQ(m.FoulInArea, 0);
    SoccerPlayer& p = m.Players[0][4];
    p.X = c.x;
    // The fall is cut to its last tick, so a single FallenStep brings the counter to 0, where the
    // foul is judged.
    p.ActionTicks = 1;
    m.FallenStep(0, 4);
    EXPECT_EQ(m.SetPieceTicks >= 0, c.freeKick) << c.x << " " << c.draw;
    EXPECT_EQ(m.TeamStats[1][2], c.freeKick ? 1 : 0);
    EXPECT_EQ(m.TeamStats[1][9], c.freeKick ? 0 : 1);
    EXPECT_EQ(m.Players[1][3].Speed, 3);
    EXPECT_EQ(m.PenaltyTicks, -1);
  }
}

// The draws answer 1 here, the value that gives no free kick outside the area, yet the penalty
// comes: inside the area PenaltyFlag decides. Without the flag the player falls and gets up all
// the same, but neither the penalty nor the foul is counted.
TEST(SoccerFoul, InTheAreaAPenaltyWithThePenaltyFlag) {
  for (int flag : {1, 0}) {
    Fixture f(1);
    SoccerMatch& m = f.InPlay();
    m.PenaltyFlag = flag;
    m.Possession = {0, 6};
    m.BallX = 700, m.BallY = m.P.CY;  // team 1's penalty area
    m.StartFall(0, 6, 2);
    EXPECT_EQ(m.FoulInArea, 1);
    EXPECT_EQ(m.Players[0][6].ActionTicks, 10);
    EXPECT_EQ(m.Fouler, (TeamPlayer{1, 2}));
    EXPECT_EQ(m.BallSpeed, 3);
    // StartFall set ActionTicks to 10, so the tenth step reaches 0 and judges the foul.
    // PenaltyTicks then starts at 0, or stays at -1 without the flag.
    for (int i = 0; i < 10; ++i) m.FallenStep(0, 6);
    EXPECT_EQ(m.PenaltyTicks, flag ? 0 : -1);
    // The penalty is counted for the fouled team 0, the foul for team 1.
    EXPECT_EQ(m.TeamStats[0][4], flag);
    EXPECT_EQ(m.TeamStats[1][2], flag);
    // Getting up at -8.
    for (int i = 0; i < 8; ++i) m.FallenStep(0, 6);
    EXPECT_TRUE(m.Fallen.IsNone());
    EXPECT_EQ(m.Players[0][6].State, acNone);
  }
}

// One wall place lies on the line from the spot to the goal and the other two lie 30 pixels to
// either side of it, at right angles to that line.
TEST(SoccerFreeKick, TheWallStandsOnTheLineToTheGoal) {
  Fixture f(0);
  SoccerMatch& m = f.InPlay();
  // A foul by team 1 on the spot (700, 250): team 0 kicks, team 1 defends
  // the right goal.
  m.FoulSpot = {700, 250};
  m.StartFreeKick(1, 1, 3);
  EXPECT_EQ(m.SetPieceKicker.team, 0);
  m.SetPieceStep();
  PixelPoint gp = m.P.GoalPoint[1];
  // Two fifths of the way from the spot to the goal, in whole pixels: with the goal point at (767,
  // 335) this is (3634 / 5, 1420 / 5) = (726, 284).
  PixelPoint wall{(700 * 3 + gp.x * 2) / 5, (250 * 3 + gp.y * 2) / 5};
  int placed = 0;
  for (int k = 0; k < 7; ++k)
    if (m.WallSet[k]) {
      ++placed;
      PixelPoint w = m.WallPlace[k];
      int d = PointDistance(w, wall);
      EXPECT_TRUE(d == 0 || std::abs(d - 30) <= 1) << k;
      // Across the line to the goal.
      double along = (w.x - wall.x) * (gp.x - 700) + (w.y - wall.y) * (gp.y - 250);
      EXPECT_NEAR(along / PointDistance({700, 250}, gp), 0, 1.5);
    }
  EXPECT_EQ(placed, 3);
  // The goalkeeper is never one of the wall.
  EXPECT_EQ(m.WallSet[0], 0);

  // Near the touch line a place beyond the field is dropped.
  Fixture g(0);
  SoccerMatch& n = g.InPlay();
  // Here the middle of the wall is at (744, 224) and the line to the goal runs almost straight
  // down, so the outer places fall near x 715 and 773. The one at 773 is past the right edge and
  // is dropped, not moved inside, which leaves two.
  n.FoulSpot = {730, 150};
  n.StartFreeKick(1, 1, 3);
  n.SetPieceStep();
  int kept = 0;
  for (int k = 0; k < 7; ++k) {
    if (!n.WallSet[k]) continue;
    ++kept;
    EXPECT_LT(n.WallPlace[k].x, n.P.FieldRt.right);
  }
  EXPECT_EQ(kept, 2);
}

TEST(SoccerFreeKick, TheTakerKicksAtTickFortySixAtTheLatest) {
  Fixture f(0);
  SoccerMatch& m = f.InPlay();
  m.FoulSpot = {500, 300};
  m.StartFreeKick(1, 1, 3);
  // Kept in a copy, because SetPieceKicker is empty again once the kick is taken.
  TeamPlayer taker = m.SetPieceKicker;
  ASSERT_FALSE(taker.IsNone());
  int ticks = 0;
  // The bound of 100 makes the test fail instead of hang if the kick never comes.
  while (m.SetPieceTicks >= 0 && ticks < 100) {
    // Nobody ever reaches his place.
    for (auto& team : m.Players)
      for (auto& p : team) p.Speed = 0;
    m.SetPieceStep();
    ++ticks;
  }
  EXPECT_EQ(ticks, 46);
  EXPECT_EQ(m.SetPieceKind, -1);
  EXPECT_TRUE(m.SetPieceKicker.IsNone());
  const SoccerPlayer& p = m.Pl(taker);
  EXPECT_TRUE(p.State == acPass || p.State == acShoot) << p.State;
  // The loop had set this speed to 0 just before the last step, so the 3 was given by the step
  // that took the kick.
  EXPECT_EQ(m.Players[1][2].Speed, 3);
}

// Returns the outcome the test has stored and notes how often and for which team it was asked. The
// outcome must be set before the match steps reach the kick.
struct ScriptedPenalty : PenaltyKickResolver {
  PenaltyOutcome outcome;
  int calls = 0;
  int kickingTeam = -1;
  PenaltyOutcome Resolve(int team) override {
    ++calls;
    kickingTeam = team;
    return outcome;
  }
};

// The resolver only decides; the match turns the outcome into places for ball and keeper, and the
// usual goal check books the goal one step later. After 24 steps the penalty itself is counted in
// counter 1, and the goal counters are read after the 25th.
TEST(SoccerPenalty, AGoalOfTheResolverIsCountedOnTheNextTick) {
  ScriptedPenalty pk;
  pk.outcome = {true, 1, 0, -1};
  // The match gets a pointer to the resolver, so pk is declared first and thus outlives the
  // fixture.
  Fixture f(0, &pk);
  SoccerMatch& m = f.InPlay();
  m.PenaltyTicks = 0;
  m.PenaltyTeam = 0;  // team 0 fouled: team 1 kicks at the left goal
  m.Fouler = {0, 2};
  for (int i = 0; i < 24; ++i) m.Step();
  ASSERT_EQ(pk.calls, 1);
  EXPECT_EQ(pk.kickingTeam, 1);
  EXPECT_EQ(m.PenaltyTicks, -1);
  // Row +1 is the kicker's right: up the screen when team 1 kicks at the
  // left goal.
  EXPECT_EQ(m.BallX, m.P.GoalPoint[0].x - 10);
  EXPECT_EQ(m.BallY, m.P.CY - 30);
  EXPECT_EQ(m.BallSpeed, 0);
  EXPECT_EQ(m.Players[0][0].Y, m.P.CY - 10 + 30);  // the dive to the other side
  EXPECT_EQ(m.TeamStats[1][1], 1);
  m.Step();
  ASSERT_EQ(m.GoalList.size(), 1u);
  EXPECT_EQ(m.GoalList[0].back(), 'P');
  EXPECT_EQ(m.TeamStats[1][0], 1);
  EXPECT_EQ(m.TeamStats[1][12], 1);
}

// Shot row and dive side are both -1, so the keeper meets the ball. He ends with the ball at his
// own position and in his possession, the foul is cleared, and KeeperKickMode takes the -1 for his
// next kick.
TEST(SoccerPenalty, ASaveGivesTheKeepersNextKickItsDiveSide) {
  ScriptedPenalty pk;
  pk.outcome = {false, -1, 0, -1};
  Fixture f(0, &pk);
  SoccerMatch& m = f.InPlay();
  m.PenaltyTicks = 0;
  m.PenaltyTeam = 1;  // team 0 kicks at the right goal
  m.Fouler = {1, 2};
  for (int i = 0; i < 24; ++i) m.Step();
  EXPECT_EQ(m.KeeperKickMode, -1);
  const SoccerPlayer& keeper = m.Players[1][0];
  EXPECT_EQ(keeper.Y, m.P.CY - 10 - 30);  // row -1 is up when team 0 kicks
  EXPECT_EQ(m.BallX, keeper.X);
  EXPECT_EQ(m.BallY, keeper.Y);
  EXPECT_EQ(m.Possession, (TeamPlayer{1, 0}));
  EXPECT_TRUE(m.Fouler.IsNone());
  EXPECT_EQ(m.TeamStats[0][0], 0);
}

// With d the distance to the attacked goal, the chance is the sum of (600 - d) / 50 + 5, then (400
// - d) / 50 and (120 - d) / 20 where d is below those bounds, and the keeper's delay, each
// division cut to a whole number. At x 431, d is 336 and the sum 5 + 5 + 1 + 2 = 13; at x 700, d
// is 67 and it is 10 + 5 + 6 + 2 + 2 = 25.
TEST(SoccerShotChance, ByDistanceKeeperDelayAndSetPiece) {
  struct Case {
    int team, ballX, delay;
    bool setPiece;
    int want;
  };
  // Team 0 attacks GoalPoint[1] = (767, 335).
  const Case cases[] = {
      {0, 200, 2, false, 0},  // in the own penalty column
      {0, 431, 2, false, (600 - 336) / 50 + 5 + (400 - 336) / 50 + 2},
      {0, 700, 2, false, (600 - 67) / 50 + 5 + (400 - 67) / 50 + (120 - 67) / 20 + 2},
      {0, 700, 6, false, (600 - 67) / 50 + 5 + (400 - 67) / 50 + (120 - 67) / 20 + 6},
      {1, 700, 2, false, 0},
      {1, 300, 0, false, (600 - 204) / 50 + 5 + (400 - 204) / 50 + 0},
      {1, 300, 2, true, (600 - 204) / 50 + 5 + (400 - 204) / 50 + 2 + 10},  // draw 15 = 0
      {0, 300, 2, true, (600 - 467) / 50 + 5 + 2},                          // own half: no bonus
  };
  for (const Case& c : cases) {
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    m.BallX = c.ballX, m.BallY = m.P.CY;
    // The ball was moved by hand, so its stored distances to both goals are set here before
    // UpdateShotChance.
    for (int g = 0; g < 2; ++g) m.BallGoalDistance[g] = PointDistance(m.Ball(), m.P.GoalPoint[g]);
    // The delay that counts is that of the opposing keeper, hence the index 1 - team.
    m.KeeperDelay[1 - c.team] = c.delay;
    if (c.setPiece) m.SetPieceTicks = 16;
    m.UpdateShotChance(c.team);
    EXPECT_EQ(m.ShotChance[c.team], c.want) << c.team << " " << c.ballX;
  }
}

}  // namespace

namespace {

// Headless, the penalty-kick game decides the kick in its one-kick mode.
TEST(SoccerPenalty, TheOneKickGameDecidesHeadless) {
  int goals = 0;
  // Twelve seeds with both teams make 24 kicks, each with a fresh hub and generators, so one kick
  // cannot influence the next.
  for (std::uint32_t seed = 1; seed <= 12; ++seed)
    for (int team : {0, 1}) {
      pm::games::GameHubState hub;
      pm::games::SeededGenerators generators(seed);
      pm::games::GameDraws draws(hub, generators);
      draws.SetRandomBlock(60);
      HeadlessPenaltyKick pk(draws, hub);
      std::uint64_t before = hub.DrawCount;
      PenaltyOutcome o = pk.Resolve(team);
      EXPECT_GT(hub.DrawCount, before);  // it draws from the match's source
      EXPECT_GE(o.row, -1);
      EXPECT_LE(o.row, 1);
      EXPECT_GE(o.dive, -1);
      EXPECT_LE(o.dive, 1);
      // A kick is a goal exactly when the keeper dives to another row than the one shot at.
      EXPECT_EQ(o.goal, o.row != o.dive);
      goals += o.goal ? 1 : 0;
    }
  // Together the two bounds demand at least one goal and at least one save among the 24 kicks.
  EXPECT_GT(goals, 0);
  EXPECT_LT(goals, 24);
}

}  // namespace
