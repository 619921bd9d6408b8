// The kick-off set-up and the formation shift.
#include "ballgames/soccer/SoccerMatch.h"

namespace pm::soccer {

namespace {
// One player's role and grid cells, indexed by player number. For players 1 to 6 the defence and
// attack cells are only starting values, redrawn by ShiftFormation at the end of the set-up.
struct CellRow {
  int role;
  int kickoffCol, kickoffRow;
  int defenceCol, defenceRow;
  int attackCol, attackRow;
};
// Team 0's cells; team 1 mirrors every column.
constexpr CellRow kCells[7] = {
    {0, 0, 6, 0, 6, 0, 6},  {2, 2, 3, 1, 4, 2, 3},  {1, 2, 6, 1, 6, 3, 6},  {2, 2, 9, 1, 8, 2, 9},
    {3, 4, 5, 3, 5, 11, 5}, {3, 4, 7, 3, 7, 11, 7}, {4, 5, 6, 4, 6, 12, 6},
};
}  // namespace

void SoccerMatch::PutPlayerAt(SoccerPlayer& p, int x, int y) {
  p.X = x;
  p.Y = y;
}

void SoccerMatch::SetUpKickoff() {
  // The side other than ScoringTeam kicks off: 0 gives 1, 1 gives 0, and -1 gives 0. This has to
  // be read before ScoringTeam is set back to -1 further down.
  int kicking = (ScoringTeam + 1) % 2;
  if (kicking < 0) kicking = 0;
  Possession = {kicking, 6};
  LastKicker = {kicking, 6};
  DefendingTeam = 1 - kicking;
  LastActionKind = 0;

  BallX = BallPrevX = P.CX;
  BallY = BallPrevY = P.CY;
  BallTargetX = P.CX;
  BallTargetY = P.CY;
  BallSpeed = 0;
  BallFree = 1;
  KeeperHasBall = BallRaised = BallInGoal = BallHeight = LineOverrunBits = 0;
  RebuildAroundRgn();
  for (int g = 0; g < 2; ++g) BallGoalDistance[g] = PointDistance(Ball(), P.GoalPoint[g]);

  for (int t = 0; t < 2; ++t) {
    PlaceRadius[t] = 10;
    FormationWeight[0][t] = 10;
    GoalShake[t] = 0;
    TrapSprung[t] = TrapTicks[t] = 0;
    CheerArmed[t] = 0;
    TrapDistance[t] = 35;
    KeeperDelay[t] = 2;
    ShotChance[t] = 0;
    DashAllowed[t] = 0;
  }
  FirstTeam = FormGameRandom(2);
  TackleFoulFlag = PenaltyFlag = 0;
  KeeperRushFlag = FormGameRandom(2) == 0 ? 1 : 0;
  Tick = 0;
  GameSeconds = GoalClock;
  KickoffPending = 1;

  SelectedPlayer = -1;
  FlagPause = -1;
  CrossTarget = Dasher = MissedHeader = SetPieceKicker = Fallen = Fouler = kNobody;
  ScoringTeam = Scorer = -1;
  DashTicks = 0;
  AfterGoalTicks = PenaltyTicks = SetPieceTicks = ShotTicks = -1;
  SetPieceKind = -1;
  FreeKickTaken = 0;
  TrailStart = {-999, -999};
  TrailOn = 0;
  PowerShotFlying = PowerShotGood = 0;
  PowerShotMark = {0, 0};
  ShotChanceOn = 1;
  UserChoosing = 0;
  AskedChoice = -1;
  SetPieceLocked = 0;
  ThroughBall = kNobody;
  ThroughBallPending = 0;
  GoalKind = gkNone;
  LastShotTick = LastPassTick = LastRestartTick = LastTackleTick = LastTackleSoundTick = -999;
  LastShotPowerTick = LastDuelTick = -999;
  KeeperKickMode = -999;
  KickSpeed = 0;
  FoulSpot = {};
  FoulInArea = 0;
  BallInCorner = 0;
  KeeperHoldMark = {0, 0};
  PostMark = {0, 0};
  PassChainCount = PassChainTicks = 0;
  CheerMark = {0, 0};
  KeeperWide = {0, 0};
  ContactMask = {0, 0};
  BestLanePlayer = {6, 6};
  WallSet.fill(0);
  DuelMark = 0;
  FallSide = 0;
  host_->SetPitchCursor(true);

  for (int t = 0; t < 2; ++t) {
    for (int k = 0; k < 7; ++k) {
      SoccerPlayer& p = Players[t][k];
      const CellRow& c = kCells[k];
      // Clears what the player carried over from earlier play, so it must stay ahead of the
      // assignments.
      p = SoccerPlayer{};
      p.Team = t;
      p.Role = c.role;
      p.MinX = 145;
      p.MaxX = P.W - 145;
      p.MinY = 120;
      p.MaxY = P.H - 20;
      int col = c.kickoffCol;
      int row = c.kickoffRow;
      // The kicking team's players 4 and 5 stand one column further on, and one of them keeps its
      // row: FirstTeam 0 gives rows 4 and 7, FirstTeam 1 gives rows 5 and 8. The other team's pair
      // takes rows 4 and 8.
      if ((k == 4 || k == 5) && t == kicking) ++col;
      if (k == 4 && !(t == kicking && FirstTeam != 0)) --row;
      if (k == 5 && !(t == kicking && FirstTeam != 1)) ++row;
      PixelPoint at = P.Cell(t, col, row);
      PutPlayerAt(p, at.x, at.y);
      p.DefenceCol = c.defenceCol;
      p.DefenceRow = c.defenceRow;
      p.AttackCol = c.attackCol;
      p.AttackRow = c.attackRow;
      p.KickoffCol = c.defenceCol;
      p.KickoffRow = c.defenceRow;
      p.Speed = 3;
      p.HeaderArmed = 1;
      p.AtPlace = 1;
      p.PassReceived = -1;
      p.InOwnHalf = 1;
      p.DribbleSide = 1;
      p.MarkedBy = -1;
    }
  }
  KeeperLineX[0] = P.FieldGrid[0][6].x;
  KeeperLineX[1] = P.FieldGrid[13][6].x;
  // Player 6 of the kicking team leaves its cell for a spot beside the ball. The next loop
  // measures from the final positions, so this move comes first.
  SoccerPlayer& taker = Pl(Possession);
  taker.X = kicking == 0 ? P.CX - 15 : P.CX + 15;
  taker.Y = P.CY - 10;
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 7; ++k) {
      SoccerPlayer& p = Players[t][k];
      p.ReachRect = ReachRectOf(t, k, p.X, p.Y);
      p.BallDistance = PointDistance(p.X, p.Y, BallX, BallY);
      p.GoalDistance = PointDistance({p.X, p.Y}, P.GoalPoint[1 - t]);
      // The bearing is taken from 60 pixels above the player's Y. Beyond a quarter turn either way
      // the ball lies to the left and the pose is 2; otherwise it is 0.
      p.BallBearing = DirectionTo(p.X, p.Y - 60, BallX, BallY);
      p.Pose = (p.BallBearing > kPi / 2 || p.BallBearing < -kPi / 2) ? 2 : 0;
    }
  ReplayPlaying = 0;
  Ring.Reset();
  // Team 0 goes first because team 1's cells are checked against team 0's new ones. Without the
  // reset of TrapSprung and ShotTicks above, these calls could return without drawing.
  ShiftFormation(0, 4);
  ShiftFormation(1, 4);
  host_->SetInterval(107);
}

void SoccerMatch::ShiftFormation(int team, int mode) {
  if (TrapSprung[team] || ShotTicks >= 0) return;
  // A ball more than 100 pixels above or below the centre shifts the second choice of each defence
  // box by one row: with s at 1, defence1 covers rows 5 to 6 instead of 4 to 5.
  int s = BallY < P.CY - 100 ? -1 : BallY > P.CY + 100 ? 1 : 0;
  struct Box {
    int left, top, right, bottom;
  };
  auto pick = [&](Box a, Box b) { return FormGameRandom(2) == 0 ? a : b; };
  Box attack4 = pick({8, 2, 10, 4}, {9, 1, 12, 3});
  Box attack6 = pick({11, 5, 12, 7}, {9, 4, 12, 8});
  Box attack5 = pick({8, 8, 10, 10}, {9, 9, 12, 11});
  Box defence1 = pick({1, 4, 3, 5}, {1, 4 + s, 2, 5 + s});
  Box defence2 = pick({1, 6, 3, 6}, {2, 6 + s, 3, 6 + s});
  Box defence3 = pick({1, 7, 3, 8}, {1, 7 + s, 2, 8 + s});

  auto& me = Players[team];
  me[0].DefenceCol = 0;
  // Mode 4 keeps the keeper's attack column at 0 without a draw. Otherwise column 1 takes a 0 and
  // then a 1, about one time in four.
  if (mode == 4 || FormGameRandom(2) == 1)
    me[0].AttackCol = 0;
  else
    me[0].AttackCol = FormGameRandom(2);

  // A cell collides with the same kind of cell of a lower-indexed team-mate
  // or, for team 1, of a lower-indexed player of team 0 at the mirrored
  // column (both teams' cells are in team 0's orientation).
  auto collides = [&](int k, int col, int row, bool attack) {
    for (int j = 0; j < k; ++j) {
      const SoccerPlayer& m = me[j];
      if (attack ? (m.AttackCol == col && m.AttackRow == row) : (m.DefenceCol == col && m.DefenceRow == row))
        return true;
      if (team == 1) {
        const SoccerPlayer& o = Players[0][j];
        if (attack ? (o.AttackCol == 13 - col && o.AttackRow == row)
                   : (o.DefenceCol == 13 - col && o.DefenceRow == row))
          return true;
      }
    }
    return false;
  };
  // The row is drawn first where one cell takes two draws.
  auto drawCell = [&](int k, int colBase, int colSpan, int rowBase, int rowSpan, bool attack) {
    for (int tries = 0;; ++tries) {
      int row = rowBase + FormGameRandom(rowSpan);
      int col = colBase + FormGameRandom(colSpan);
      // A scripted source can repeat one colliding cell for ever; after many
      // tries the first free cell of the box is taken instead.
      if (tries >= 200) {
        // Moving r and c to their ends leaves both loops at the first free cell. If the box has
        // none, the last drawn cell stays and is accepted below, so the search ends even then.
        for (int r = rowBase; r < rowBase + rowSpan; ++r)
          for (int c = colBase; c < colBase + colSpan; ++c)
            if (!collides(k, c, r, attack)) row = r, col = c, r = rowBase + rowSpan, c = colBase + colSpan;
      }
      if (!collides(k, col, row, attack) || tries >= 200) {
        if (attack) {
          me[k].AttackCol = col;
          me[k].AttackRow = row;
        } else {
          me[k].DefenceCol = col;
          me[k].DefenceRow = row;
        }
        return;
      }
    }
  };
  auto drawBox = [&](int k, Box b, bool attack) {
    // Box bounds are inclusive, hence the added 1: columns 8 to 10 make a span of 3.
    drawCell(k, b.left, b.right - b.left + 1, b.top, b.bottom - b.top + 1, attack);
  };
  // Players 1 to 3 share columns 4 to 6 but have separate rows, 2 to 4, 5 to 7 and 8 to 10, so
  // they cannot collide with each other.
  drawCell(1, 4, 3, 2, 3, true);
  drawCell(2, 4, 3, 5, 3, true);
  drawCell(3, 4, 3, 8, 3, true);
  drawBox(4, attack4, true);
  drawBox(6, attack6, true);
  drawBox(5, attack5, true);

  drawBox(1, defence1, false);
  drawBox(2, defence2, false);
  drawBox(3, defence3, false);
  drawCell(4, 2, 3, 3, 2, false);
  drawCell(6, 2, 3, 5, 3, false);
  drawCell(5, 2, 3, 8, 2, false);

  KeeperDelay[team] = FormGameRandom(6) + 1;

  // Only the team in possession makes this draw, and it gets 1 three times in four; the other team
  // gets 0 without using up a draw.
  RndDefensePos[team][0] = (Possession.team == team && FormGameRandom(4) > 0) ? 1 : 0;
  // Modes 2 and 3 fix the flags of players 1 to 6. Other modes lean towards 0 three times in four,
  // with a 1 for one in three of players 1 to 3 and one in five of players 4 to 6; the last branch
  // turns these odds round.
  if (mode == 2) {
    for (int k = 1; k < 7; ++k) RndDefensePos[team][k] = 0;
  } else if (mode == 3) {
    for (int k = 1; k < 7; ++k) RndDefensePos[team][k] = 1;
  } else if (FormGameRandom(4) != 0) {
    for (int k = 1; k <= 3; ++k) RndDefensePos[team][k] = FormGameRandom(3) == 0 ? 1 : 0;
    for (int k = 4; k <= 6; ++k) RndDefensePos[team][k] = FormGameRandom(5) == 0 ? 1 : 0;
  } else {
    for (int k = 1; k <= 3; ++k) RndDefensePos[team][k] = FormGameRandom(3) > 0 ? 1 : 0;
    for (int k = 4; k <= 6; ++k) RndDefensePos[team][k] = FormGameRandom(5) > 0 ? 1 : 0;
  }
  FormationWeight[1][team] = FormGameRandom(2) + 1;
  FormationWeight[2][team] = 1;
  FormationWeight[3][team] = FormGameRandom(2) + 1;
  FormationWeight[4][team] = 1;
  FormationWeight[5][team] = FormGameRandom(2) + 1;
  FormationWeight[6][team] = 1;
  // The last weight follows the ball: 3 while it is above the centre, 1 when level with it or
  // below.
  FormationWeight[7][team] = BallY < P.CY ? 3 : 1;
}

}  // namespace pm::soccer
