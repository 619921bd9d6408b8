// Player actions and team play on hand-built states.
#include <gtest/gtest.h>

#include "SoccerTestSupport.h"

using namespace soccertest;

namespace {

// Each row starts from a fresh match with player 4 of team 0 on the ball, lays down an old plan,
// lets prepare adjust the match and then calls SetAction once. The result is read in two places:
// player 4's own plan, and player 1's plan, which tells a refusal that clears the team from one
// that leaves the old plans alone.
TEST(SoccerSetAction, RefusalsResetsAndIgnores) {
  // kSet means the new plan and its arguments are stored. kTeamReset means the plan is refused and
  // the team's plans are cleared. kIgnored leaves the old plan in place, and kDribble swaps the
  // requested plan for a dribble with both arguments at -1.
  enum Outcome { kSet, kTeamReset, kIgnored, kDribble };
  struct Case {
    const char* name;
    // The columns follow the argument order of SetAction, where b comes before a. A row with 0, 0,
    // 5, acPass, 4 is therefore origin 0, ActionB 0, ActionA 5: player 4 passes to player 5.
    int origin, b, a, state, player;
    int oldState;  // the player's plan before
    std::function<void(SoccerMatch&)> prepare;
    Outcome outcome;
  };
  // A row without special conditions still needs something callable here, because calling an empty
  // std::function throws.
  auto none = [](SoccerMatch&) {};
  // Neighbouring rows differ in one input so that the deciding condition shows. A dribble from
  // origin 2 over a pass is ignored with SetPieceTicks at 20 and stored without it, while the same
  // dribble from origin 0 is ignored even without a set piece. Likewise a pending through ball
  // refuses a pass or a shot but lets a cross through.
  const Case cases[] = {
      {"a plain pass", 0, 0, 5, acPass, 4, acNone, none, kSet},
      {"player -1", 0, 0, 5, acPass, -1, acNone, none, kTeamReset},
      {"pass to -1", 0, 0, -1, acPass, 4, acNone, none, kTeamReset},
      {"cross to -1", 0, 0, -1, acHeadPass, 4, acNone, none, kTeamReset},
      {"duel with -1", 0, 0, -1, acDuel, 4, acNone, none, kTeamReset},
      {"fall with -1", 0, 0, -1, acFall, 4, acNone, none, kTeamReset},
      {"cross after a counting duel", 0, 0, 6, acHeadPass, 4, acNone,
       [](SoccerMatch& m) {
         m.LastActionKind = acDuel;
         // prepare runs after oldState has been written, so this duel replaces the acNone given in
         // the row.
         m.Players[0][4].State = acDuel;
         m.Players[0][4].ActionTicks = 3;
       },
       kTeamReset},
      {"pass while a through ball is pending", 0, 0, 5, acPass, 4, acNone,
       [](SoccerMatch& m) { m.ThroughBallPending = 1; }, kTeamReset},
      {"shot while a through ball is pending", 0, 6, 0, acShoot, 4, acNone,
       [](SoccerMatch& m) { m.ThroughBallPending = 1; }, kTeamReset},
      {"cross while a through ball is pending", 0, 0, 6, acHeadPass, 4, acNone,
       [](SoccerMatch& m) { m.ThroughBallPending = 1; }, kSet},
      {"user over a crosser with a through ball", 2, 0, 6, acDribble, 4, acHeadPass,
       [](SoccerMatch& m) { m.ThroughBallPending = 1; }, kIgnored},
      {"user at a set piece over a pass", 2, 0, 6, acDribble, 4, acPass,
       [](SoccerMatch& m) { m.SetPieceTicks = 20; }, kIgnored},
      {"user at a set piece over a shot", 2, 0, 6, acDribble, 4, acShoot,
       [](SoccerMatch& m) { m.SetPieceTicks = 20; }, kIgnored},
      {"user over a pass outside a set piece", 2, 0, 6, acDribble, 4, acPass, none, kSet},
      {"computer over a pass", 0, 0, 6, acDribble, 4, acPass, none, kIgnored},
      {"plan in advance over a one-touch shot", 1, 0, 6, acPass, 4, acShootMove, none, kIgnored},
      {"computer over a duel", 0, 0, 6, acPass, 4, acDuel, none, kSet},
      {"decided: every plan is a dribble", 0, 0, 6, acPass, 4, acNone, [](SoccerMatch& m) { m.Decided = 1; },
       kDribble},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    // The cases concern the player on the ball, so possession matches the player SetAction is
    // called for, except in the row with player -1.
    m.Possession = {0, 4};
    m.Players[0][1].State = acMoveToPlace;  // a team-mate's plan shows a team reset
    m.Players[0][4].State = c.oldState;
    c.prepare(m);
    m.SetAction(c.origin, 0, c.b, c.a, c.state, c.player);
    const SoccerPlayer& p = m.Players[0][4];
    switch (c.outcome) {
      case kSet:
        EXPECT_EQ(p.State, c.state);
        EXPECT_EQ(p.ActionA, c.a);
        EXPECT_EQ(p.ActionB, c.b);
        EXPECT_EQ(p.ActionOrigin, c.origin);
        EXPECT_EQ(m.LastActionKind, c.state);
        // The team-mate's untouched plan proves that storing one player's plan did not pass
        // through a team reset.
        EXPECT_EQ(m.Players[0][1].State, acMoveToPlace);
        break;
      case kTeamReset:
        EXPECT_EQ(m.Players[0][1].State, acNone);
        EXPECT_EQ(p.State, c.oldState == acDuel ? acNone : acNone);
        break;
      case kIgnored:
        // Both plans must survive. Checking player 4 alone would not do for rows where the old
        // plan could also have been cleared and set again.
        EXPECT_EQ(p.State, c.oldState);
        EXPECT_EQ(m.Players[0][1].State, acMoveToPlace);
        break;
      case kDribble:
        EXPECT_EQ(p.State, acDribble);
        EXPECT_EQ(p.ActionA, -1);
        EXPECT_EQ(p.ActionB, -1);
        break;
    }
  }
}

// With ControlMode 2 SetAction either stores the plan at once or holds it back and raises
// UserChoosing. The rows pin down which plans are held back, by kind of action, the roles of
// passer and receiver, the time since the last shot and the half the player stands in.
TEST(SoccerSetAction, SometimesChooseAsksTheUser) {
  struct Case {
    const char* name;
    int team, player, state, a;
    // For a defender's forward pass the limit lies between 80 and 81 ticks: 81 asks, 80 does not.
    // The midfielder rows use 10 ticks and still ask outside the player's own half, so that limit
    // does not apply to them.
    int sinceShot;
    bool inOwnHalf;
    bool asks;
  };
  const Case cases[] = {
      {"a shot", 0, 6, acShoot, 0, 200, false, true},
      {"a one-touch shot", 0, 5, acShootMove, 0, 200, false, true},
      {"a cross", 0, 4, acHeadPass, 6, 200, false, true},
      {"defender forward 81 ticks after a shot", 0, 2, acPass, 5, 81, true, true},
      {"defender forward 80 ticks after a shot", 0, 2, acPass, 5, 80, true, false},
      {"midfielder to forward outside his half", 0, 4, acPass, 6, 10, false, true},
      {"midfielder to forward in his half", 0, 4, acPass, 6, 10, true, false},
      {"back to a defender outside his half", 0, 5, acPass, 2, 10, false, true},
      {"back to a defender in his half", 0, 5, acPass, 2, 10, true, false},
      {"a dribble", 0, 4, acDribble, -1, 10, false, false},
      {"team 1 is never asked", 1, 6, acShoot, 0, 200, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    m.ControlMode = 2;
    m.Possession = {c.team, c.player};
    // Counted back from the current tick, so the rows hold whatever tick the fixture starts at.
    m.LastShotTick = m.Tick - c.sinceShot;
    m.Players[c.team][c.player].InOwnHalf = c.inOwnHalf ? 1 : 0;
    m.SetAction(0, c.team, 0, c.a, c.state, c.player);
    EXPECT_EQ(m.UserChoosing, c.asks ? 1 : 0);
    // A plan that is put to the user must not be stored yet, so the player stays at acNone until
    // the choice is made.
    EXPECT_EQ(m.Players[c.team][c.player].State, c.asks ? acNone : c.state);
  }
  // Not at the kick-off.
  Fixture f(0);
  SoccerMatch& m = f.InPlay();
  m.ControlMode = 2;
  // The shot is the one from the first row, which does ask. A pending kick-off takes precedence
  // over it.
  m.KickoffPending = 1;
  m.Possession = {0, 6};
  m.SetAction(0, 0, 0, 0, acShoot, 6);
  EXPECT_EQ(m.UserChoosing, 0);
}

// A player with a shot plan but no usable lanes looks for room: the first
// free probe gives the clearance.
TEST(SoccerClearance, TheFirstFreeProbeForBothTeams) {
  struct Blocker {
    int dx, dy;  // relative to the player's feet, for team 0 (mirrored for team 1)
  };
  struct Case {
    const char* name;
    std::vector<Blocker> blockers;
    int speed;
    // In degrees. Team 1's angle is team 0's mirrored left to right, that is 180 minus it: 75 - 90
    // = -15 becomes 195, the same direction as -75 - 90 = -165.
    int angle0, angle1;  // for team 0 and team 1; speed 0 = shot as planned
  };
  // The blockers add up from row to row. Each added one closes the probe that won in the row
  // before, so the next free probe has to win, until four blockers leave none and the shot is
  // taken as planned.
  const Case cases[] = {
      {"probe a", {}, 6, 75 - 90, -75 - 90},
      {"probe b", {{60, 20}}, 5, 15 - 90, -15 - 90},
      {"probe e", {{60, 20}, {10, 35}}, 5, -120, -60},
      {"probe f", {{60, 20}, {10, 35}, {-5, 20}}, 6, 180, 0},
      {"every probe blocked", {{60, 20}, {10, 35}, {-5, 20}, {-40, -10}}, 0, 0, 0},
  };
  for (const Case& c : cases)
    for (int team : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + " team " + std::to_string(team));
      Fixture f(0);
      SoccerMatch& m = f.InPlay();
      // K flips x for team 1, which plays the other way. A blocker with dx 60 stands at 491
      // against team 0 and at 371 against team 1.
      int K = 1 - 2 * team;
      SoccerPlayer& p = m.Players[team][4];
      p.X = 431;
      p.Y = 300;
      // Everybody else far away.
      for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 7; ++k)
          if (!(t == team && k == 4)) {
            // The opponents stand at x 150 against team 0 and at 650 against team 1, more than 200
            // pixels from the player, so the blockers placed next are what closes a probe.
            m.Players[t][k].X = t == team ? 431 : 150 + 500 * team;
            m.Players[t][k].Y = 520 - 30 * k;
          }
      for (std::size_t i = 0; i < c.blockers.size(); ++i) {
        // Blockers are taken from opponent 1 upwards, which leaves goalkeeper 0 where he was put.
        SoccerPlayer& o = m.Players[1 - team][i + 1];
        o.X = p.X + K * c.blockers[i].dx;
        o.Y = p.Y + c.blockers[i].dy;
      }
      // The players were moved by writing X and Y directly, so their reach rectangles have to be
      // rebuilt by hand. This must come after the blockers are placed, or they would still reach
      // around their old places.
      for (auto& t : m.Players)
        for (auto& q : t) q.ReachRect = {q.X - 10, q.Y - 10, q.X + 9, q.Y + 2};
      m.Possession = {1 - team, 3};  // not in possession: no lanes
      m.BallX = p.X, m.BallY = p.Y;
      m.BallSpeed = 0;
      p.State = acShoot;
      p.ActionA = -1;
      p.ActionB = 6;
      m.PlayerAction(team, 4);
      if (c.speed == 0) {
        EXPECT_EQ(m.ShotTicks, 0);  // the shot went
      } else {
        EXPECT_EQ(p.State, acKickAlong);
        EXPECT_EQ(p.ActionA, c.speed);
        int want = team == 0 ? c.angle0 : c.angle1;
        // ActionB holds whole degrees. Both sides go through the same conversion and
        // normalisation, so 195 and -165 count as one direction.
        EXPECT_NEAR(NormalizeAngle(Radians(p.ActionB)), NormalizeAngle(Radians(want)), 1e-9);
      }
    }
}

// Marks 1 and 2 send the ball to a fixed side at speed 5 for both teams, angle 0 for mark 1 and pi
// for mark 2. Marks 4 and 8 send it along the team's own direction at speed 8, angle 0 for team 0
// and pi for team 1. The 0x12 row carries a higher bit beside mark 2 and must turn the ball as
// mark 2 does.
TEST(SoccerDribble, BoundaryMarksTurnTheBall) {
  struct Case {
    int mark, team;
    double angle;
    int speed;
  };
  for (Case c : {Case{1, 0, 0, 5}, Case{1, 1, 0, 5}, Case{2, 0, kPi, 5}, Case{2, 1, kPi, 5}, Case{4, 0, 0, 8},
                 Case{4, 1, kPi, 8}, Case{8, 0, 0, 8}, Case{8, 1, kPi, 8}, Case{0x12, 0, kPi, 5}}) {
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    SoccerPlayer& p = m.Players[c.team][4];
    p.X = 431, p.Y = 300;
    // The ball starts away from where the step should put it: 420 has to become 425 for mark 1,
    // and 445 has to become 438 for mark 2.
    m.BallX = c.mark == 1 ? 420 : c.mark == 2 ? 445 : 431;
    m.BallY = 300;
    m.LineOverrunBits = c.mark;
    p.ActionA = -1;
    m.DribbleStep(c.team, 4);
    // The absolute value accepts pi and -pi alike, since both are the same direction.
    EXPECT_NEAR(std::fabs(m.BallAngle), c.angle, 1e-9) << c.mark << " " << c.team;
    EXPECT_EQ(m.BallSpeed, c.speed);
    if (c.mark == 1) EXPECT_EQ(m.BallX, p.X - 6);
    if (c.mark == 2) EXPECT_EQ(m.BallX, p.X + 7);
    // The four mark bits must be used up by the step, or the next one would turn the ball again.
    // Bits above them are left out of the check.
    EXPECT_EQ(m.LineOverrunBits & 0x0F, 0);
  }
}

// The same ball at speed 12 reaches the goalkeeper twice, and HardShot alone decides what TakeBall
// makes of it. Both ways end the shot and give him possession. The hard one leaves a hold mark of
// 3 and a ball that still moves at 7, the soft one goes straight on to a pass plan.
TEST(SoccerKeeper, ParriesAHardShotAndCatchesASoftOne) {
  for (int hard : {1, 0}) {
    Fixture f(1);
    SoccerMatch& m = f.InPlay();
    SoccerPlayer& k = m.Players[1][0];
    m.Possession = {0, 6};
    m.LastKicker = {0, 0};
    m.ShotTicks = 5;
    m.HardShot = hard;
    m.BallX = k.X, m.BallY = k.Y;
    m.BallSpeed = 12;
    m.BallAngle = 0;
    // ReachRectOf reads the state of the match as well as the position, so it is called after
    // possession has been set.
    k.ReachRect = m.ReachRectOf(1, 0, k.X, k.Y);
    m.TakeBall();
    EXPECT_EQ(m.Possession, (TeamPlayer{1, 0}));
    EXPECT_EQ(m.KeeperHasBall, 1);
    EXPECT_EQ(m.HardShot, 0);
    EXPECT_EQ(m.ShotTicks, -1);
    EXPECT_EQ(m.LastRestartTick, m.Tick);
    if (hard) {
      EXPECT_EQ(m.KeeperHoldMark[1], 3);
      EXPECT_EQ(m.GoalKind, gkParry);
      EXPECT_EQ(m.BallSpeed, 6 + 1);
    } else {
      EXPECT_EQ(m.KeeperHoldMark[1], 0);
      EXPECT_NE(m.GoalKind, gkParry);
      EXPECT_EQ(k.State, acPass);  // he throws it to a team-mate
    }
  }
}

// Three routes must end in the same call: TakeBall after a team-mate's pass, TakeBall after an
// opponent's touch, and PlayerAction with a shot already planned.
TEST(SoccerOffside, AnOffsidePlayerWhoTouchesTheBallGivesAFreeKickAway) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    SoccerPlayer& p = m.Players[0][6];
    p.X = 600, p.Y = 300;
    p.Offside = 1;
    p.ReachRect = {p.X - 10, p.Y - 10, p.X + 9, p.Y + 2};
    m.BallX = p.X, m.BallY = p.Y;
    m.BallSpeed = 3;
    if (way == 0) {
      m.Possession = {0, 4};  // the pass of a team-mate
      m.LastKicker = {0, 4};
      m.PassTarget = {0, 6};
      m.TakeBall();
    } else if (way == 1) {
      // The change of possession does not clear the offside mark, so a ball from an opponent is
      // punished as well.
      m.Possession = {1, 2};  // the ball came off an opponent
      m.LastKicker = {1, 2};
      m.TakeBall();
    } else {
      m.Possession = {0, 6};  // a shot planned before the ball came
      p.State = acShoot;
      p.ActionB = 6;
      // TakeBall is not involved here, so PlayerAction has to notice the offside mark itself
      // before it carries out the shot.
      m.PlayerAction(0, 6);
    }
    EXPECT_EQ(m.SetPieceTicks, 0);
    EXPECT_EQ(m.SetPieceKind, 2);
    // The offence is counted for the offending team 0, while the free kick goes to team 1.
    EXPECT_EQ(m.TeamStats[0][5], 1);
    EXPECT_EQ(m.SetPieceKicker.team, 1);
  }
}

TEST(SoccerTeamPlay, ReachRectangles) {
  struct Case {
    const char* name;
    int team, player;
    std::function<void(SoccerMatch&)> prepare;
    // Given as left, top, right, bottom. The numbers are offsets from (400, 300): a cross target
    // of team 0 gets x from -10 to +30 and y from -85 to -60, well off his feet, and team 1 gets
    // the same area mirrored to -30 to +10.
    PixelRect want;  // for a player at (400, 300)
  };
  const Case cases[] = {
      {"cross target of team 0",
       0,
       6,
       [](SoccerMatch& m) {
         m.CrossTarget = {0, 6};
       },
       {390, 215, 430, 240}},
      {"cross target of team 1",
       1,
       6,
       [](SoccerMatch& m) {
         m.CrossTarget = {1, 6};
       },
       {370, 215, 410, 240}},
      {"goalkeeper", 1, 0, [](SoccerMatch&) {}, {390, 290, 409, 316}},
      {"goalkeeper against a planned shot",
       1,
       0,
       [](SoccerMatch& m) {
         // The goalkeeper's bottom edge grows from 316 to 318 when the planned shot belongs to the
         // other team. The next row has the same plan on his own side and stays at 316.
         m.LastActionKind = acShoot;
         m.Possession = {0, 6};
       },
       {390, 290, 409, 318}},
      {"goalkeeper of the team with the shot plan",
       0,
       0,
       [](SoccerMatch& m) {
         m.LastActionKind = acShoot;
         m.Possession = {0, 6};
       },
       {390, 290, 409, 316}},
      {"goalkeeper under a good power shot",
       1,
       0,
       [](SoccerMatch& m) {
         // An empty rectangle means that he cannot reach the ball at all.
         m.PowerShotFlying = m.PowerShotGood = 1;
         m.Possession = {0, 6};
       },
       {}},
      {"last kicker",
       0,
       4,
       [](SoccerMatch& m) {
         m.LastKicker = {0, 4};
       },
       {388, 288, 411, 305}},
      {"holder",
       0,
       4,
       [](SoccerMatch& m) {
         m.Possession = {0, 4};
       },
       {390, 290, 409, 302}},
      {"others", 0, 3, [](SoccerMatch&) {}, {390, 290, 409, 302}},
      {"others after the other team's pass plan",
       0,
       3,
       [](SoccerMatch& m) {
         // The team behind the last plan matters: a pass planned by the other team moves the
         // bottom edge from 302 to 305, one by his own team leaves it at 302.
         m.LastActionKind = acPass;
         m.LastActionTeam = 1;
       },
       {390, 290, 409, 305}},
      {"others after their own team's pass plan",
       0,
       3,
       [](SoccerMatch& m) {
         m.LastActionKind = acPass;
         m.LastActionTeam = 0;
       },
       {390, 290, 409, 302}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    // Neither the holder nor the last kicker is one of the players under test, so a special
    // rectangle can come from prepare alone.
    m.Possession = {1, 5};
    m.LastKicker = kNobody;
    c.prepare(m);
    PixelRect r = m.ReachRectOf(c.team, c.player, 400, 300);
    if (c.want.IsEmpty())
      EXPECT_TRUE(r.IsEmpty());
    else
      EXPECT_EQ(r, c.want);
  }
}

// The weights belong to the ends in order, and the quotient loses its fraction: 100 and 300 with
// weights 2 and 1 give (200 + 300) / 3 = 166, with 1 and 2 they give 700 / 3 = 233.
TEST(SoccerTeamPlay, WeightedBetweenAndItsClampInPlay) {
  Fixture f(0);
  SoccerMatch& m = f.InPlay();
  EXPECT_EQ(m.WeightedBetween(100, 300, 1, 1), 200);
  EXPECT_EQ(m.WeightedBetween(100, 300, 2, 1), 166);
  EXPECT_EQ(m.WeightedBetween(100, 300, 1, 2), 233);
  // With a greater than b the result is a while the ball is in play.
  EXPECT_EQ(m.WeightedBetween(300, 100, 1, 1), 300);
  EXPECT_EQ(m.WeightedBetween(300, 100, 2, 1), 300);
  // After a goal the clamp is off and the plain mean returns: (600 + 100) / 3 = 233 where 300 came
  // out in play.
  m.AfterGoalTicks = 5;
  EXPECT_EQ(m.WeightedBetween(300, 100, 1, 1), 200);
  EXPECT_EQ(m.WeightedBetween(300, 100, 2, 1), 233);
}

// BallDistance is the real distance shifted by up to a quarter. At 100 pixels a ball running
// straight at the defender counts as 75, one running away as 125 and one running across as 100.
// Near the ball, or while he is slowed, the real distance stands.
TEST(SoccerTeamPlay, BallDistanceFavoursADefenderTheBallRunsAt) {
  struct Case {
    const char* name;
    int dx;          // defender's x relative to the ball (same y)
    double degrees;  // ball direction
    bool slowed;
    int want;
  };
  const Case cases[] = {
      {"ball running at him", 100, 0, false, 75},
      {"ball running away", 100, 180, false, 125},
      {"ball running across", 100, 90, false, 100},
      {"within 25 pixels no bias", 20, 180, false, 20},
      {"slowed", 100, 0, true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(0);
    SoccerMatch& m = f.InPlay();
    m.Possession = {0, 6};
    m.DefendingTeam = 1;
    m.BallX = 400, m.BallY = 300;
    m.BallAngle = NormalizeAngle(Radians(c.degrees));
    SoccerPlayer& d = m.Players[1][2];
    d.X = 400 + c.dx, d.Y = 300;
    // Speed 0 is meant to keep him in place while PositionPlayer runs.
    d.Speed = 0;
    d.Slowed = c.slowed ? 1 : 0;
    d.SlowedTick = m.Tick;
    m.PositionPlayer(1, 2);
    // The expected distances hold for the starting place alone, so a defender who moved ends the
    // test here.
    ASSERT_EQ(d.X, 400 + c.dx);
    EXPECT_EQ(d.BallDistance, c.want);
  }
  // The attacking team has no bias.
  Fixture f(0);
  SoccerMatch& m = f.InPlay();
  m.Possession = {1, 6};
  // The geometry is that of the first row, which gives a defender 75. With team 0 defending, the
  // same player gets the plain 100.
  m.DefendingTeam = 0;
  m.BallX = 400, m.BallY = 300;
  m.BallAngle = 0;
  SoccerPlayer& a = m.Players[1][2];
  a.X = 500, a.Y = 300, a.Speed = 0;
  m.PositionPlayer(1, 2);
  EXPECT_EQ(a.BallDistance, 100);
}

TEST(SoccerTeamPlay, AfterAGoalTheConcedingTeamStandsStill) {
  Fixture f(1);
  SoccerMatch& m = f.InPlay();
  m.ScoringTeam = 0;
  m.Scorer = 6;
  m.AfterGoalTicks = 0;
  auto before = m.Players[1];
  int scorerX = m.Players[0][6].X, scorerY = m.Players[0][6].Y;
  for (int i = 0; i < 10; ++i) m.Step();
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(m.Players[1][k].X, before[k].X) << k;
    EXPECT_EQ(m.Players[1][k].Y, before[k].Y) << k;
  }
  EXPECT_EQ(m.Players[0][6].Celebration, 2);  // 1 + draw 4
  // The scorer has to move in the same ten steps. Without this, a match that did not advance at
  // all would pass as a team standing still.
  EXPECT_TRUE(m.Players[0][6].X != scorerX || m.Players[0][6].Y != scorerY);
}

}  // namespace
