// What the players do with the ball: plans, the state machine, taking the
// ball and the new holder's decision.
#include <algorithm>
#include <cmath>

#include "ballgames/soccer/SoccerMatch.h"

namespace pm::soccer {

// Carries out what players do with the ball. SetAction stores a plan on a player, and PlayerAction
// runs it when the ball is in his reach, handing passes, shots and duels to their own methods.
// Those set the ball's speed and angle, clear the plan with ResetAction and report the touch to
// AfterKick, which updates possession. TakeBall gives the ball to a keeper or outfield player, and
// where the computer chooses, NewHolderDecision makes the next plan. ResetAction wipes the state
// and counters but leaves ActionA and ActionB, so a new plan must be written after it.
void SoccerMatch::ResetAction(int team, int player) {
  SoccerPlayer& p = Players[team][player];
  // A fallen player keeps his state and counters, so resetting the whole team does not stand him
  // up early.
  if (p.State != acFall) {
    p.State = acNone;
    p.ActionOrigin = 0;
    p.ActionTicks = 0;
    p.ActionSide = 0;
    p.DuelStarted = 0;
  }
  p.PassReceived = -1;
  p.DribbleSide = 1;
}

// ResetAction puts DribbleSide back to 1, so the old side is saved before the call and restored
// after it when the caller wants to keep it.
void SoccerMatch::ResetTeam(int team, bool keepDribbleSide) {
  for (int k = 0; k < 7; ++k) {
    int side = Players[team][k].DribbleSide;
    ResetAction(team, k);
    if (keepDribbleSide) Players[team][k].DribbleSide = side;
  }
  if (team == 0) SelectedPlayer = -1;
}

void SoccerMatch::ResetAll() {
  ResetTeam(0);
  ResetTeam(1);
}

// Takes b before a. For passes and duels a is the receiver or opponent; for a shot b is the kind
// and a is -1 when ShootAction may clear the ball instead; for acKickAlong a is the speed and b
// the angle in degrees. A refused plan either clears the team or leaves the player's old plan
// standing.
void SoccerMatch::SetAction(int origin, int team, int b, int a, int state, int player) {
  if (player < 0) {
    ResetTeam(team);
    return;
  }
  // These states index another player through a, so -1 cannot be stored and the team is cleared
  // instead.
  if ((state == acPass || state == acHeadPass || state == acDuel || state == acFall) && a == -1) {
    ResetTeam(team);
    return;
  }
  // While the holder is still counting down a duel, a cross must not replace it.
  if (state == acHeadPass && LastActionKind == acDuel && !Possession.IsNone() &&
      Pl(Possession).State == acDuel && Pl(Possession).ActionTicks > 0) {
    ResetTeam(team);
    return;
  }
  // A waiting through ball blocks ordinary passes and shots. acHeadPass is missing from this test
  // because that is the state NewHolderDecision uses to play the through ball itself.
  if (ThroughBallPending && (state == acPass || state == acShoot || state == acShootMove)) {
    ResetTeam(team);
    return;
  }
  // Once Decided is set, every plan that gets this far becomes a dribble; a = -1 lets DribbleStep
  // draw the speed.
  if (Decided >= 0) {
    state = acDribble;
    a = b = -1;
  }
  SoccerPlayer& p = Players[team][player];
  if (ThroughBallPending && origin == 2 && p.State == acHeadPass) return;
  if (SetPieceTicks >= 0 && origin == 2 && (p.State == acPass || p.State == acShoot)) return;
  // Plans of origin 0 or 1 do not overwrite a pass or shot already waiting. The range test relies
  // on the order of the states in their enum.
  if (origin <= 1 && p.State >= acPass && p.State <= acShootMove) return;
  // "Sometimes choose": shots and forward passes of team 0 wait for the
  // user.
  if (ControlMode == 2 && origin != 2 && team == 0 && Possession.team == 0 && !CrossPending() &&
      !KickoffPending) {
    // Crosses and shots ask at once. An ordinary pass asks depending on who plays it and where:
    // player 2 to player 5 asks when more than 80 ticks have passed since LastShotTick.
    bool ask = state == acHeadPass || state == acShoot || state == acShootMove;
    if (state == acPass && a >= 0) {
      bool outsideHalf = !p.InOwnHalf;
      if (player >= 1 && player <= 3 && a >= 4 && Tick - LastShotTick > 80) ask = true;
      if (player >= 4 && a >= 4 && outsideHalf) ask = true;
      if (a >= 1 && a <= 3 && outsideHalf) ask = true;
    }
    if (ask) {
      // The plan is dropped here, not stored; the player keeps what he had while the choice is
      // open.
      UserChoosing = 1;
      return;
    }
  }
  // ActionTicks is not touched, so a wait left on the player still runs down before the new kick.
  p.ActionOrigin = origin;
  p.State = state;
  p.ActionA = a;
  p.ActionB = b;
  p.DuelStarted = 0;
  LastActionKind = state;
  LastActionTeam = team;
}

// The other team's nearest player is on an outfield player with the ball:
// an outfield player of the defending team near the holder, or a fast ball.
bool SoccerMatch::DeflectCheck(int team, int player) const {
  int other = 1 - team;
  int o = NearestToBall[other][0];
  if (player == 0 || o == 0 || other != DefendingTeam || Possession.IsNone() || BallInGoal) return false;
  const SoccerPlayer& h = Pl(Possession);
  const SoccerPlayer& d = Players[other][o];
  // A true result makes KickPass aim at a random point and makes a dribble fly off in a random
  // direction. Speed 20 or more counts at any distance.
  return PointDistance(h.X, h.Y, d.X, d.Y) <= 100 || BallSpeed > 19;
}

// Turns a computer plan of team 0 into a dribble of origin 2 when the user is in charge. True
// tells the caller to give up its kick. Orders that already have origin 2 pass through, and so
// does the kickoff, whose flag is cleared on the way.
bool SoccerMatch::UserTakeover(int team, int player) {
  if (team != 0 || !(ControlMode <= 1 || UserChoosing) || player < 1 || CrossPending()) return false;
  SoccerPlayer& p = Players[team][player];
  if (p.ActionOrigin == 2) return false;
  if (KickoffPending) {
    KickoffPending = 0;
    return false;
  }
  // The reset comes first, since it would wipe the dribble and origin written below.
  ResetTeam(0);
  BallFree = 1;
  // TakeBall refuses outfield players until more than one tick after LastShotTick, so the ball is
  // not picked up again at once.
  LastShotTick = Tick;
  p.State = acDribble;
  p.ActionA = -1;
  p.ActionOrigin = 2;
  return true;
}

// Records who played the ball. BallAngle and BallSpeed must be final before the call, because
// RebuildAroundRgn shapes the region from them.
void SoccerMatch::AfterKick(int team, int player, bool pass) {
  BallAngle = NormalizeAngle(BallAngle);
  // Compared before Possession is overwritten; afterwards the change could not be seen.
  bool changed = Possession.team != team;
  Possession = {team, player};
  DefendingTeam = 1 - team;
  RebuildAroundRgn();
  SoccerPlayer& p = Players[team][player];
  p.MarkedBy = -1;
  if (pass) {
    ++PassChainCount;
    if (PassChainCount > 1)
      for (auto& m : Players[team]) m.PassMask = 0;
    // The formation shifts at chain lengths 2, 5, 8 and so on.
    if (PassChainCount % 3 == 2) ShiftFormation(team, -1);
  }
  // A change of team clears the other side's plans and the high bits of LineOverrunBits, while the
  // low four line bits stay. The chain restarts at 1 for a pass and at 0 for any other touch.
  if (changed) {
    ResetTeam(1 - team);
    ClearTrap(1 - team);
    LineOverrunBits &= 0x0F;
    PassChainCount = pass ? 1 : 0;
    ShiftFormation(1 - team, -1);
  }
}

// Follows a false result of KickBall, which means the ball already runs roughly towards the
// target. The ball is slowed and turned a quarter to either side, and the plan stays for another
// try after two ticks. A ball at 10 degrees with the aim at 0 goes to 100 or -80, outside the 50
// degree limit of a pass.
void SoccerMatch::RefusedKick(int team, int player) {
  SoccerPlayer& p = Players[team][player];
  BallSpeed = 3;
  p.ActionSide = FormGameRandom(2) == 0 ? -1 : 1;
  BallAngle = NormalizeAngle(BallAngle + p.ActionSide * kPi / 2);
  p.ActionTicks = 2;
}

// Plays both passes and crosses. The receiver is checked first, then the target is chosen, the
// user gets his chance, and only a successful KickBall changes the pass records.
void SoccerMatch::KickPass(int team, int player, bool cross) {
  SoccerPlayer& p = Players[team][player];
  int K = Sign(team);
  int r = p.ActionA;
  // Without a valid receiver, or while the user is choosing, the plan becomes a dribble that
  // PlayerAction runs in this same call.
  if (r < 0 || r > 6 || UserChoosing) {
    p.State = acDribble;
    p.ActionA = -1;
    PlayerAction(team, player);
    return;
  }
  if (cross && p.ActionOrigin >= 1) {
    if (p.ActionTicks > 0) {
      --p.ActionTicks;
      return;
    }
    // After the wait, a cross of origin 1 is dropped if the lanes favour a shot, and otherwise
    // three times in four.
    if (p.ActionOrigin == 1 && (LanesFavourShot(team, player) || FormGameRandom(4) > 0)) {
      ResetAction(team, player);
      return;
    }
  }
  SoccerPlayer& rec = Players[team][r];
  PixelPoint target;
  if (!cross && DeflectCheck(team, player)) {
    // A deflected pass goes 20 to 39 pixels from the passer in a random direction.
    PixelPoint off = PolarOffset(20 + FormGameRandom(20), Radians(FormGameRandom(360) - 180));
    target = {p.X + off.x, p.Y + off.y};
  } else if (cross) {
    // A cross aims above the receiver and slightly ahead of him: for team 0 and a receiver at
    // (300, 200) who is onside, the target is (310, 127).
    target = {rec.X + 10 * K, rec.Y - (rec.Offside ? 85 : 73)};
  } else {
    target = {rec.X + 3 * K, rec.Y};
  }
  if (UserTakeover(team, player)) return;
  if (!cross && p.ActionTicks > 0) {
    --p.ActionTicks;
    return;
  }
  if (!KickBall(cross ? 3 : 2, cross ? 1 : 0, target, Ball())) {
    RefusedKick(team, player);
    if (cross) p.ActionTicks = 5;
    return;
  }
  KickoffPending = 0;
  MarkOffside(team, player);
  if (rec.Offside) FlagPause = 0;
  // The receiver remembers who passed to him, and PassChoice uses this to stop the ball going
  // straight back.
  rec.PassReceived = player;
  rec.PassMask = p.PassMask | (1 << player);
  PassTarget = {team, r};
  LastPassTick = Tick;
  LastKicker = {team, player};
  BallFree = 1;
  if (cross) {
    // MoveBall places the ball over this receiver while the cross is pending, and ShootAction
    // treats his shot as a header.
    CrossTarget = {team, r};
    ++TeamStats[team][3];
    ThroughBallPending = 0;
    ThroughBall = kNobody;
  }
  Sound("KICK");
  ResetAction(team, player);
  AfterKick(team, player, true);
}

// Clears the ball when no good shot is open. The first of six areas without an opponent decides
// direction and speed, stored as an acKickAlong plan. With all six occupied nothing is stored, and
// ShootAction goes on with its shot.
void SoccerMatch::ClearanceEscape(int team, int player) {
  int K = Sign(team);
  struct Probe {
    bool box;
    int x1, x2, y1, y2;
  };
  // The columns are shape, x range and y range around the player, x counted in the direction of
  // attack. The first entry is an ellipse from 0 to 120 ahead and from -30 to 70 in y.
  const Probe probes[6] = {
      {false, 0, 120, -30, 70}, {true, -20, 20, 0, 70}, {true, 0, 100, -30, 50},
      {true, -30, 40, 0, 70},   {true, -20, 0, 0, 30},  {true, -70, -10, -50, 30},
  };
  for (int i = 0; i < 6; ++i) {
    const Probe& pr = probes[i];
    // SpaceFree returns true when an opponent is inside, so an occupied area is skipped.
    if (SpaceFree(team, player, pr.box, pr.y1, pr.y2, pr.x1, pr.x2)) continue;
    int speed = 5, angle = 0;
    switch (i) {
      case 0:
        // The formulas mirror the direction for the two teams; this one gives -15 degrees for team
        // 0 and -165 for team 1.
        speed = 6, angle = 75 * K - 90;
        break;
      case 1:
        angle = SpaceFree(team, player, true, 0, 70, 0, 20) ? 30 * team - 105 : 15 * K - 90;
        break;
      case 2:
        angle = 60 * K - 90;
        StartDash(team, player);
        break;
      case 3:
        angle = 90 - 15 * K;
        break;
      case 4:
        angle = 60 * team - 120;
        break;
      default:
        speed = 6, angle = 90 * K + 90;
        break;
    }
    SetAction(0, team, angle, speed, acKickAlong, player);
    return;
  }
}

// Runs a planned shot or header. One shot flies at a time: ShotTicks stays at 0 or above until the
// ball is taken or comes off a post, and further shots wait.
void SoccerMatch::ShootAction(int team, int player) {
  SoccerPlayer& p = Players[team][player];
  if (ShotTicks >= 0) return;
  if (p.Offside) {
    OffsideFreeKick(team, player);
    return;
  }
  bool header = CrossTarget.Is(team, player);
  // Opponents may have moved since the plan was made, so the lanes are worked out again. ShotAim
  // reads the stored result and must come second.
  p.ShotLanes = ShotLanesOf(team, player, header, p.ActionB);
  PixelPoint aim = ShotAim(team, player);
  if (header) {
    // Three headers in four connect. A miss is recorded in MissedHeader, which makes MoveBall slow
    // the ball faster.
    if (FormGameRandom(4) != 0) {
      GoalKind = FormGameRandom(4) != 0 ? gkHeader : gkHeader2;
      BallX = p.X - 30 * team + 15;
      BallY = p.Y - 83;
    } else {
      MissedHeader = {team, player};
      CrossTarget = kNobody;
      ResetAction(team, player);
      return;
    }
  }
  if (CrossPending() && !header) return;
  // ShotLanes up to 255 means that no shot pattern is open. The team is reset before the clearance
  // is planned, or the reset would wipe it; ActionB survives, so the power test below still works
  // if the shot goes ahead.
  if (p.ActionA == -1 && p.ShotLanes <= 255) {
    ResetTeam(team);
    BallFree = 1;
    ClearanceEscape(team, player);
    if (p.State == acKickAlong) return;
    // Every probe found an opponent: the shot goes as planned.
  }
  if (p.ActionTicks > 0) {
    --p.ActionTicks;
    return;
  }
  // One shot in forty is moved 12 pixels further from the middle of the goal.
  if (ExtraPeriod <= 1 && !TrapSprung[1 - team] && FormGameRandom(40) == 0) aim.y += aim.y < P.CY ? -12 : 12;
  if (UserTakeover(team, player)) return;
  bool power = p.ActionB == 7;
  if (!KickBall(4, power ? 1 : 0, aim, Ball())) {
    RefusedKick(team, player);
    return;
  }
  if (header) CrossTarget = kNobody;
  if (GoalKind == gkNone && FormGameRandom(4) == 0) GoalKind = gkShot;
  ++TeamStats[team][1];
  ShotTicks = 0;
  if (power) {
    PowerShotFlying = 1;
    PowerShotMark[team] = 1;
    GoalKind = gkPowerShot;
    ++TeamStats[team][6];
    // ShotChance acts as a percentage here: 22 makes 22 power shots in 100 good, and a good one
    // gives the other keeper a delay of 6.
    PowerShotGood = FormGameRandom(100) < ShotChance[team] ? 1 : 0;
    KeeperDelay[1 - team] = PowerShotGood ? 6 : 0;
    LastShotPowerTick = Tick;
  }
  // The shot is booked on player 0, so TakeBall's mate test keeps the shooter and his team-mates
  // off the moving ball. Scorer keeps the real shooter.
  LastKicker = {team, 0};
  Scorer = player;
  // Needs the speed KickBall has just set. A keeper reached by a hard shot parries it in
  // KeeperTakes instead of holding it.
  HardShot = (p.GoalDistance <= 105 && BallSpeed > 15 && !header && !PowerShotFlying) ? 1 : 0;
  if (Tick - LastShotTick > 20) Sound("KICK");
  LastShotTick = Tick;
  BallFree = 1;
  ResetAction(team, player);
  AfterKick(team, player, false);
}

// Runs over several calls: an optional wait, a first touch that sets ActionTicks to 6, further
// touches at 4 and 2, and the final kick at 0. PlayerAction calls it only with the ball in reach,
// so the count stands still otherwise.
void SoccerMatch::DuelAction(int team, int player) {
  SoccerPlayer& p = Players[team][player];
  int opp = p.ActionA;
  if (opp < 0 || opp > 6) {
    ResetAction(team, player);
    return;
  }
  SoccerPlayer& o = Players[1 - team][opp];
  // Sides 2 and 1 play forward at 15 and -15 degrees for team 0, and side 0 plays back at -165;
  // team 1 gets the mirrored angles.
  auto sideKick = [&] {
    if (p.ActionSide == 2) {
      BallAngle = Radians((10 * team + 1) * 15);
      BallSpeed = 6;
    } else if (p.ActionSide == 1) {
      BallAngle = Radians((10 * team + 1) * -15);
      BallSpeed = 5;
    } else {
      BallAngle = Radians((11 - 10 * team) * -15);
      BallSpeed = 5;
    }
  };
  if (!p.DuelStarted) {
    if (p.ActionTicks > 0) {
      --p.ActionTicks;
      return;
    }
    p.DuelStarted = 1;
    p.ActionTicks = 6;
    DuelMark = 1;
    LastDuelTick = Tick;
    p.Slowed = o.Slowed = 1;
    p.SlowedTick = o.SlowedTick = Tick;
    p.MarkedBy = opp;
    // Side 2 comes up once in five; sides 0 and 1 share the rest evenly.
    p.ActionSide = FormGameRandom(5) == 0 ? 2 : FormGameRandom(2);
    sideKick();
    AfterKick(team, player, false);
    return;
  }
  --p.ActionTicks;
  if (p.ActionTicks == 4 || p.ActionTicks == 2) {
    if (p.ActionSide == 2) {
      BallAngle = NormalizeAngle(BallAngle + Radians(15) * Sign(team));
      BallX -= 3 * Sign(team);
    } else {
      sideKick();
    }
    AfterKick(team, player, false);
    return;
  }
  if (p.ActionTicks > 0) return;
  // A ball that reached a goal line is sent back into the pitch, and one at a side line is sent
  // along it in the direction of attack. Without this the last kick could push it over the line
  // again.
  if (LineOverrunBits & 3) {
    BallAngle = (LineOverrunBits & 1) ? 0 : kPi;
    BallSpeed = 8;
    StartDash(team, player);
  } else if ((LineOverrunBits & 0x0C) != 0) {
    BallAngle = team * kPi;
    BallSpeed = 8;
  } else if (p.ActionSide == 2) {
    BallAngle = Radians((4 * team + 1) * -30);
    BallSpeed = 6;
  } else if (p.ActionSide == 1 && !SpaceFree(team, player, true, -60, 0, -20, 40)) {
    BallAngle = Radians((3 - 2 * team) * -45);
    BallSpeed = 4;
  } else {
    BallAngle = team == 0 ? Radians(-45) : Radians(-135);
    BallSpeed = 4;
  }
  LineOverrunBits &= ~0x0F;
  o.Y += 2;
  for (auto& m : Players[team]) m.PassMask = 0;
  ResetAction(team, player);
  AfterKick(team, player, false);
}

// Runs one step of the player's plan. A fall comes first because it goes on without the ball;
// every other plan needs the ball in reach.
void SoccerMatch::PlayerAction(int team, int player) {
  SoccerPlayer& p = Players[team][player];
  if (p.State == acFall) {
    FallenStep(team, player);
    return;
  }
  if (p.State == acNone) return;
  if (!BallInReach(team, player)) {
    // Out of reach, a player who is not the holder loses a pass, cross or duel plan, while a shot
    // plan survives, as the receiver set up by NewHolderDecision needs.
    if (!Possession.Is(team, player) && (p.State == acPass || p.State == acHeadPass || p.State == acDuel))
      ResetAction(team, player);
    return;
  }
  switch (p.State) {
    case acDribble: {
      if (BallHeight > 0 || p.HeaderWait > 0) return;
      if (DeflectCheck(team, player)) {
        BallAngle = Radians(FormGameRandom(360) - 180);
        BallSpeed = 6 + FormGameRandom(8);
        ResetAction(team, player);
        AfterKick(team, player, false);
        return;
      }
      // Near the corners it attacks a team with poor lanes turns the ball
      // back into the pitch while an opponent blocks the way on.
      int a = team == 0 ? 2 : 0;
      const PixelRect& c1 = P.CornerRt[a];
      const PixelRect& c2 = P.CornerRt[a + 1];
      bool nearCorner = c1.Offset(0, 0).Intersects({BallX - 60, BallY - 60, BallX + 60, BallY + 60}) ||
                        c2.Intersects({BallX - 60, BallY - 60, BallX + 60, BallY + 60});
      // The high bit marks a turn away from the corner and the low bit names the goal line. For
      // team 0, 0x12 makes DribbleStep run left; it clears the 2, and the 0x10 stays and bars
      // DashChance.
      int mark = team == 0 ? 0x12 : 0x11;
      if (nearCorner && Tick - LastShotTick > 79 && p.ShotLanes < 256) {
        // True when an opponent is within 60 pixels ahead and none is within 60 behind.
        bool danger =
            SpaceFree(team, player, true, -30, 30, 0, 60) && !SpaceFree(team, player, true, -30, 30, -60, 0);
        if ((LineOverrunBits & 0xF0) == 0) {
          int end = team == 0 ? P.FieldRt.right - BallX : BallX - P.FieldRt.left;
          // The chance grows towards the goal line: 1 in 20 at 50 pixels, 1 in 10 on the line.
          bool drawn = FormGameRandom(std::max(1, end / 5 + 10)) == 0;
          if (danger && drawn) {
            LineOverrunBits = mark;
          } else if (c1.Contains(BallX, BallY) || c2.Contains(BallX, BallY)) {
            int second = NearestToBall[team][1];
            if (!drawn || Players[team][second].ShotLanes >= 256) LineOverrunBits = mark;
          }
        } else if (!danger) {
          LineOverrunBits &= 0x0F;
        }
      }
      DribbleStep(team, player);
      if (player >= 4) BallFree = 1;
      ResetAction(team, player);
      LastKicker = kNobody;
      BallHeight = 0;
      AfterKick(team, player, false);
      return;
    }
    case acPass:
      KickPass(team, player, false);
      return;
    case acHeadPass:
      KickPass(team, player, true);
      return;
    case acShoot:
    case acShootMove:
      ShootAction(team, player);
      return;
    case acDuel:
      DuelAction(team, player);
      return;
    case acKickToPoint:
      if (p.ActionA < 0) {
        p.ActionA = 6 + FormGameRandom(3);
        DribbleStep(team, player);
        ResetAction(team, player);
        AfterKick(team, player, false);
        return;
      }
      if (KickBall(7, 0, {p.ActionA, p.ActionB}, Ball())) {
        Sound("KICK");
        LastKicker = {team, player};
        ResetAction(team, player);
        AfterKick(team, player, false);
      } else {
        RefusedKick(team, player);
      }
      return;
    case acKickAlong:
      if (p.ActionA < 0) {
        p.ActionA = 6 + FormGameRandom(3);
        DribbleStep(team, player);
      } else {
        // Speed and angle come straight from the plan, so unlike a kick through KickBall this one
        // cannot be refused.
        BallSpeed = p.ActionA;
        BallAngle = NormalizeAngle(Radians(p.ActionB));
        MarkOffside(team, player);
        Sound("KICK");
        LastKicker = {team, player};
      }
      ResetAction(team, player);
      AfterKick(team, player, false);
      return;
    case acMoveToPlace:
      p.AttackCol = p.ActionA;
      p.AttackRow = p.ActionB;
      if (p.AtPlace) ResetAction(team, player);
      return;
    case acFinishA:
      p.State = acDribble;
      p.ActionA = -1;
      return;
    case acDash:
      StartDash(team, player);
      p.State = acDribble;
      p.ActionA = -1;
      PlayerAction(team, player);
      return;
    default:
      return;
  }
}

// Sets the ball's next angle and speed. Line bits come first and are used up here, then crowding
// in the other half outside the penalty area, then a free run. A negative ActionA means a random
// speed of 5 or 6.
void SoccerMatch::DribbleStep(int team, int player) {
  SoccerPlayer& p = Players[team][player];
  bool planned = p.ActionA >= 0;
  int speed = planned ? p.ActionA : 5 + FormGameRandom(2);
  double angle;
  int bits = LineOverrunBits & 0x0F;
  // Keeps the ball from trailing more than 6 or 7 pixels behind the runner.
  auto keepBall = [&] {
    if (team == 0)
      BallX = std::max(BallX, p.X - 6);
    else
      BallX = std::min(BallX, p.X + 7);
  };
  if (bits & 1) {
    angle = 0, speed = 5;
    BallX = std::max(BallX, p.X - 6);
    LineOverrunBits &= ~0x0F;
  } else if (bits & 2) {
    angle = kPi, speed = 5;
    BallX = std::min(BallX, p.X + 7);
    LineOverrunBits &= ~0x0F;
  } else if (bits & 0x0C) {
    angle = team * kPi, speed = 8;
    LineOverrunBits &= ~0x0F;
  } else {
    bool inOwnHalfRect = team == 0 ? BallX < P.CX : BallX >= P.CX;
    bool inOtherArea = P.PenaltyArea[1 - team].Contains(BallX, BallY);
    if ((p.Crowding & 1) && !inOwnHalfRect && !inOtherArea) {
      if (!(p.Crowding & 4) && p.DribbleSide != 2) {
        angle = Radians(team == 0 ? -FormGameRandom(30) - 60 : -FormGameRandom(30) - 120);
        p.DribbleSide = 3;
        if (planned) speed = 5;
      } else if (!(p.Crowding & 2) && p.DribbleSide != 3) {
        angle = Radians(team == 0 ? 60 - FormGameRandom(30) : FormGameRandom(30) + 120);
        p.DribbleSide = 2;
      } else if (p.Crowding & 8) {
        angle = Radians(team == 0 ? 30 - FormGameRandom(60) : 150 + FormGameRandom(60));
        if (DashChance(team, player)) StartDash(team, player);
        p.DribbleSide = 1;
        if (planned) speed = 6;
      } else {
        int d = FormGameRandom(30) - 60;
        angle = Radians(team == 0 ? d : 180 - d);
        p.DribbleSide = 4;
        if (team == 1 && planned) speed = 6;
      }
    } else {
      int K = Sign(team);
      // Players 1 and 4 drift to one side and 3 and 5 to the other, unless the crowding bit of
      // that side turns them round; the rest run within about 30 degrees of straight ahead.
      if (player == 1 || player == 4) {
        int sign = (p.Crowding & 2) ? -1 : 1;
        angle = Radians(team == 0 ? sign * FormGameRandom(30) : sign * (150 + FormGameRandom(30)));
      } else if (player == 3 || player == 5) {
        int sign = (p.Crowding & 4) ? 1 : -1;
        angle = Radians(team == 0 ? sign * FormGameRandom(30) : sign * (150 + FormGameRandom(30)));
      } else {
        angle = Radians(team == 0 ? 30 - FormGameRandom(60) : 150 + FormGameRandom(60));
      }
      (void)K;
      keepBall();
      p.DribbleSide = 1;
    }
  }
  BallAngle = NormalizeAngle(angle);
  BallSpeed = std::max(speed, 1);
}

// Allows one dash at a time, with nobody fallen and no corner turn under way, and only when the
// nearest opponent is within 40 pixels on both axes.
bool SoccerMatch::DashChance(int team, int player) {
  if (CrossPending() || !Dasher.IsNone() || !Fallen.IsNone() || (LineOverrunBits & 0xF0) ||
      !DashAllowed[team] || !BallInReach(team, player))
    return false;
  const SoccerPlayer& p = Players[team][player];
  const SoccerPlayer& o = Players[1 - team][NearestToBall[1 - team][0]];
  return std::abs(o.X - p.X) <= 40 && std::abs(o.Y - p.Y) <= 40;
}

void SoccerMatch::StartDash(int team, int player) {
  Dasher = {team, player};
  DashTicks = 12 + FormGameRandom(8);
  Players[team][player].Slowed = 0;
}

// Decides what a keeper does with the ball: play on a ball from his own side, parry a hard shot,
// or hold it and give it to a mate. The shared shot state is cleared after the choice because the
// branches still read it.
void SoccerMatch::KeeperTakes(int team) {
  SoccerPlayer& k = Players[team][0];
  ResetAll();
  CrossTarget = MissedHeader = kNobody;
  ThroughBall = kNobody;
  // SetAction refuses passes while a through ball is pending, so this must be cleared before the
  // keeper's pass is planned.
  ThroughBallPending = 0;
  ClearTrap(-1);
  LastActionKind = 0;
  bool ownSide = (LastKicker.team == team && LastKicker.player > 0) || Possession.team == team;
  if (ownSide) {
    if (KeeperKickMode == -999 || FormGameRandom(2) != 0) {
      int r = PassChoice(0, team, 0, 0, 1, 6, 0);
      if (r < 0) r = 1 + FormGameRandom(3);
      Possession = {team, 0};
      DefendingTeam = 1 - team;
      SetAction(1, team, 0, r, acPass, 0);
    } else {
      int deg;
      // Team 1 gets the mirror image of team 0: with mode -1 and d = 30 the angles are -30 and
      // -150.
      if (KeeperKickMode == -1 || KeeperKickMode == 1) {
        int d = FormGameRandom(80);
        deg = KeeperKickMode == -1 ? -d : d;
        if (team == 1) deg = KeeperKickMode == -1 ? d - 180 : 180 - d;
      } else {
        bool down = FormGameRandom(2) == 0;
        int d = FormGameRandom(40);
        deg = down ? -(40 + d) : 40 + d;
        if (team == 1) deg = down ? d - 140 : 140 - d;
      }
      BallAngle = NormalizeAngle(Radians(deg));
      BallSpeed = 10 + FormGameRandom(10);
      LastKicker = {team, 0};
      AfterKick(team, 0, false);
    }
  } else if (HardShot) {
    BallAngle = NormalizeAngle(Radians(FormGameRandom(360) - 180));
    BallSpeed = 6 + FormGameRandom(6);
    // MoveBall keeps the ball at the keeper for three moves, and TakeBall passes him over until
    // the mark is back at 0.
    KeeperHoldMark[team] = 3;
    Possession = {team, 0};
    DefendingTeam = 1 - team;
    GoalKind = gkParry;
    if (Tick - LastRestartTick > 20) Sound("KICK");
  } else {
    Possession = {team, 0};
    DefendingTeam = 1 - team;
    int r = PassChoice(0, team, 0, 0, 1, 6, 0);
    if (r >= 0 && Players[team][r].BallDistance > 200) r = -1;
    if (r < 0 && ComputerChooses(team)) {
      std::array<int, 3> near{};
      int n = 0;
      for (int i = 0; i < 7 && n < 3; ++i)
        if (NearestToBall[team][i] != 0) near[n++] = NearestToBall[team][i];
      // There are six outfield players, so three entries are filled and each index is valid.
      r = near[FormGameRandom(3)];
    }
    if (r >= 0) {
      SetAction(1, team, 0, r, acPass, 0);
    } else {
      int deg = team == 1 ? FormGameRandom(120) + 120 : FormGameRandom(120) - 60;
      BallAngle = NormalizeAngle(Radians(deg));
      BallSpeed = 8 + FormGameRandom(4);
      KeeperHoldMark[team] = 0;
      LastKicker = {team, 0};
      AfterKick(team, 0, false);
    }
  }
  KeeperHasBall = 1;
  HardShot = 0;
  BallHeight = 0;
  CheerArmed[1 - team] = 0;
  ShotTicks = -1;
  PowerShotFlying = 0;
  KeeperKickMode = -999;
  LastRestartTick = Tick;
}

// Finds who gets the ball. Both keepers are asked before any outfield player, starting with the
// dashing team or else FirstTeam, and the first player who qualifies ends the search.
void SoccerMatch::TakeBall() {
  if (SetPieceTicks >= 0) return;
  int first = !Dasher.IsNone() ? Dasher.team : FirstTeam;
  for (int i = 0; i < 2; ++i) {
    int t = i == 0 ? first : 1 - first;
    bool holds = KeeperHasBall && Possession.Is(t, 0);
    if (BallInReach(t, 0) && Tick > 1 && Tick - LastRestartTick > 1 && !holds && KeeperHoldMark[t] == 0) {
      KeeperTakes(t);
      return;
    }
  }
  if (CrossPending() && ShotTicks < 0) return;
  for (int i = 0; i < 2; ++i) {
    int t = i == 0 ? first : 1 - first;
    for (int k = 1; k < 7; ++k) {
      if (!BallInReach(t, k)) continue;
      SoccerPlayer& p = Players[t][k];
      if (KickoffPending) {
        StartTick = 15;
        // The kickoff goes to the nearest other player; if that is the keeper, the third in the
        // list is used.
        int r = NearestToBall[t][1] == k ? NearestToBall[t][0] : NearestToBall[t][1];
        if (r == 0) r = NearestToBall[t][2];
        Possession = {t, k};
        DefendingTeam = 1 - t;
        SetAction(1, t, 0, r, acPass, k);
        return;
      }
      if (p.Offside && BallHeight == 0 && SetPieceTicks < 0 && Decided < 0) {
        OffsideFreeKick(t, k);
        return;
      }
      bool beaten = !Possession.IsNone() && Possession.team != t && Pl(Possession).MarkedBy == k;
      bool keeperOther =
          KeeperHasBall && !Possession.IsNone() && Possession.player == 0 && Possession.team != t;
      // While a mate's ball is moving, only the player it was meant for may take it: after a pass
      // from 2 to 5, player 4 lets it run.
      bool fromMate = LastKicker.team == t && !LastKicker.Is(t, k) && BallSpeed > 0 && !PassTarget.Is(t, k);
      bool holderMoving = Possession.Is(t, k) && BallSpeed > 0;
      if (p.State != acNone || p.Slowed || BallHeight != 0 || CrossPending() || !MissedHeader.IsNone() ||
          beaten || Tick - LastShotTick <= 1 || p.Offside || holderMoving || keeperOther || fromMate)
        continue;
      // He takes the ball.
      bool changed = Possession.team != t;
      ShotTicks = -1;
      if (changed) {
        CrossTarget = MissedHeader = kNobody;
        Dasher = kNobody;
        DashTicks = 0;
        ThroughBall = kNobody;
        ThroughBallPending = 0;
        ClearTrap(-1);
        FreeKickTaken = 0;
        // The mark flips only if the sound was really played, because && stops at a false
        // CheersOn.
        if (CheersOn && host_->PlaySound("KANSEI")) CheerMark[t] ^= 1;
        if (Tick - LastPassTick <= 30) ++TeamStats[t][7];
        PassChainCount = 0;
        GoalKind = gkNone;
      } else {
        CrossTarget = MissedHeader = kNobody;
        if (!Dasher.IsNone()) Dasher = {t, k};
      }
      Possession = {t, k};
      DefendingTeam = 1 - t;
      LastKicker = kNobody;
      PassTarget = kNobody;
      KeeperHasBall = 0;
      BallFree = 0;
      if (ComputerChooses(t)) NewHolderDecision(t, k);
      return;
    }
  }
}

// Picks the holder's next plan in order of worth: a close shot, a pass to a better placed shooter,
// a shot of his own, a long shot, a pass under pressure, a through ball, and last a dash, duel or
// dribble. Each step is skipped once an earlier one has settled the matter.
void SoccerMatch::NewHolderDecision(int team, int player) {
  if (BallHeight != 0) return;
  SoccerPlayer& p = Players[team][player];
  const SoccerPlayer& otherKeeper = Players[1 - team][0];
  int shotKind = -1;
  int receiver = -1;
  int runner = -1;
  if (player >= 4 && (p.ShotLanes & 8) &&
      (AroundRgn.Intersects(otherKeeper.ReachRect) || BallX < P.FieldRt.left + 80 ||
       BallX >= P.FieldRt.right - 80)) {
    // Kind 7 is the one ShootAction plays as a power shot; a ShotChance of 15 gives it half the
    // time here.
    shotKind = FormGameRandom(30) < ShotChance[team] ? 7 : 6;
  } else if (p.GoalDistance <= 120) {
    shotKind = FormGameRandom(50) < ShotChance[team] ? 7 : 1;
  } else {
    int level = p.ShotLanes >> 8;
    // The first try wants two more open patterns than the holder has and a mate within 180 pixels
    // of the goal; the second wants one more and allows 210.
    for (int attempt = 0; attempt < 2 && receiver < 0; ++attempt) {
      int r = PassChoice(3, team, level + 2 - attempt, 0, 0, 6, player);
      if (r >= 0 && Players[team][r].GoalDistance > (attempt == 0 ? 180 : 210)) r = -1;
      receiver = r;
    }
    if (receiver >= 0) {
      const SoccerPlayer& rec = Players[team][receiver];
      bool five = FormGameRandom(2) == 0;
      int a = (PointDistance(p.X, p.Y, rec.X, rec.Y) > 150 || rec.GoalDistance > 120) ? -1 : 0;
      // The receiver gets his shot plan now, and the holder's pass to him is planned further down.
      // From far out a is -1, so he may clear the ball if no pattern is open when it arrives.
      SetAction(1, team, five ? 5 : 4, a, five ? acShootMove : acShoot, receiver);
    } else if (LanesFavourShot(team, player) && !BallInCorner) {
      const PixelRect& ga = P.GoalArea[1 - team];
      if (BallX >= ga.left && BallX < ga.right) {
        shotKind = FormGameRandom(70) < ShotChance[team] ? 7 : 6;
      } else if (p.GoalDistance <= 210 || FormGameRandom(2) == 0) {
        shotKind = 6;
      }
    }
    if (receiver < 0 && shotKind < 0 && LongShot(team, player)) shotKind = 7;
    if (receiver < 0 && shotKind < 0 && (p.Crowding & 7)) {
      if (p.Role >= 3) {
        receiver = PassChoice(2, team, 1, 0, 0, 6, player);
        if (receiver < 0) receiver = PassChoice(2, team, 0, 0, 0, 6, player);
      } else if (Tick - LastShotTick < 81 || TrapSprung[team]) {
        receiver = PassChoice(0, team, 0, 0, 1, 6, player);
      } else {
        receiver = PassChoice(3, team, 0, 0, 0, 6, player);
      }
    }
    if (receiver < 0 && shotKind < 0 && FormGameRandom(3) == 0 && !ThroughBallPending &&
        Possession.team == team) {
      int oppNearest = NearestToBall[1 - team][0];
      if (!BallInReach(1 - team, oppNearest)) {
        int tb = ThroughBallChoice(team, player);
        if (tb >= 0) {
          runner = tb;
          ThroughBall = {team, tb};
          ThroughBallPending = 1;
          ResetAction(team, player);
          ResetAction(team, tb);
        }
      }
    }
  }
  if (shotKind >= 0) {
    SetAction(0, team, shotKind, (p.ShotLanes & 7) ? 0 : -1, acShoot, player);
    return;
  }
  if (runner >= 0) {
    SetAction(0, team, 0, runner, acHeadPass, player);
    return;
  }
  if (receiver >= 0) {
    SetAction(0, team, 0, receiver, acPass, player);
    return;
  }
  bool justMarked = DuelMark && Tick - LastDuelTick <= 6 && p.MarkedBy >= 0;
  if (p.Slowed || !justMarked) {
    int oppNearest = NearestToBall[1 - team][0];
    const SoccerPlayer& o = Players[1 - team][oppNearest];
    PixelRect inner{p.ReachRect.left + 3, p.ReachRect.top + 3, p.ReachRect.right - 3, p.ReachRect.bottom - 3};
    if (DashChance(team, player)) {
      SetAction(0, team, 0, 0, acDash, player);
    } else if (oppNearest > 0 && inner.Contains(o.X, o.Y)) {
      if (FoulPossible(team, player))
        StartFall(team, player, oppNearest);
      else if (o.MarkedBy < 0)
        SetAction(0, team, 0, oppNearest, acDuel, player);
    } else if (p.HeaderWait == 0) {
      SetAction(0, team, -1, -1, acDribble, player);
      if (MostAdvanced[team] == player)
        ClearTrap(1 - team);
      else
        TrapCheck(1 - team);
    }
  } else if (p.MarkedBy >= 0) {
    // The marking opponent starts the duel, so team and player are swapped in this call.
    SetAction(0, 1 - team, 0, player, acDuel, p.MarkedBy);
  }
}

}  // namespace pm::soccer
