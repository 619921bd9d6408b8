// Where the players run: targets by role, set-piece places, celebrations,
// movement and the fields that follow from a player's position.
#include <algorithm>
#include <cmath>

#include "ballgames/soccer/SoccerMatch.h"

namespace pm::soccer {

// RefreshPlayer stores this box in ReachRect and tests the ball against it. The first matching
// case wins, so a cross receiver gets the raised box even if he is the keeper.
PixelRect SoccerMatch::ReachRectOf(int team, int player, int x, int y) const {
  // The box lies 60 to 85 pixels above the feet and reaches farther forward than back: x - 10 to x
  // + 30 for team 0, x - 30 to x + 10 for team 1.
  if (CrossTarget.Is(team, player)) return {x - 20 * team - 10, y - 85, x - 20 * team + 30, y - 60};
  if (player == 0) {
    // A good power shot gets past the goalkeeper it flies at.
    if (PowerShotFlying && PowerShotGood && Possession.team == 1 - team) return {};
    bool shotPlan = (LastActionKind == acShoot || LastActionKind == acShootMove) && Possession.team != team;
    return {x - 10, y - 10, x + 9, y + (shotPlan ? 18 : 16)};
  }
  if (LastKicker.Is(team, player)) return {x - 12, y - 12, x + 11, y + 5};
  if (Possession.Is(team, player)) return {x - 10, y - 10, x + 9, y + 2};
  bool otherPlan = LastActionTeam == 1 - team && (LastActionKind == acPass || LastActionKind == acShoot);
  return {x - 10, y - 10, x + 9, y + (otherPlan ? 5 : 2)};
}

int SoccerMatch::WeightedBetween(int a, int b, int wa, int wb) const {
  // The weights must not add up to zero. Integer division drops the fraction: a = 100, b = 200
  // with weights 1 and 3 give 700 / 4 = 175.
  int r = (a * wa + b * wb) / (wa + wb);
  if (AfterGoalTicks == -1) {
    if (r > b) r = b;
    if (r < a) r = a;
  }
  return r;
}

void SoccerMatch::NearestPlayers(int team, PixelPoint point, std::array<int, 7>& list, bool skipKeeper,
                                 bool useHomeCells) const {
  auto dist = [&](int k) {
    const SoccerPlayer& p = Players[team][k];
    PixelPoint at = useHomeCells ? P.Cell(team, p.DefenceCol, p.DefenceRow) : PixelPoint{p.X, p.Y};
    return PointDistance(at, point);
  };
  int n = 0;
  for (int k = skipKeeper ? 1 : 0; k < 7; ++k) list[n++] = k;
  // Without the keeper only six entries are sorted. The seventh slot is filled with 0, so a caller
  // must not read it as the farthest field player.
  for (int i = n; i < 7; ++i) list[i] = 0;
  for (int i = 0; i < n - 1; ++i)
    for (int j = i + 1; j < n; ++j)
      if (dist(list[j]) < dist(list[i])) std::swap(list[i], list[j]);
}

// A loose ball counts as defending for both teams. So does the team's own possession inside its
// own penalty area, which keeps the defenders back until the ball is out.
bool SoccerMatch::Defending(int team) const {
  return Possession.team != team || P.PenaltyArea[team].Contains(BallX, BallY);
}

void SoccerMatch::RoleTarget(int team, int player, int& tx, int& ty) {
  const RoleView v = MakeRoleView(team, player);
  switch (Players[team][player].Role) {
    case 0:
      return KeeperTarget(v, tx, ty);
    case 1:
      return CentralDefenderTarget(v, tx, ty);
    case 2:
      return SideDefenderTarget(v, tx, ty);
    case 3:
      return MidfielderTarget(v, tx, ty);
    default:
      return ForwardTarget(v, tx, ty);
  }
}

// Gathers what the role methods share, worked out anew for each player, so it reflects the
// possession and shot state at the moment of the call.
SoccerMatch::RoleView SoccerMatch::MakeRoleView(int team, int player) {
  const SoccerPlayer& p = Players[team][player];
  RoleView v;
  v.team = team;
  v.player = player;
  v.K = Sign(team);
  v.defending = Defending(team);
  // Defenders react to a shot only after the keeper's delay: with a delay of 3, ShotTicks of 2
  // gives false and 3 gives true. A negative ShotTicks means no shot.
  v.shotUnderWay = ShotTicks >= 0 && ShotTicks >= KeeperDelay[team];
  v.attackCell = CellPoint(team, p.AttackCol, p.AttackRow);
  v.defenceCell = CellPoint(team, p.DefenceCol, p.DefenceRow);
  // The test for nobody must come first, because the holder is looked up by his team and player
  // number.
  if (!Possession.IsNone() && Possession.team != team) {
    const SoccerPlayer& h = Pl(Possession);
    v.holderFarOut = team == 0 ? h.X > P.PenaltyArea[0].right + 90 : h.X < P.PenaltyArea[1].left - 90;
  }
  v.ownGoal = P.GoalPoint[team];
  // Despite its source this is not used as a weight: it is compared with player numbers 1 and 3,
  // to name the side defender who pairs with the centre.
  v.pair7 = FormationWeight[7][team];
  return v;
}

// Keeps a marking defender from dropping too deep. If the grid line for team 0 is at 120, an x of
// 80 becomes 120 and 300 stays; team 1 is limited from the other side.
int SoccerMatch::HoldMarkingX(int team, int x) const {
  return team == 0 ? std::max(x, P.FieldGrid[1][7].x) : std::min(x, P.FieldGrid[12][7].x);
}

void SoccerMatch::BehindBall(int K, int& tx, int& ty) const {
  tx = BallX - 16 * K;
  ty = BallY;
}

// The offside trap: level with the most advanced opponent, when it is sprung.
bool SoccerMatch::TrapX(int team, int K, int& x) const {
  if (!TrapSprung[team]) return false;
  const SoccerPlayer& a = Players[1 - team][MostAdvanced[1 - team]];
  // This is 35 pixels farther from the team's own goal than that opponent, which leaves him behind
  // the line. When the trap is not sprung, x keeps the caller's value.
  x = a.X + 35 * K;
  return true;
}

// The keeper stands on its line, across the way of a shot or cross to the goal.
void SoccerMatch::KeeperTarget(const RoleView& v, int& tx, int& ty) {
  const int team = v.team;
  const int K = v.K;
  const PixelPoint ownGoal = v.ownGoal;
  tx = KeeperLineX[team];
  // With neither shot nor cross, the keeper covers the line from the ball to a point 10 pixels in
  // front of the goal centre.
  PixelPoint to{ownGoal.x + 10 * K, ownGoal.y};
  bool shot = ShotTicks >= 0 && ShotTicks >= KeeperDelay[team];
  if (shot)
    to = ShotAimPoint;
  else if (CrossPending())
    to = {Pl(CrossTarget).X, Pl(CrossTarget).Y - 72};
  // Finds where the line from the ball to the aim point crosses the keeper's x. Ball (450, 300),
  // aim (50, 200) and keeper x 90 give 300 - 90 = 210. Equal x values would divide by zero, so the
  // aim's y is taken instead.
  if (to.x != BallX)
    ty = BallY +
         static_cast<int>(std::lround(static_cast<double>(to.y - BallY) * (tx - BallX) / (to.x - BallX)));
  else
    ty = to.y;
  // During a shot the keeper may leave the goal's width to follow the aim point, and KeeperWide
  // keeps its last value.
  if (!shot) {
    const PixelRect& g = P.GoalRect[team];
    ty = std::clamp(ty, g.top - 5, g.bottom + 5);
    // Marks a keeper within 15 pixels of a post, which lets CentralDefenderTarget fill the goal
    // mouth. For a goal from 180 to 260, ty of 195 sets the flag, 196 to 244 clear it and 245 sets
    // it again.
    KeeperWide[team] = (std::abs(ty - g.top) <= 15 || std::abs(ty - g.bottom) <= 15) ? 1 : 0;
  }
}

// The central defender: its attack cell, the line of a shot, the goal mouth
// while the keeper is out, its defence cell, or between its man and the goal.
void SoccerMatch::CentralDefenderTarget(const RoleView& v, int& tx, int& ty) {
  const int team = v.team;
  const int player = v.player;
  const int K = v.K;
  const bool defending = v.defending;
  const bool shotUnderWay = v.shotUnderWay;
  const bool holderFarOut = v.holderFarOut;
  const PixelPoint attackCell = v.attackCell;
  const PixelPoint defenceCell = v.defenceCell;
  const PixelPoint ownGoal = v.ownGoal;
  const auto& opp = Players[1 - v.team];
  if (!defending) {
    tx = attackCell.x, ty = attackCell.y;
    return;
  }
  // He keeps the depth of his defence cell and moves only sideways, into the row of the cross
  // receiver or the ball.
  if (shotUnderWay) {
    tx = defenceCell.x;
    ty = CrossPending() ? Pl(CrossTarget).Y : BallY;
    return;
  }
  int chaser = NearestToBall[team][0];
  // Two cases leave the goal mouth open: the keeper is out of place and nearest to the ball, or he
  // stands near a post while a side defender chases.
  if ((chaser == 0 && !Players[team][0].AtPlace) || (KeeperWide[team] && (chaser == 1 || chaser == 3))) {
    PixelPoint home = CellPoint(team, 0, 6);
    tx = home.x, ty = home.y;
    return;
  }
  if ((RndDefensePos[team][player] && FirstDefender[team] != 2) || holderFarOut) {
    tx = defenceCell.x, ty = defenceCell.y;
    return;
  }
  int fd = FirstDefender[team];
  if (fd == 2) {
    BehindBall(K, tx, ty);
  } else {
    // He takes over the man whom the busy side defender would mark: opponent 4 when defender 1 is
    // on the ball, 5 when it is defender 3, otherwise the forward.
    const SoccerPlayer& m = opp[fd == 1 ? 4 : fd == 3 ? 5 : 6];
    tx = WeightedBetween(m.X, ownGoal.x, FormationWeight[2][team], FormationWeight[1][team]);
    ty = WeightedBetween(m.Y, ownGoal.y, FormationWeight[2][team], FormationWeight[1][team]);
  }
  tx = HoldMarkingX(team, tx);
}

// The side defenders: up the wing in attack; in defence the line of a shot,
// their defence cells or between the opposing forwards and the goal.
void SoccerMatch::SideDefenderTarget(const RoleView& v, int& tx, int& ty) {
  const int team = v.team;
  const int player = v.player;
  const int K = v.K;
  const bool defending = v.defending;
  const bool shotUnderWay = v.shotUnderWay;
  const bool holderFarOut = v.holderFarOut;
  const PixelPoint defenceCell = v.defenceCell;
  const PixelPoint ownGoal = v.ownGoal;
  const int pair7 = v.pair7;
  SoccerPlayer& p = Players[v.team][v.player];
  const auto& opp = Players[1 - v.team];
  if (!defending) {
    // When either side defender has the ball, both shift their row the same way by random amounts,
    // drawn again on each call. The limits keep the row within 0 to 12.
    int row = p.AttackRow;
    if (Possession.Is(team, 1)) row = std::max(0, row - FormGameRandom(3));
    if (Possession.Is(team, 3)) row = std::min(12, row + FormGameRandom(3));
    PixelPoint c = CellPoint(team, p.AttackCol, row);
    tx = c.x, ty = c.y;
    return;
  }
  if (shotUnderWay) {
    tx = defenceCell.x;
    ty = CrossPending() ? Pl(CrossTarget).Y : BallY;
    return;
  }
  if ((RndDefensePos[team][player] && FirstDefender[team] != player) || holderFarOut) {
    tx = defenceCell.x, ty = defenceCell.y;
    // The paired side defender fills the centre when defender 2 is drawn to the ball or lies on
    // the ground.
    if (player == pair7 && (NearestToBall[team][0] == 2 || Fallen.Is(team, 2))) {
      const SoccerPlayer& cb = Players[team][2];
      PixelPoint c = CellPoint(team, cb.DefenceCol, cb.DefenceRow);
      tx = c.x, ty = c.y;
    }
    return;
  }
  int fd = FirstDefender[team];
  if (player == 1) {
    if (fd == 1) {
      BehindBall(K, tx, ty);
    } else {
      // With the central defender on the ball, the side defender covers the goal centre; otherwise
      // he aims 34 pixels to his side. For a goal centre at 220 that is 186 here and 254 for
      // defender 3.
      int gy = fd == 2 ? ownGoal.y : ownGoal.y - 34;
      tx = WeightedBetween(opp[4].X, ownGoal.x, FormationWeight[4][team], FormationWeight[3][team]);
      ty = WeightedBetween(opp[4].Y, gy, FormationWeight[4][team], FormationWeight[3][team]);
    }
  } else {
    if (fd == 3) {
      BehindBall(K, tx, ty);
    } else {
      int gy = fd == 2 ? ownGoal.y : ownGoal.y + 34;
      tx = WeightedBetween(opp[5].X, ownGoal.x, FormationWeight[6][team], FormationWeight[5][team]);
      ty = WeightedBetween(opp[5].Y, gy, FormationWeight[6][team], FormationWeight[5][team]);
    }
  }
  tx = HoldMarkingX(team, tx);
}

// The midfielders: their attack cells (or the forward's when it cuts in),
// the offside trap, their defence cells or beside the man they mark.
void SoccerMatch::MidfielderTarget(const RoleView& v, int& tx, int& ty) {
  const int team = v.team;
  const int player = v.player;
  const int K = v.K;
  const bool defending = v.defending;
  const PixelPoint attackCell = v.attackCell;
  const PixelPoint defenceCell = v.defenceCell;
  const int pair7 = v.pair7;
  SoccerPlayer& p = Players[v.team][v.player];
  const auto& opp = Players[1 - v.team];
  if (!defending) {
    tx = attackCell.x, ty = attackCell.y;
    if (Possession.Is(team, 6)) {
      const SoccerPlayer& f = Players[team][6];
      const PixelRect& g = P.GoalRect[team];
      // Midfielder 4 watches the rows above the goal's top edge and 5 those below its bottom edge,
      // so at most one of them takes the forward's cell and the other keeps his own.
      bool take = player == 4 ? (f.Y < g.top && f.Heading > 0) : (f.Y > g.bottom && f.Heading < 0);
      if (take) {
        PixelPoint c = CellPoint(team, f.AttackCol, f.AttackRow);
        tx = c.x, ty = c.y;
      }
    }
    return;
  }
  // The trap comes before cell and marking. Only x is set by it; the player holds his present row.
  if (TrapX(team, K, tx)) {
    ty = p.Y;
    return;
  }
  // The number is compared without the team, so a midfielder also drops to his cell when the
  // opponent with his own number has the ball.
  if (RndDefensePos[team][player] || Possession.player == player) {
    tx = defenceCell.x, ty = defenceCell.y;
    return;
  }
  // Normally he marks the opponent with his own number. If side defender 1 is the paired one,
  // midfielder 4 takes the forward instead; if it is 3, midfielder 5 does.
  int marked = player;
  if (player == 4 && pair7 == 1) marked = 6;
  if (player == 5 && pair7 == 3) marked = 6;
  tx = opp[marked].X + 20 * K;
  ty = opp[marked].Y + 15;
}

// The forward: its attack cell (or a midfielder's when one cuts in), the
// offside trap or its defence cell.
void SoccerMatch::ForwardTarget(const RoleView& v, int& tx, int& ty) {
  const int team = v.team;
  const int player = v.player;
  const int K = v.K;
  const PixelPoint attackCell = v.attackCell;
  const PixelPoint defenceCell = v.defenceCell;
  SoccerPlayer& p = Players[v.team][v.player];
  // This differs from Defending: the forward also stays up while the ball is in the holder's own
  // penalty area, whichever team holds it. His own keeper's possession counts only through that
  // second test.
  bool attacking = (Possession.team == team && Possession.player > 0) ||
                   (!Possession.IsNone() && P.PenaltyArea[Possession.team].Contains(BallX, BallY));
  if (attacking) {
    tx = attackCell.x, ty = attackCell.y;
    const PixelRect& g = P.GoalRect[team];
    const SoccerPlayer& m4 = Players[team][4];
    const SoccerPlayer& m5 = Players[team][5];
    // This mirrors the exchange in MidfielderTarget: there the forward has the ball, here the
    // midfielder has it, so both sides never swap cells at once.
    if (Possession.Is(team, 4) && m4.Y > g.top && m4.Heading < 0) {
      PixelPoint c = CellPoint(team, m4.AttackCol, m4.AttackRow);
      tx = c.x, ty = c.y;
    } else if (Possession.Is(team, 5) && m5.Y < g.bottom && m5.Heading > 0) {
      PixelPoint c = CellPoint(team, m5.AttackCol, m5.AttackRow);
      tx = c.x, ty = c.y;
    }
    return;
  }
  if (TrapX(team, K, tx)) {
    ty = p.Y;
    return;
  }
  tx = defenceCell.x, ty = defenceCell.y;
}

// Set pieces come first, then the chase for the ball, and only then the role. The first two return
// early and so get no random shift.
void SoccerMatch::PositionTarget(int team, int player, int& tx, int& ty) {
  SoccerPlayer& p = Players[team][player];
  int K = Sign(team);
  if (SetPieceTicks >= 0) {
    if (SetPieceKicker.Is(team, player)) {
      tx = BallX - 16 * K;
      ty = player == 0 ? BallY - 15 : BallY;
    } else if (SetPieceKicker.team == team) {
      PixelPoint c = CellPoint(team, p.AttackCol, p.AttackRow);
      tx = c.x, ty = c.y;
    } else if (WallSet[player] && team != SetPieceKicker.team) {
      tx = WallPlace[player].x, ty = WallPlace[player].y;
    } else {
      PixelPoint c = CellPoint(team, p.DefenceCol, p.DefenceRow);
      tx = c.x, ty = c.y;
    }
    // An exact target matters here, since PositionPlayer marks a player as placed only when he is
    // within one step of it.
    return;
  }
  // The chaser goes to the ball.
  bool chaser = false;
  // The keeper chases only if he is rushing out or no shot is under way, and not at all while a
  // power shot flies. Otherwise he falls through to KeeperTarget and guards the line.
  if (NearestToBall[team][0] == player)
    chaser = player != 0 || ((KeeperRushFlag || ShotTicks < 0) && !PowerShotFlying);
  if (LastKicker.Is(team, player) && player > 0) chaser = true;
  if (KeeperHasBall && LastKicker.Is(1 - team, 0) && player >= 1 && player <= 3) chaser = true;
  if (chaser) {
    tx = BallX, ty = BallY;
    if (player == 0 && !p.AtPlace) ty -= 15;
    // For a moving ball that his team does not hold, a chaser more than 8 pixels off its row aims
    // 16 pixels to the goal side, to get behind it first. At 8 pixels or less he runs straight at
    // it.
    if (Possession.team != team && BallSpeed >= 2 && std::abs(p.Y - BallY) > 8) tx = BallX - 16 * K;
    return;
  }
  RoleTarget(team, player, tx, ty);
  // The defenders' role methods ignore the trap, so it is applied here as a limit. With the
  // opponent at 300, team 0 moves a tx of 280 up to 335 but leaves 400 alone.
  if (TrapSprung[team] && p.Role >= 1 && p.Role <= 2) {
    int ax = Players[1 - team][MostAdvanced[1 - team]].X;
    tx = team == 0 ? std::max(tx, ax + 35) : std::min(tx, ax - 35);
  }
  tx += FormGameRandom(10) - 5;
  ty += FormGameRandom(10) - 5;
}

// Style 0 stands still, 1 runs in a random direction, 2 runs about in a box beside his starting
// place, and 3 or more run to the nearer touchline and slide.
void SoccerMatch::CelebrationMove(int team, int player) {
  SoccerPlayer& p = Players[team][player];
  if (p.Celebration == 0) {
    p.Speed = 0;
    return;
  }
  const int w = 70;
  // The start values are set on this one tick; later ticks build on the stored heading, speed, box
  // and step count.
  if (AfterGoalTicks == 2) {
    p.CelebrationSteps = 0;
    p.Sliding = 0;
    switch (p.Celebration) {
      case 1:
        p.Heading = NormalizeAngle(Radians(FormGameRandom(360)));
        p.Speed = 15;
        break;
      case 2:
        // The box starts 70 pixels to the side, so the player begins outside it and the limit
        // checks below turn him towards it. At x = 500, team 0 gets 360 to 430.
        if (team == 0)
          p.MinX = p.X - 2 * w, p.MaxX = p.X - w;
        else
          p.MinX = p.X + w, p.MaxX = p.X + 2 * w;
        // PositionPlayer clamps to these same two fields in normal play, so the box replaces those
        // limits.
        p.MinY = p.Y - w / 2;
        p.MaxY = p.Y + w / 2;
        p.Speed = 9;
        break;
      default: {
        int line = (p.Y - P.FieldRt.top < P.FieldRt.bottom - p.Y) ? P.FieldRt.top : P.FieldRt.bottom;
        p.Heading = DirectionTo(p.X, p.Y, P.CX, line);
        p.Speed = 9;
        break;
      }
    }
  }
  if (p.Celebration >= 3) {
    ++p.CelebrationSteps;
    int line = (p.Y - P.FieldRt.top < P.FieldRt.bottom - p.Y) ? P.FieldRt.top : P.FieldRt.bottom;
    bool inAttackingHalf = team == 0 ? p.X > P.CX : p.X < P.CX;
    // The slide starts within 50 pixels of the line in the attacking half, or after 30 steps
    // wherever he is, so that a run cannot go on without end.
    if (!p.Sliding && ((std::abs(p.Y - line) <= 50 && inAttackingHalf) || p.CelebrationSteps > 30)) {
      p.Sliding = 1;
      // Poses from 4 up are left alone by RefreshPlayer, so the slide is held. Team 1 with style 4
      // gets 4 + 2 + 1 = 7.
      p.Pose = 4 + 2 * (team == 0 ? 0 : 1) + (p.Celebration - 3);
    }
    if (p.Sliding) {
      if (p.CelebrationSteps >= 120) {
        p.Speed = 0;
      } else {
        // The cap can only lower the speed: it is 30 / 4 = 7 up to step 105, 5 at step 110 and 0
        // at step 119.
        p.Speed = std::max(0, std::min(p.Speed, 2 * std::min(15, 120 - p.CelebrationSteps) / 4));
      }
    } else {
      p.Heading = DirectionTo(p.X, p.Y, P.CX, line);
    }
    PixelPoint d = PolarOffset(p.Speed, p.Heading);
    p.X = std::clamp(p.X + d.x, 0, P.W - 1);
    p.Y = std::clamp(p.Y + d.y, 0, P.H - 1);
    // Close to either end he changes to the free run of style 1, which the branch below handles
    // from the next tick.
    if (p.X < 90 || p.X > P.W - 90) {
      p.Celebration = 1;
      p.Heading = NormalizeAngle(Radians(FormGameRandom(360)));
      p.Speed = 15;
    }
    return;
  }
  PixelPoint d = PolarOffset(p.Speed, p.Heading);
  p.X += d.x;
  p.Y += d.y;
  // A player past a limit gets a random heading within a 140 degree fan pointing back inside. One
  // limit is handled per tick, x before y.
  if (p.X < p.MinX)
    p.Heading = NormalizeAngle(Radians(FormGameRandom(140) - 70));
  else if (p.X > p.MaxX)
    p.Heading = NormalizeAngle(Radians(FormGameRandom(140) + 110));
  else if (p.Y < p.MinY)
    p.Heading = NormalizeAngle(Radians(-FormGameRandom(140) - 20));
  else if (p.Y > p.MaxY)
    p.Heading = NormalizeAngle(Radians(FormGameRandom(140) + 20));
  p.X = std::clamp(p.X, 0, P.W - 1);
  p.Y = std::clamp(p.Y, 0, P.H - 1);
}

// The result is a ranking value rather than a plain distance. BallBearing must be up to date,
// which is why RefreshPlayer calls this after setting it.
int SoccerMatch::ComputeBallDistance(int team, int player) const {
  const SoccerPlayer& p = Players[team][player];
  int fromY = p.Y;
  bool foulerOfFallen = Fouler.Is(team, player) && !Fallen.IsNone();
  if (foulerOfFallen || CrossTarget.Is(team, player)) fromY -= 50;
  int d = PointDistance(p.X, fromY, BallX, BallY);
  // Adds 25 when the ball's angle equals the player's bearing to it and takes off 25 when they are
  // opposite: 100 becomes 125 or 75. The test for more than 25 keeps the result above zero, as 26
  // can drop only to 1.
  if (team == DefendingTeam && d > 25) {
    double hi = std::max(p.BallBearing, BallAngle);
    double lo = std::min(p.BallBearing, BallAngle);
    d += static_cast<int>(std::lround(25 * std::cos(hi - lo)));
  }
  if (p.Slowed) d += 25;
  return d;
}

// Derives the fields that depend on position, so it must run after each move. Crowding reads the
// opponents' ReachRect as their own last refresh left it.
void SoccerMatch::RefreshPlayer(int team, int player) {
  SoccerPlayer& p = Players[team][player];
  int K = Sign(team);
  bool receiver = CrossTarget.Is(team, player);
  // A fallen player gets an empty box, for the ball contact here and for the opponents' crowding
  // probes.
  p.ReachRect = Fallen.Is(team, player) ? PixelRect{} : ReachRectOf(team, player, p.X, p.Y);
  p.GoalDistance = PointDistance({p.X, receiver ? p.Y - 50 : p.Y}, P.GoalPoint[1 - team]);
  if (receiver) {
    PixelPoint to = Ball();
    if (MissedHeader.Is(team, player)) to.x += 30 * K;
    p.BallBearing = DirectionTo(p.X, p.Y - 50, to.x, to.y);
  } else {
    p.BallBearing = DirectionTo(p.X, p.Y, BallX, BallY);
  }
  if (p.Pose < 4) {
    // Bit 0 is the running frame and flips on each call; bit 1 means facing left. Pose 2 becomes 3
    // and then 2 again while he faces left.
    int frame = (p.Pose & 1) ^ 1;
    bool left = (AfterGoalTicks >= 0) ? std::fabs(p.Heading) > kPi / 2 : std::fabs(p.BallBearing) > kPi / 2;
    p.Pose = frame | (left ? 2 : 0);
  }
  // Bits are only added here, one per player: player 3 adds 8.
  if (p.ReachRect.Contains(BallX, BallY)) ContactMask[team] |= 1 << player;
  p.BodyRect = player == 0 ? PixelRect{p.X - 35, p.Y - 50, p.X + 35, p.Y + 20}
                           : PixelRect{p.X - 35, p.Y - 70, p.X + 35, p.Y};
  p.InOwnHalf = (team == 0 ? p.X < P.CX : p.X >= P.CX) ? 1 : 0;

  // Crowding: four probes round the player, mirrored for team 1.
  auto span = [&](int a, int b) {
    int x1 = p.X + K * a, x2 = p.X + K * b;
    return std::pair<int, int>(std::min(x1, x2), std::max(x1, x2));
  };
  auto [ax1, ax2] = span(10, 80);
  auto [ex1, ex2] = span(-30, 50);
  auto [bx1, bx2] = span(-60, -5);
  const PixelRect ahead{ax1, p.Y - 40, ax2, p.Y + 40};
  const PixelRect above{ex1, p.Y - 60, ex2, p.Y + 5};
  const PixelRect below{ex1, p.Y + 10, ex2, p.Y + 80};
  const PixelRect behind{bx1, p.Y - 40, bx2, p.Y + 25};
  // Bit 1 stands for ahead, 2 above, 4 below and 8 behind, so 5 means opponents ahead and below.
  // The opposing keeper is not counted behind.
  int crowd = 0;
  for (int k = 0; k < 7; ++k) {
    const PixelRect& r = Players[1 - team][k].ReachRect;
    if (ahead.Intersects(r)) crowd |= 1;
    if (EllipseIntersectsRect(above, r)) crowd |= 2;
    if (EllipseIntersectsRect(below, r)) crowd |= 4;
    if (k > 0 && EllipseIntersectsRect(behind, r)) crowd |= 8;
  }
  p.Crowding = crowd;
  p.ShotLanes = ShotLanesOf(team, player, receiver, 0);
  // Only midfielders and forwards compete. A tie keeps the present player, and he also stays when
  // his own value falls, until another one beats it.
  if (p.Role >= 3 && p.ShotLanes > Players[team][BestLanePlayer[team]].ShotLanes)
    BestLanePlayer[team] = player;
  p.BallDistance = ComputeBallDistance(team, player);

  // The cross receiver's header.
  if (receiver) {
    // The header runs in two stages. When the ball comes within 54 pixels of a point 75 above his
    // feet, the wait is set to 9 and the arming ends; the ninth refresh after that releases the
    // receiver.
    if (!p.HeaderArmed && p.HeaderWait > 0) {
      if (--p.HeaderWait == 0) {
        CrossTarget = kNobody;
        ResetAction(team, player);
        if (!MissedHeader.IsNone()) {
          MissedHeader = kNobody;
          // A missed header also ends the shot.
          ShotTicks = -1;
          p.Speed = 3;
        }
      }
    } else if (p.HeaderArmed && PointDistance(p.X, p.Y - 75, BallX, BallY) <= 54) {
      p.HeaderWait = 9;
      p.HeaderArmed = 0;
    }
  } else {
    // Anyone who is not the receiver is armed again, ready for the next cross.
    p.HeaderWait = 0;
    p.HeaderArmed = 1;
  }
}

// Moves one player by one tick. Each path ends in RefreshPlayer, so even a player who stands still
// has current fields.
void SoccerMatch::PositionPlayer(int team, int player) {
  SoccerPlayer& p = Players[team][player];
  if (AfterGoalTicks >= 0) {
    if (team == ScoringTeam) CelebrationMove(team, player);
    RefreshPlayer(team, player);
    return;
  }
  if (Fallen.Is(team, player)) {
    RefreshPlayer(team, player);
    return;
  }
  if (Fouler.Is(team, player) && !Fallen.IsNone()) {
    const SoccerPlayer& f = Pl(Fallen);
    p.Pose = (p.Pose & 1) | (f.X < p.X ? 2 : 0);
    RefreshPlayer(team, player);
    return;
  }
  int tx = p.X, ty = p.Y;
  PositionTarget(team, player, tx, ty);
  p.TargetX = tx;
  p.TargetY = ty;
  p.Heading = DirectionTo(p.X, p.Y, tx, ty);
  bool setPieceAtPlace = SetPieceTicks >= 0 && p.AtPlace;
  // Until his header is triggered the receiver ignores the target and runs 12 pixels per tick up
  // the field.
  if (CrossTarget.Is(team, player) && p.HeaderArmed && ShotTicks < 0) {
    p.X += 12 * Sign(team);
  } else if (!setPieceAtPlace) {
    int speed = p.Speed;
    if (Dasher.Is(team, player)) ++speed;
    if (p.Slowed) --speed;
    int dist = PointDistance(p.X, p.Y, tx, ty);
    // Landing on the target when it is within one step prevents overshooting and swinging back and
    // forth. A slowed player's speed can fall to zero or below, hence the second test.
    if (dist <= speed) {
      p.X = tx, p.Y = ty;
    } else if (speed > 0) {
      PixelPoint d = PolarOffset(speed, p.Heading);
      p.X += d.x, p.Y += d.y;
    }
  }
  p.X = std::clamp(p.X, P.GoalFrameRect[0].left, P.GoalFrameRect[1].right);
  p.Y = std::clamp(p.Y, p.MinY, p.MaxY);

  // At his place.
  if (SetPieceTicks >= 0) {
    // Once set, the flag stays during the set piece and stops further movement. The minimum of 1
    // lets a player with speed 0 count as placed when he is a pixel away.
    if (!p.AtPlace && std::abs(tx - p.X) <= std::max(p.Speed, 1) &&
        std::abs(ty - p.Y) <= std::max(p.Speed, 1)) {
      p.AtPlace = 1;
      p.Speed = 3;
      p.PassMask = 0;
    }
  } else {
    bool attacking = Possession.team == team;
    PixelPoint home =
        attacking ? CellPoint(team, p.AttackCol, p.AttackRow) : CellPoint(team, p.DefenceCol, p.DefenceRow);
    // In open play the flag is worked out on each call, from the home cell and not from the
    // present target. With a radius of 10, a distance of 30 counts as at place and 31 does not.
    p.AtPlace = PointDistance(p.X, p.Y, home.x, home.y) <= 3 * PlaceRadius[team] ? 1 : 0;
  }
  if (player <= 3) {
    // The keeper uses bit 0x10 and defenders 1 to 3 use 0x20, 0x40 and 0x80; the other bits are
    // kept.
    int bit = 0x10 << player;
    TeamStatus[team] = p.AtPlace ? (TeamStatus[team] | bit) : (TeamStatus[team] & ~bit);
  }
  RefreshPlayer(team, player);
}

}  // namespace pm::soccer
