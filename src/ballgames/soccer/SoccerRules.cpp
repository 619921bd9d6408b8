// The rules: offside and the offside trap, fouls, free kicks and penalty
// kicks.
#include <algorithm>
#include <cmath>

#include "ballgames/soccer/SoccerMatch.h"

namespace pm::soccer {

// Flags the team-mates who stand offside at the moment of the kick. Old flags are cleared before
// the early returns, so a call that judges nobody still wipes the last judgement.
void SoccerMatch::MarkOffside(int team, int kicker) {
  for (auto& t : Players)
    for (auto& p : t) p.Offside = 0;
  if (Decided >= 0 || BallInGoal || KeeperHoldMark[0] > 0 || KeeperHoldMark[1] > 0 || KeeperHasBall) return;
  if (SetPieceKicker.Is(team, kicker)) return;
  int K = Sign(team);
  const SoccerPlayer& kick = Players[team][kicker];
  const SoccerPlayer& last = Players[1 - team][LastDefender[1 - team]];
  bool kickerBeyond = K * (kick.X - last.X) > 0;
  for (int i = 0; i < 7; ++i) {
    if (i == kicker) continue;
    SoccerPlayer& p = Players[team][i];
    // K turns both directions into "larger is further forward". The line is the defender, or the
    // kicker when he is already past that defender, with 6 pixels of tolerance. With K 1, a kicker
    // at 400 and the defender at 480, a team-mate is offside from 487; with the kicker at 500,
    // from 507.
    bool offside = kickerBeyond ? K * (p.X - kick.X) > 6 : K * (p.X - last.X) > 6;
    if (offside) {
      p.Offside = 1;
      ResetAction(team, i);
    }
  }
}

// A negative team clears both. Team 0 is touched only in ControlMode 3, the same condition under
// which TrapCheck sets a trap for it.
void SoccerMatch::ClearTrap(int team) {
  for (int t = 0; t < 2; ++t) {
    if (team >= 0 && t != team) continue;
    if (t == 0 && ControlMode != 3) continue;
    TrapSprung[t] = 0;
    TrapTicks[t] = 0;
    TrapAttacker[t] = -1;
  }
}

// Only sets the trap and notes the attacker; ReexamineTrap and TrapFollowUp release it. TrapTicks
// of 1 or more is the pause after a release, during which no new trap is set.
void SoccerMatch::TrapCheck(int team) {
  if (TrapTicks[team] >= 1) return;
  if (team == 0 && ControlMode != 3) return;
  int other = 1 - team;
  int att = MostAdvanced[other];
  if (Possession.Is(other, att)) return;
  const SoccerPlayer& a = Players[other][att];
  const SoccerPlayer& last = Players[team][LastDefender[team]];
  // The attacker stands behind the last defender (seen from his own
  // attacking direction) by less than the trap distance.
  int behind = Sign(other) * (last.X - a.X);
  // Standing level counts, standing exactly at the trap distance does not.
  if (behind >= 0 && behind < TrapDistance[team] && a.ShotLanes > 255) {
    TrapSprung[team] = 1;
    TrapAttacker[team] = att;
  }
}

void SoccerMatch::ReexamineTrap() {
  int d = Possession.IsNone() ? DefendingTeam : 1 - Possession.team;
  // The random number is drawn only while a trap is set, so reordering the test would change the
  // sequence of draws. A running pause counts 2, 3, 4 and returns to 0 on its fourth call.
  if (!TrapSprung[d] || FormGameRandom(4) != 0) {
    if (TrapTicks[d] > 0 && ++TrapTicks[d] >= 5) TrapTicks[d] = 0;
  } else {
    ClearTrap(d);
    // Must follow ClearTrap, which sets the ticks to 0.
    TrapTicks[d] = 1;
  }
}

// When the noted attacker gets the ball the trap is released and the formation shifted. ClearTrap
// also forgets the attacker, so this happens once per trap.
void SoccerMatch::TrapFollowUp() {
  for (int t = 0; t < 2; ++t)
    if (TrapSprung[t] && TrapAttacker[t] >= 0 && Possession.Is(1 - t, TrapAttacker[t])) {
      ClearTrap(t);
      ShiftFormation(t, 2);
    }
}

// StartFall sets LastTackleTick, so more than 120 ticks must pass between two falls, and nobody
// may still be lying.
bool SoccerMatch::FoulPossible(int /*team*/, int /*player*/) const {
  return TackleFoulFlag && Decided < 0 && Tick - LastTackleTick > 120 && Fallen.IsNone();
}

// Brings the player down and freezes the fouler. What follows from it, a penalty, a free kick or
// play going on, is decided later by FallenStep.
void SoccerMatch::StartFall(int team, int player, int fouler) {
  SoccerPlayer& p = Players[team][player];
  Sound("TACKLE");
  LastTackleSoundTick = Tick;
  // Judged by the ball's position, not the player's, in the area of the fouling side.
  FoulInArea = P.PenaltyArea[1 - team].Contains(BallX, BallY) ? 1 : 0;
  ResetAll();
  CrossTarget = MissedHeader = kNobody;
  ThroughBall = kNobody;
  ThroughBallPending = 0;
  Dasher = kNobody;
  DashTicks = 0;
  // Written after ResetAll, so that the general reset cannot undo the fall.
  p.State = acFall;
  p.ActionA = fouler;
  p.ActionB = -1;
  // FallenStep counts this down to 0 for the decision and on to -8 for getting up, so the player
  // lies for 18 steps in the area and 12 elsewhere.
  p.ActionTicks = FoulInArea ? 10 : 4;
  Fallen = {team, player};
  LastTackleTick = Tick;
  FallSide = (p.Pose & 2) ? 1 : 0;
  p.Pose = 4 + 2 * FallSide;
  // GetUp takes back only 25 and 17 of these 45 and 35 pixels, so he rises 20 pixels aside and 18
  // lower than he stood.
  p.X += FallSide ? -45 : 45;
  p.Y += 35;
  p.ReachRect = {};
  Fouler = {1 - team, fouler};
  SoccerPlayer& f = Pl(Fouler);
  f.Speed = 0;
  f.Pose = (1 - team) == 0 ? 0 : 2;
  BallSpeed = 3;
  FoulSpot = Ball();
}

// Runs once per step while the player lies: the decision falls when the counter reaches 0, and he
// rises at -8.
void SoccerMatch::FallenStep(int team, int player) {
  SoccerPlayer& p = Players[team][player];
  --p.ActionTicks;
  if (p.ActionTicks == 0) {
    int foulTeam = Fouler.IsNone() ? 1 - team : Fouler.team;
    int foulPlayer = Fouler.IsNone() ? 0 : Fouler.player;
    // Leaves out the outer 160 pixels at both ends: on the standard pitch X must lie from 260 to
    // 602 for a free kick.
    bool between = p.X >= P.CornerRt[0].left + 160 && p.X < P.CornerRt[2].right - 160;
    if (ShotTicks < 0 && FoulInArea && PenaltyFlag) {
      PenaltyTicks = 0;
      PenaltyTeam = foulTeam;
      KeeperKickMode = -999;
      ++TeamStats[team][4];
      ++TeamStats[foulTeam][2];
      ClearTrap(-1);
      ShotChance = {0, 0};
      Sound("WHISTLE");
    } else if (SetPieceTicks < 0 && !FoulInArea && between && FormGameRandom(2) == 0) {
      StartFreeKick(1, foulTeam, foulPlayer);
    } else {
      ++TeamStats[foulTeam][9];
      // No whistle: play goes on, the foul is only counted and the fallen player is slowed.
      p.Slowed = 1;
      p.SlowedTick = Tick;
    }
    // Ends the standstill that StartFall put on the fouler.
    if (!Fouler.IsNone()) Pl(Fouler).Speed = 3;
  } else if (p.ActionTicks <= -8) {
    GetUp();
  }
}

// Called by FallenStep and also by the set piece and penalty steps, which cannot wait for the
// countdown; it does nothing when nobody lies. Fallen is cleared last because the lines before
// still use it.
void SoccerMatch::GetUp() {
  if (Fallen.IsNone()) return;
  SoccerPlayer& p = Pl(Fallen);
  if (SetPieceTicks < 0) {
    p.Slowed = 1;
    p.SlowedTick = Tick;
  }
  p.Pose = FallSide ? 2 : 0;
  p.State = acNone;
  p.ActionTicks = 0;
  ResetAction(Fallen.team, Fallen.player);
  p.X += FallSide ? 25 : -25;
  p.Y -= 17;
  p.ReachRect = ReachRectOf(Fallen.team, Fallen.player, p.X, p.Y);
  Fallen = kNobody;
}

void SoccerMatch::OffsideFreeKick(int team, int /*player*/) {
  // The offside player's team gives the free kick away; the player who
  // passed to him is the offender of the record.
  StartFreeKick(2, team, Possession.team == team ? Possession.player : 6);
}

// Only prepares the kick by fixing the spot and the taker. Setting SetPieceTicks to 0 starts the
// count that SetPieceStep carries on.
void SoccerMatch::StartFreeKick(int kind, int offendingTeam, int offendingPlayer) {
  Sound("WHISTLE");
  FlagPause = -1;
  PowerShotFlying = 0;
  SetPieceTicks = 0;
  SetPieceKind = kind;
  // A pending cross target decides the spot first, then the place of the foul, then the ball.
  if (!CrossTarget.IsNone()) {
    SetPieceSpot = {Pl(CrossTarget).X, Pl(CrossTarget).Y};
  } else if (kind == 1) {
    SetPieceSpot = FoulSpot;
    if (offendingPlayer >= 0) Players[offendingTeam][offendingPlayer].Pose ^= 1;
  } else {
    SetPieceSpot = Ball();
  }
  SetPieceSpot.x = std::clamp(SetPieceSpot.x, P.FieldRt.left, P.FieldRt.right - 1);
  SetPieceSpot.y = std::clamp(SetPieceSpot.y, P.BallMinY, P.BallMaxY);
  FreeKickTaken = 1;
  int b = 1 - offendingTeam;
  bool deep = offendingTeam == 0 ? SetPieceSpot.x < P.FSRt[0].left : SetPieceSpot.x >= P.FSRt[1].right;
  int taker;
  // Inside its own penalty area the goalkeeper takes the kick. Elsewhere the first player in the
  // list with a fitting role does, and the head of the list if none fits.
  if (P.PenaltyArea[b].Contains(SetPieceSpot)) {
    taker = 0;
  } else {
    std::array<int, 7> list{};
    NearestPlayers(b, SetPieceSpot, list, true, false);
    taker = list[0];
    // Close to the offending side's goal line only roles 1 and 2 qualify, further out roles 1 to
    // 4.
    int high = deep ? 2 : 4;
    for (int i = 0; i < 6; ++i)
      if (Players[b][list[i]].Role >= 1 && Players[b][list[i]].Role <= high) {
        taker = list[i];
        break;
      }
  }
  SetPieceKicker = {b, taker};
  ++TeamStats[offendingTeam][kind == 1 ? 2 : 5];
}

// Runs the free kick by its tick count: wall and speeds at 1, the ball on the spot at 15, players
// walking to their places from 16, and the kick at 46 at the latest.
void SoccerMatch::SetPieceStep() {
  ++SetPieceTicks;
  if (SetPieceKicker.IsNone()) {
    SetPieceTicks = -1;
    return;
  }
  int b = SetPieceKicker.team;
  int d = 1 - b;
  int taker = SetPieceKicker.player;
  // Orders come from the program for team 1, for ControlMode 2 and up, and whenever the goalkeeper
  // takes the kick.
  bool computer = b == 1 || ControlMode >= 2 || taker == 0;
  SetPieceLocked = computer ? 1 : 0;
  bool spotInFS = P.FSRt[d].Contains(SetPieceSpot);
  if (SetPieceTicks == 1) {
    for (int t = 0; t < 2; ++t)
      for (int k = 0; k < 7; ++k) Players[t][k].Speed = t == b ? (k == taker ? 6 : 8) : 10;
    WallSet.fill(0);
    if (spotInFS) {
      PixelPoint gp = P.GoalPoint[d];
      // Two fifths of the way from the spot to the goal. A spot at X 250 and a goal point at 96
      // put the wall at (750 + 192) / 5 = 188.
      PixelPoint wall{(SetPieceSpot.x * 3 + gp.x * 2) / 5, (SetPieceSpot.y * 3 + gp.y * 2) / 5};
      double dir = DirectionTo(SetPieceSpot, gp);
      std::array<int, 7> list{};
      NearestPlayers(d, SetPieceSpot, list, true, false);
      for (int i = 0; i < 3; ++i) {
        PixelPoint place = wall;
        if (i > 0) {
          // The second and third defender stand 30 pixels to either side, at right angles to the
          // line of the shot.
          PixelPoint off = PolarOffset(30, dir + (i == 1 ? kPi / 2 : -kPi / 2));
          place = {wall.x + off.x, wall.y + off.y};
        }
        // A place off the field is dropped, which leaves a smaller wall.
        if (place.x < P.FieldRt.left || place.x >= P.FieldRt.right) continue;
        WallPlace[list[i]] = place;
        WallSet[list[i]] = 1;
      }
    }
    ResetAll();
    CrossTarget = MissedHeader = kNobody;
    Dasher = kNobody;
    DashTicks = 0;
    BallSpeed = 0;
    // The tick is already 1 and the kind still set, so this frame carries the foul or offside mark
    // that makes the replay hold it.
    RecordReplayFrame();
    return;
  }
  if (SetPieceTicks == 15) {
    GetUp();
    ShotChanceOn = 1;
    BallX = SetPieceSpot.x;
    BallY = SetPieceSpot.y;
    BallHeight = 0;
    BallSpeed = 0;
    RebuildAroundRgn();
    for (int g = 0; g < 2; ++g) BallGoalDistance[g] = PointDistance(Ball(), P.GoalPoint[g]);
    ClearTrap(-1);
    // Old marks would let the test below find everyone in place at once and skip the walk.
    for (auto& t : Players)
      for (auto& p : t) p.AtPlace = 0;
    return;
  }
  if (SetPieceTicks < 16) return;
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 7; ++k) PositionPlayer(t, k);
  bool defendersPlaced = true;
  for (int k = 0; k < 7; ++k) defendersPlaced = defendersPlaced && Players[d][k].AtPlace;
  bool takerPlaced = Players[b][taker].AtPlace != 0;
  // Jumps ahead as soon as the taker and all defenders stand ready; the taker's team-mates are not
  // waited for.
  if (SetPieceTicks <= 45 && takerPlaced && defendersPlaced) SetPieceTicks = 46;
  // The kick is taken once the taker is at his place after tick 45, and at
  // tick 46 at the latest.
  if (SetPieceTicks < 46) {
    if (spotInFS) UpdateShotChance(b);
    return;
  }
  // SetPieceKicker still names the taker, so this call clears the old flags and marks nobody:
  // there is no offside from the kick itself.
  MarkOffside(b, taker);
  bool attackingHalf = b == 0 ? BallX > P.CX : BallX < P.CX;
  auto shoot = [&](int kind) { SetAction(1, b, kind, 0, acShoot, taker); };
  auto pass = [&](int r) { SetAction(1, b, 0, r, acPass, taker); };
  if (computer) {
    if (attackingHalf) {
      if (FormGameRandom(70) < ShotChance[b]) {
        shoot(7);
      } else if (LanesFavourShot(b, taker)) {
        shoot(8);
      } else {
        int r = PassChoice(2, b, 1, 0, 0, 6, taker);
        // A pass has to bring the ball nearer to the goal, unless there is no chance of a shot
        // anyway.
        if (r >= 0 && (ShotChance[b] == 0 || Players[b][r].GoalDistance < Players[b][taker].GoalDistance))
          pass(r);
        else
          shoot(7);
      }
    } else {
      // In the own half a pass comes first, then a shot if there is any chance, then a second
      // search with other settings.
      int r = PassChoice(0, b, 0, 0, 1, 6, taker);
      if (r >= 0) {
        pass(r);
      } else if (ShotChance[b] > 0) {
        shoot(7);
      } else {
        r = PassChoice(1, b, 0, 0, 3, 6, taker);
        // The set piece always ends: without any receiver the taker passes
        // to the nearest team-mate who is neither he nor the goalkeeper.
        if (r < 0)
          for (int i = 0; i < 7 && r < 0; ++i) {
            int c = NearestToBall[b][i];
            if (c != taker && c != 0) r = c;
          }
        pass(r);
      }
    }
  } else if (Players[b][taker].State < acPass || Players[b][taker].State > acShootMove) {
    // The user gave no order in time: the taker keeps the ball.
    SetAction(1, b, -1, -1, acDribble, taker);
  }
  // Ends the raised speeds given at tick 1.
  for (auto& t : Players)
    for (auto& p : t) p.Speed = 3;
  SetPieceTicks = -1;
  SetPieceKind = -1;
  SetPieceKicker = kNobody;
  SetPieceLocked = 0;
  WallSet.fill(0);
  LastRestartTick = Tick;
  // The taker has the ball at his feet, so he moves to the head of the list, which must contain
  // him.
  if (taker != 0) {
    auto& list = NearestToBall[b];
    auto it = std::find(list.begin(), list.end(), taker);
    std::rotate(list.begin(), it, it + 1);
  }
  // The first frame carries the end mark. SetPieceTicks is already -1, so neither frame is marked
  // as a foul or offside and the replay does not hold them.
  RecordReplayFrame(true);
  RecordReplayFrame();
}

// Counts up from the 0 set by FallenStep: tick 1 records the scene, tick 23 sets up the players,
// tick 24 decides the kick and ends it.
void SoccerMatch::PenaltyStep() {
  ++PenaltyTicks;
  int O = PenaltyTeam;
  int kicking = 1 - O;
  int KO = Sign(O);
  const PixelPoint gp = P.GoalPoint[O];
  if (PenaltyTicks == 1) RecordReplayFrame();
  if (PenaltyTicks == 23) {
    GetUp();
    const PixelRect& area = P.PenaltyArea[O];
    // Tests only X, so players above and below the area are moved out as well.
    auto inColumn = [&](int x) { return O == 0 ? x < area.right : x >= area.left; };
    for (int t = 0; t < 2; ++t)
      for (int k = 0; k < 7; ++k) {
        if (t == O && k == 0) continue;
        SoccerPlayer& p = Players[t][k];
        bool move = inColumn(p.X) || (t == kicking && (k == 4 || k == 5));
        if (!move) continue;
        // At the left goal, where the area ends at 250, a draw of 10 gives 40 and puts the player
        // at X 290.
        int out = 50 - FormGameRandom(30);
        p.X = O == 0 ? area.right + out : area.left - out;
        p.Pose = O == 0 ? 2 : 0;
      }
    SoccerPlayer& keeper = Players[O][0];
    keeper.X = gp.x + 16 * KO;
    keeper.Y = gp.y - 10;
    SoccerPlayer& kicker = Players[kicking][6];
    kicker.X = gp.x + 115 * KO;
    kicker.Y = gp.y;
    kicker.Pose = O == 0 ? 2 : 0;
    // From the 80th minute a kicking side that is behind in counter 0 also sends players 1 to 3
    // forward and its goalkeeper to about the centre line.
    if (GameSeconds >= 4800 && TeamStats[O][0] > TeamStats[kicking][0]) {
      for (int k = 1; k <= 3; ++k) {
        SoccerPlayer& p = Players[kicking][k];
        int out = 50 - FormGameRandom(30);
        p.X = O == 0 ? area.right + out : area.left - out;
      }
      Players[kicking][0].X = P.CX - 30 + FormGameRandom(60);
    }
    BallX = gp.x + 110 * KO;
    BallY = gp.y;
    BallSpeed = 0;
    BallHeight = 0;
    RebuildAroundRgn();
    Possession = {kicking, 6};
    DefendingTeam = O;
  }
  if (PenaltyTicks == 24) {
    PenaltyOutcome o;
    if (penalty_) {
      o = penalty_->Resolve(kicking);
    } else {
      DrawnPenaltyKick drawn(draw_);
      o = drawn.Resolve(kicking);
    }
    // Row and dive -1 are the kicker's left: up the screen when team 0 kicks
    // at the right goal, down when team 1 kicks at the left one.
    int rowSign = kicking == 0 ? 1 : -1;
    SoccerPlayer& keeper = Players[O][0];
    // With team 0 kicking, a dive of -1 puts the keeper 30 pixels higher, at gp.y - 40; with team
    // 1 kicking the same dive takes him to gp.y + 20.
    keeper.Y = gp.y - 10 + o.dive * 30 * rowSign;
    if (o.goal) {
      GoalKind = gkPenalty;
      ScoringTeam = kicking;
      Scorer = 6;
      Players[kicking][6].Pose |= 1;
      // Ten pixels beyond the goal point, so inside the goal.
      BallX = gp.x - 10 * KO;
      BallY = gp.y + o.row * 30 * rowSign;
      BallSpeed = 0;
    } else {
      // Without a goal the keeper has the ball, whatever row was chosen, and the kicking side
      // becomes the defending one.
      BallX = keeper.X;
      BallY = keeper.Y;
      BallSpeed = 0;
      PowerShotFlying = 0;
      KeeperKickMode = o.dive;
      Possession = {O, 0};
      DefendingTeam = kicking;
    }
    ++TeamStats[kicking][1];
    // PenaltyTicks is still 24, so all nine frames carry the penalty mark and the replay holds
    // each for seven draws, 63 in all. Resetting the ticks first would lose that.
    for (int i = 0; i < 9; ++i) RecordReplayFrame();
    if (!Fouler.IsNone()) Pl(Fouler).Speed = 3;
    Fouler = kNobody;
    PenaltyTicks = -1;
    LastRestartTick = Tick;
    RebuildAroundRgn();
  }
  // Positions were set directly above, so the reach rectangles are brought up to date on each
  // call.
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 7; ++k) {
      SoccerPlayer& p = Players[t][k];
      p.ReachRect = ReachRectOf(t, k, p.X, p.Y);
    }
}

}  // namespace pm::soccer
