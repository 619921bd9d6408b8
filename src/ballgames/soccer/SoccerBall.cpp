// The ball: its motion, kicks, the pass and shot choices and the goal and
// post checks.
#include <algorithm>
#include <cmath>

#include "ballgames/soccer/SoccerMatch.h"

namespace pm::soccer {

// Moves the ball and judges where it can go. KickBall sets its angle and speed, MoveBall advances
// it, holds it inside the pitch, slows it and sets its height, and GoalChecks looks for goals and
// post hits at the resulting position. ShotLanesOf packs the open lanes to the goal into one
// number, which PassChoice, LanesFavourShot, LongShot and ShotAim read from the player, so it has
// to be stored before they are asked. All of them work on the shared ball and player fields of the
// match.
void SoccerMatch::RebuildAroundRgn() {
  BallPrevX = BallX;
  BallPrevY = BallY;
  if (BallSpeed <= 0) {
    AroundRect = {BallX - 50, BallY - 50, BallX + 50, BallY + 50};
    AroundRgn = Region::Ellipse(AroundRect);
  } else {
    // A moving ball looks ahead: at (200, 100) and running right, the area covers x 190 to 270 and
    // y 60 to 140. A resting ball gets a circle of radius 50 instead.
    bool right = BallAngle >= -kPi / 2 && BallAngle <= kPi / 2;
    AroundRect = right ? PixelRect{BallX - 10, BallY - 40, BallX + 70, BallY + 40}
                       : PixelRect{BallX - 70, BallY - 40, BallX + 10, BallY + 40};
    AroundRgn = Region::Rectangle(AroundRect);
  }
}

// One step of the ball. A holding keeper or a pending cross decides the position before speed and
// angle do. The limits come next, then slowing, then height, which depends on the new speed.
void SoccerMatch::MoveBall() {
  BallPrevX = BallX;
  BallPrevY = BallY;
  // Cleared on each move, so that GoalChecks can react to the new position.
  BallInGoal = 0;
  if (BallSpeed > 0) {
    int holder = KeeperHoldMark[0] >= 1 ? 0 : KeeperHoldMark[1] >= 1 ? 1 : -1;
    if (holder >= 0) {
      const SoccerPlayer& k = Players[holder][0];
      // The ball shakes a few pixels around the keeper until his mark has run out.
      BallX = k.X - 4 + FormGameRandom(9);
      BallY = k.Y - 2 + FormGameRandom(7);
      --KeeperHoldMark[holder];
    } else if (CrossPending() && SetPieceTicks < 0) {
      const SoccerPlayer& r = Pl(CrossTarget);
      // A pending cross puts the ball straight over the receiver's head, 6 pixels ahead of him,
      // and does not fly it there step by step.
      BallX = r.X - 12 * CrossTarget.team + 6;
      BallY = r.Y - 83;
    } else {
      PixelPoint d = PolarOffset(BallSpeed, BallAngle);
      BallX += d.x;
      BallY += d.y;
      if (!MissedHeader.IsNone()) {
        // After a missed header the ball loses 2 per move and skips the limits, normal slowing and
        // height below.
        BallSpeed = std::max(0, BallSpeed - 2);
        AroundRgn.Offset(BallX - BallPrevX, BallY - BallPrevY);
        AroundRect = AroundRect.Offset(BallX - BallPrevX, BallY - BallPrevY);
        return;
      }
    }
  }
  if (!CrossPending()) {
    auto groundIt = [&] {
      PowerShotFlying = 0;
      BallHeight = 0;
    };
    const PixelRect& f0 = P.GoalFrameRect[0];
    const PixelRect& f1 = P.GoalFrameRect[1];
    bool nearestHolds = !Nearest.IsNone() && Pl(Nearest).ReachRect.Contains(BallX, BallY);
    // Beside the goal the ball stops at the frame line. The bits 1, 2, 4 and 8 mean left, right,
    // top and bottom, and setting one clears its opposite. DribbleStep and DuelAction read them to
    // bring the ball back. A ball within the nearest player's reach sets no goal line bit.
    if (BallX <= f0.right && (BallY < f0.top || BallY >= f0.bottom)) {
      BallX = f0.right;
      if (!nearestHolds) LineOverrunBits = (LineOverrunBits | 1) & ~2;
      groundIt();
    } else if (BallX >= f1.left && (BallY < f1.top || BallY >= f1.bottom)) {
      BallX = f1.left;
      if (!nearestHolds) LineOverrunBits = (LineOverrunBits | 2) & ~1;
      groundIt();
    }
    // A fast ball must not jump through the back of a goal and leave the
    // picture: it is held in the goal, where the goal check finds it.
    if (BallX < P.GoalRect[0].left) BallX = P.GoalRect[0].left;
    if (BallX >= P.GoalRect[1].right) BallX = P.GoalRect[1].right - 1;
    if (BallY <= P.BallMinY) {
      BallY = P.BallMinY;
      LineOverrunBits = (LineOverrunBits | 4) & ~8;
      groundIt();
    } else if (BallY >= P.BallMaxY) {
      BallY = P.BallMaxY;
      LineOverrunBits = (LineOverrunBits | 8) & ~4;
      groundIt();
    }
    if (PowerShotFlying)
      for (int t = 0; t < 2; ++t)
        if (Players[t][0].ReachRect.Contains(BallX, BallY)) BallY += FormGameRandom(5) - 2;
  }
  for (int g = 0; g < 2; ++g) BallGoalDistance[g] = PointDistance(Ball(), P.GoalPoint[g]);
  AroundRgn.Offset(BallX - BallPrevX, BallY - BallPrevY);
  AroundRect = AroundRect.Offset(BallX - BallPrevX, BallY - BallPrevY);

  // Slowing.
  if (!CrossPending() || BallSpeed > 11) {
    // Fast balls lose 3 per move down to 20, then 1 per move down to 10, then 1 on even ticks
    // only: 23 becomes 20, then 19.
    if (BallSpeed > 20)
      BallSpeed -= 3;
    else if (BallSpeed > 10)
      BallSpeed -= 1;
    else if (BallSpeed > 0 && Tick % 2 == 0)
      BallSpeed -= 1;
    // A shot keeps rolling at 2 or more, so it cannot die on the way; a power shot that is not
    // good turns into a normal one here.
    if (ShotTicks >= 0 && BallSpeed < 2) {
      BallSpeed = 2;
      if (PowerShotFlying && !PowerShotGood) PowerShotFlying = 0;
    }
    if (PowerShotFlying) BallSpeed = std::max(BallSpeed, PowerShotGood ? 5 : 2);
  }
  if (BallSpeed < 1) {
    BallSpeed = 0;
    KeeperHasBall = 0;
    LastKicker = kNobody;
  }

  // Height.
  if (AfterGoalTicks >= 0) {
    BallHeight = 0;
  } else if (CrossPending()) {
    BallHeight = Tick - LastPassTick <= 1 ? 2 : 1;
  } else if ((GoalKind == gkHeader || GoalKind == gkHeader2) && ShotTicks >= 0 && ShotTicks < 6) {
    BallHeight = ShotTicks < 3 ? 2 : 1;
  } else if (PowerShotFlying) {
    // The power shot climbs one level per tick, but its speed caps the height: at ShotTicks 5 and
    // speed 12 the height is min(2, 1) = 1. A good one stays at least at 1.
    int h = ShotTicks <= 0 ? 0 : ShotTicks == 1 ? 1 : 2;
    int cap = BallSpeed < 4 ? 0 : BallSpeed < 18 ? 1 : 2;
    h = std::min(h, cap);
    if (PowerShotGood) h = std::max(h, 1);
    BallHeight = h;
    // The power shot comes down before the goal area line of the goal it
    // attacks.
    int shooter = Scorer >= 0 && !LastKicker.IsNone() ? LastKicker.team : Possession.team;
    if (shooter >= 0) {
      // Indexed by height, the higher ball comes down earlier: at height 1, team 0's shot ends its
      // flight 21 pixels before the right goal area.
      static constexpr int kBefore[3] = {13, 21, 30};
      int before = kBefore[std::clamp(BallHeight, 0, 2)];
      bool passed =
          shooter == 0 ? BallX >= P.GoalArea[1].left - before : BallX < P.GoalArea[0].right + before;
      if (passed) PowerShotFlying = 0;
    }
  } else if (BallHeight > 0) {
    --BallHeight;
  }

  // Corners the team in possession attacks.
  int corner = 0;
  if (!Possession.IsNone()) {
    int a = Possession.team == 0 ? 2 : 0;
    corner = (P.CornerRt[a].Contains(BallX, BallY) || P.CornerRt[a + 1].Contains(BallX, BallY)) ? 1 : 0;
  }
  // The formations shift only when the ball enters or leaves the corner, not on each move inside
  // it.
  if (corner != BallInCorner) {
    BallInCorner = corner;
    if (!Possession.IsNone()) {
      ShiftFormation(Possession.team, -1);
      ShiftFormation(1 - Possession.team, 3);
    }
  }
}

// Returns false, leaving only a speed of 4 behind, when a moving ball already runs within 20
// degrees of the aim for a shot or 50 for other kicks. Callers then use RefusedKick and try again.
// Otherwise the angle, speed and aim line are set.
bool SoccerMatch::KickBall(int kind, int power, PixelPoint target, PixelPoint from) {
  double dir = DirectionTo(from, target);
  if (!CrossPending() && BallSpeed > 0) {
    double limit = Radians(kind == 4 ? 20 : 50);
    if (AngleBetween(dir, BallAngle) <= limit) {
      BallSpeed = 4;
      return false;
    }
  }
  BallAngle = dir;
  int h = PointDistance(from, target);
  int n = h;
  // Finds the first i whose running sum exceeds the distance, so the speed grows more slowly than
  // the distance. At 100 pixels the sum reaches 108 at i = 17; the correction 100 / 20 - 10 = -5
  // makes it 12, and a plain pass ends at 14 or 15.
  int sum = 0;
  for (int i = 1; i <= 100; ++i) {
    sum += i <= 10 ? 1 : i <= 20 ? i : 3 * i;
    if (sum > h) {
      n = i;
      break;
    }
  }
  if (h < 200)
    n += h / 20 - 10;
  else if (h < 450)
    n += h / 20 - 8;
  else
    n += h / 20 - 6;
  if (AngleBetween(dir, kPi / 2) <= Radians(15) || AngleBetween(dir, -kPi / 2) <= Radians(15)) n -= 1;
  n = std::max(n, 1);
  if (kind == 4) {
    // A power shot adds 3. Below 225 pixels a normal shot adds 5 or 6, or 6 or 7 from the corner;
    // a longer one gets nothing extra.
    if (power)
      n += 3;
    else if (h < 225)
      n += BallInCorner ? 6 + FormGameRandom(2) : 5 + FormGameRandom(2);
    TrailOn = 1;
    TrailStart = Ball();
  } else {
    n += 4 + FormGameRandom(2);
    if (kind == 2 && !power) n -= 2;
  }
  BallSpeed = KickSpeed = n;
  PixelPoint next = PolarOffset(n, dir);
  AimLine = {from, target, PixelPoint{BallX + next.x, BallY + next.y}};
  return true;
}

// Returns true when an opponent stands in the area, so callers that want open ground negate it. x
// is measured in the direction of attack and y is not mirrored: at X 300 with -20 to 40, team 0
// covers 280 to 340 and team 1 covers 260 to 320. box selects a rectangle, otherwise the inscribed
// ellipse.
bool SoccerMatch::SpaceFree(int team, int player, bool box, int yTop, int yBottom, int xNear,
                            int xFar) const {
  const SoccerPlayer& p = Players[team][player];
  int K = Sign(team);
  int x1 = p.X + K * xNear, x2 = p.X + K * xFar;
  PixelRect r{std::min(x1, x2), p.Y + yTop, std::max(x1, x2), p.Y + yBottom};
  for (int k = 0; k < 7; ++k) {
    const SoccerPlayer& o = Players[1 - team][k];
    if (box ? r.Contains(o.X, o.Y) : EllipseIntersectsRect(r, {o.X, o.Y, o.X + 1, o.Y + 1})) return true;
  }
  return false;
}

// Checks the way from the ball to a receiver with two thin triangles, one based on a horizontal
// line through him and one on a vertical line. An opponent whose reach touches either closes the
// lane. A larger a widens the base and makes the test stricter, as for passes in the own half.
bool SoccerMatch::LaneFree(int team, int receiver) const {
  const SoccerPlayer& r = Players[team][receiver];
  int a;
  if (P.PenaltyArea[1 - team].Contains(r.X, r.Y) || Tick - LastShotTick <= 80)
    a = 20;
  else if (HalfOf(team, r.X) == team)
    a = 30;
  else
    a = 10;
  const PixelPoint t1[3] = {{BallX, BallY}, {r.X - a + 3, r.Y}, {r.X + a + 3, r.Y}};
  const PixelPoint t2[3] = {{BallX, BallY}, {r.X + 3, r.Y - a}, {r.X + 3, r.Y + a}};
  for (int k = 0; k < 7; ++k) {
    const PixelRect& reach = Players[1 - team][k].ReachRect;
    if (PolygonIntersectsRect(t1, reach) || PolygonIntersectsRect(t2, reach)) return false;
  }
  return true;
}

// Left is 0 and right is 1, so the result equals the team number in that team's own half.
int SoccerMatch::HalfOf(int /*team*/, int x) const { return x < P.CX ? 0 : 1; }

// Returns the mate to pass to, or -1. List kinds 0 and 1 search from the ball outwards, 2 and 3
// from the goal, and higher kinds draw at random. Kinds 1 and 3 add random tries after a failed
// search. first and last limit the positions in the list, not the player numbers.
int SoccerMatch::PassChoice(int listKind, int team, int laneLevel, int /*reserved*/, int first, int last,
                            int passer) {
  // Where the user plays team 0, no pass is proposed for him.
  if (team == 0 && (ControlMode < 2 || UserChoosing)) return -1;
  first = std::clamp(first, 0, 6);
  last = std::clamp(last, first, 6);
  const SoccerPlayer& ps = Players[team][passer];
  int K = Sign(team);
  bool passerForward = ps.Role >= 3;
  auto accept = [&](int c, int backTicks) {
    if (c == passer || c == 0) return false;
    const SoccerPlayer& r = Players[team][c];
    bool forward = r.Role >= 3;
    if (r.BallDistance < (forward ? 45 : 75) || r.BallDistance > 300) return false;
    // Two open patterns are enough whatever level is asked: ShotLanes 0x203 passes a request for
    // level 4, because it is not below 512.
    if ((r.ShotLanes >> 8) < laneLevel && r.ShotLanes < 512) return false;
    if (r.Role == 1 || r.Role == 2) {
      bool passerFree = !SpaceFree(team, passer, true, -30, 30, 0, 20);
      bool receiverFree = !SpaceFree(team, c, true, -30, 30, 0, 20);
      // Defenders and midfielders under pressure are refused only if the passer is under pressure
      // too.
      if (!passerFree && !receiverFree) return false;
    }
    if (r.Offside && (SetPieceTicks >= 0 || (team == 0 && K * (r.X - BallX) > 0))) return false;
    if (Tick - LastShotTick <= 80 && passerForward && !forward) return false;
    // Blocks a quick return to the player the ball came from, and to a mate standing in his body
    // rectangle. The random tries shorten this from 30 ticks to 10.
    if (Tick - LastPassTick <= backTicks && ps.PassReceived >= 0) {
      if (c == ps.PassReceived) return false;
      if (Players[team][ps.PassReceived].BodyRect.Contains(r.X, r.Y)) return false;
    }
    if (r.Role >= 1 && r.Role <= 2 && ps.MarkedBy >= 0 && Nearest.Is(1 - team, ps.MarkedBy)) {
      const SoccerPlayer& beaten = Players[1 - team][ps.MarkedBy];
      // The product is negative when the beaten opponent stands between the two: passer at 100,
      // opponent at 120 and receiver at 150 give 20 * -30 = -600.
      if ((beaten.X - ps.X) * (beaten.X - r.X) < 0) return false;
    }
    if (P.PenaltyArea[team].Contains(r.X, r.Y) && !P.PenaltyArea[team].Contains(BallX, BallY)) return false;
    if (!forward && passerForward && HalfOf(team, r.X) == team && HalfOf(team, ps.X) != team &&
        r.BallDistance > 89 && PassChainCount < 2 && LineOverrunBits == 0 && !DashAllowed[team])
      return false;
    if (MostAdvanced[team] == passer && !forward) return false;
    // Here laneLevel serves as a bit mask: level 3 refuses a mate with crowding bit 1 or 2 set.
    if (laneLevel > 0 && (r.Crowding & laneLevel) != 0) return false;
    return LaneFree(team, c);
  };
  auto candidateAt = [&](int pos) {
    return listKind <= 1 ? NearestToBall[team][pos] : listKind <= 3 ? NearestToGoal[team][pos] : -1;
  };
  int count = last - first + 1;
  if (listKind > 3) {
    for (int i = 0; i < count; ++i) {
      // Draws may repeat, so a suitable mate can be missed and -1 returned.
      int c = NearestToBall[team][first + FormGameRandom(count)];
      if (accept(c, 30)) return c;
    }
    return -1;
  }
  for (int pos = first; pos <= last; ++pos) {
    int c = candidateAt(pos);
    if (accept(c, 30)) return c;
  }
  if (listKind == 1 || listKind == 3) {
    for (int i = 0; i < count; ++i) {
      int c = candidateAt(first + FormGameRandom(count));
      if (accept(c, 10)) return c;
    }
  }
  return -1;
}

// Looks for a forward who could head a high ball at goal, trying 6, 5 and 4 in that order. He must
// be more than 25 pixels nearer the goal than the passer, with his head at least 120 from the
// holder and, unless the ball is in the corner, within 139 of the goal point.
int SoccerMatch::ThroughBallChoice(int team, int passer) {
  if (Decided >= 0 || CrossPending()) return -1;
  const SoccerPlayer& ps = Players[team][passer];
  const SoccerPlayer& holder = Possession.IsNone() ? ps : Pl(Possession);
  PixelPoint goal = P.GoalPoint[1 - team];
  if (ps.Y < P.CY - 100) goal.y -= 34;
  if (ps.Y > P.CY + 100) goal.y += 34;
  for (int k : {6, 5, 4}) {
    if (k == passer) continue;
    const SoccerPlayer& r = Players[team][k];
    if (r.Y >= P.GoalArea[1 - team].bottom + 10) continue;
    if (r.State != acNone || r.Offside) continue;
    if (!(r.GoalDistance < ps.GoalDistance - 25 && ps.GoalDistance <= 300)) continue;
    PixelPoint head{r.X, r.Y - 75};
    if (PointDistance(head, {holder.X, holder.Y}) <= 119) continue;
    if (PointDistance(head, goal) <= 139 || BallInCorner) return k;
  }
  return -1;
}

// Result: bits 1, 2 and 4 are the upper, middle and lower lane, bit 8 means that no outfield
// opponent is in the way, and the bits from 8 up hold the number of open patterns. That count is
// given for forwards only, so other roles stay at 7 or below.
int SoccerMatch::ShotLanesOf(int team, int player, bool fromHead, int kind) {
  if (Possession.team != team) return 0;
  const SoccerPlayer& s = Players[team][player];
  int bits = 15;
  PixelPoint from{s.X, fromHead ? s.Y - 50 : s.Y};
  int g = 1 - team;
  int gx = P.GoalPoint[g].x;
  int gy = P.GoalPoint[g].y;
  // Width of the lane at the goal. From 150 pixels it is 7 for kinds 0 and 1, 15 for kinds 4 to 6
  // and 10 for the rest; wider lanes are blocked more easily.
  int d = kind <= 1                  ? s.GoalDistance / 20
          : (kind >= 4 && kind <= 6) ? s.GoalDistance / 10
                                     : s.GoalDistance / 15;
  d = std::max(d, 2);
  const PixelPoint lanes[3][3] = {
      {from, {gx, gy - 34}, {gx, gy - 34 + d}},
      {from, {gx, gy - d / 2}, {gx, gy + d / 2}},
      {from, {gx, gy + 34 - d}, {gx, gy + 34}},
  };
  auto meets = [&](int l, const PixelRect& r) { return PolygonIntersectsRect(lanes[l], r); };
  int K = Sign(team);
  // Opponents behind the shooter do not block.
  auto ahead = [&](const SoccerPlayer& o) { return K * (o.X - s.X) >= 0; };
  int lineX = g == 1 ? P.GoalArea[1].left : P.GoalArea[0].right;
  // From beside the goal area the posts stand in the way and are tested like opponents.
  bool nearPost =
      std::abs(BallX - lineX) <= 40 && (BallY < P.GoalArea[g].top || BallY >= P.GoalArea[g].bottom);
  for (int l = 0; l < 3; ++l) {
    bool blocked = false;
    for (int k = 0; k < 7 && !blocked; ++k) {
      const SoccerPlayer& o = Players[1 - team][k];
      if (ahead(o) && meets(l, o.ReachRect)) blocked = true;
    }
    if (!blocked && nearPost) {
      int a = g == 0 ? 0 : 2;
      blocked = meets(l, P.PostRect[a]) || meets(l, P.PostRect[a + 1]);
    }
    if (blocked) bits &= ~(1 << l);
  }
  // Second pass without the goalkeeper: a lane blocked by outfield players
  // takes the man-to-man mark away.
  for (int l = 0; l < 3; ++l)
    for (int k = 1; k < 7; ++k) {
      const SoccerPlayer& o = Players[1 - team][k];
      if (ahead(o) && meets(l, o.ReachRect)) bits &= ~8;
    }
  // Third pass: a band to 40 pixels before the goal line.
  int endX = g == 1 ? P.FieldRt.right - 40 : P.FieldRt.left + 40;
  const PixelPoint band[5] = {
      {from.x, from.y - 2}, {endX, gy - 3}, {endX, gy}, {endX, gy + 3}, {from.x, from.y + 2}};
  for (int k = 1; k < 7; ++k) {
    const SoccerPlayer& o = Players[1 - team][k];
    if (ahead(o) && PolygonIntersectsRect(band, o.ReachRect)) bits &= ~8;
  }
  if (s.Role < 3) return bits & 7;
  int patterns = 0;
  // Each mask wholly contained in the open lanes counts once. Lanes 1 and 2 match 1, 2 and 3,
  // giving three patterns, and bit 8 adds a fourth, which reaches the 1024 that LanesFavourShot
  // asks for.
  const int kPatterns[6] = {1, 2, 4, 3, 6, 7};
  for (int m : kPatterns)
    if ((bits & m) == m) ++patterns;
  if (bits & 8) ++patterns;
  return bits | (patterns << 8);
}

// Four open patterns allow a longer distance than one does. Roles without a pattern count stay
// under 256 and fail both tests.
bool SoccerMatch::LanesFavourShot(int team, int player) const {
  if (Tick - LastRestartTick <= 20) return false;
  const SoccerPlayer& s = Players[team][player];
  return (s.ShotLanes >= 1024 && s.GoalDistance < 286) || (s.ShotLanes >= 256 && s.GoalDistance < 226);
}

bool SoccerMatch::LongShot(int team, int player) {
  if (Decided >= 0 || player == 0 || Tick - LastShotPowerTick <= 30) return false;
  if (FormGameRandom(40) >= ShotChance[team]) return false;
  auto& me = Players[team];
  // With more than four patterns open among the three forwards, a long shot is not worth taking.
  if ((me[4].ShotLanes >> 8) + (me[5].ShotLanes >> 8) + (me[6].ShotLanes >> 8) > 4) return false;
  const SoccerPlayer& keeper = Players[1 - team][0];
  int lineX = team == 0 ? P.GoalArea[1].left : P.GoalArea[0].right;
  bool inFront = team == 0 ? keeper.X < lineX : keeper.X >= lineX;
  int lanes = me[player].ShotLanes & 7;
  // A keeper off his line and two neighbouring free lanes are enough.
  if (inFront && ((lanes & 3) == 3 || (lanes & 6) == 6)) return true;
  if (Possession.team == team && PassChainCount > 1) {
    int d = std::abs(keeper.X - lineX);
    int reach = static_cast<int>(std::lround(d * 3.5));
    // With the keeper 20 pixels from the line, the draw runs from 0 to 69 and succeeds up to 20,
    // about three times in ten.
    return !(d < FormGameRandom(std::max(reach, 1)));
  }
  return false;
}

// Reads the lanes stored on the player, so ShotLanesOf must run first. A header aims at a random
// point in the top or bottom 34 pixels of the goal. Other shots take a free outer lane, then the
// middle; with none free they go 8 pixels beside the centre.
PixelPoint SoccerMatch::ShotAim(int team, int player) {
  int g = 1 - team;
  PixelPoint aim = P.GoalPoint[g];
  if (CrossTarget.Is(team, player)) {
    bool upper = FormGameRandom(2) == 0;
    aim.y = (upper ? P.GoalRect[g].top : P.GoalRect[g].bottom - 34) + FormGameRandom(34);
  } else {
    int lanes = Players[team][player].ShotLanes & 7;
    bool lowerFirst = FormGameRandom(2) == 1;
    int order[3] = {lowerFirst ? 4 : 1, lowerFirst ? 1 : 4, 2};
    int offset = lowerFirst ? 8 : -8;
    for (int bit : order)
      if (lanes & bit) {
        offset = bit == 1 ? -34 : bit == 4 ? 34 : (lowerFirst ? 8 : -8);
        break;
      }
    aim.y += offset;
  }
  ShotAimPoint = aim;
  return aim;
}

void SoccerMatch::UpdateShotChance(int team) {
  if (!ShotChanceOn) return;
  bool ownColumn = team == 0 ? BallX < P.PenaltyArea[0].right : BallX > P.PenaltyArea[1].left;
  if (ownColumn) {
    ShotChance[team] = 0;
    return;
  }
  // The nearer the goal, the more terms add up: 100 pixels give 10 + 5, then 6, then 1, so 22
  // before the keeper's delay is added.
  int d = BallGoalDistance[1 - team];
  int c = (600 - d) / 50 + 5;
  if (d < 400) c += (400 - d) / 50;
  if (d < 120) c += (120 - d) / 20;
  c += KeeperDelay[1 - team];
  bool attackingHalf = team == 0 ? BallX > P.CX : BallX < P.CX;
  if (SetPieceTicks >= 0 && attackingHalf) {
    c += 10 + FormGameRandom(15);
    if (ExtraPeriod >= 1) c += 5 + FormGameRandom(10);
  }
  ShotChance[team] = c;
}

// Handles the goal mouth first and the posts second. A counted goal returns at once, so the same
// ball cannot also hit a post.
void SoccerMatch::GoalChecks() {
  for (int g = 0; g < 2; ++g) {
    const PixelRect& goal = P.GoalRect[g];
    if (P.GoalRegion[g].Contains(BallX, BallY)) {
      bool nearFrame = BallY < goal.top + 7 || BallY >= goal.bottom - 7;
      // Near the frame, or while a power shot is flying, the ball is turned back instead of
      // counting. That clears PowerShotFlying, so a power shot can count on a later check.
      if (nearFrame || PowerShotFlying) {
        if (!BallInGoal) {
          if (!(PowerShotFlying && PowerShotGood)) Sound("GOALPOST");
          // Off the frame towards the far corner of the goal mouth.
          int farX = g == 0 ? goal.right + 40 : goal.left - 40;
          int farY = BallY < P.CY ? goal.bottom : goal.top;
          BallAngle = DirectionTo(BallX, BallY, farX, farY);
          BallInGoal = 1;
          PostMark[g] = BallY > P.CY ? 10 : 11;
          PowerShotFlying = 0;
        }
      } else {
        if (Tick - LastTackleSoundTick > 120) Sound("TACKLE");
        ScoringTeam = 1 - g;
        ++TeamStats[ScoringTeam][0];
        // If the other team had the ball, it is an own goal, and Scorer is left alone unless it is
        // empty.
        bool own = !Possession.IsNone() && Possession.team != ScoringTeam;
        if (!own) {
          if (GoalKind == gkPowerShot) ++TeamStats[ScoringTeam][10];
          if (GoalKind == gkHeader || GoalKind == gkHeader2) ++TeamStats[ScoringTeam][11];
          if (GoalKind == gkPenalty) ++TeamStats[ScoringTeam][12];
          if (!Possession.IsNone()) Scorer = Possession.player;
        } else if (Scorer < 0) {
          Scorer = 6;
        }
        // Stopping the ball and setting AfterGoalTicks to 0 starts the phase after a goal, in
        // which MoveBall keeps the ball on the ground.
        BallSpeed = 0;
        BallInGoal = 1;
        AfterGoalTicks = 0;
        GoalClock = GameSeconds;
        FormatGoalClock();
        AddGoalListEntry(ScoringTeam);
        // A player still lying down is put back on his feet, since the fall would otherwise
        // outlast the goal.
        if (!Fallen.IsNone()) {
          SoccerPlayer& f = Pl(Fallen);
          f.State = acNone;
          f.Pose &= 3;
          Fallen = kNobody;
        }
        return;
      }
    }
    for (int side = 0; side < 2; ++side) {
      if (BallInGoal || !P.PostRegion[g][side].Contains(BallX, BallY)) continue;
      // Only a ball running at the post bounces; once mirrored it runs away
      // and is not turned back again while it is still over the post.
      bool towards = g == 0 ? std::cos(BallAngle) < 0 : std::cos(BallAngle) > 0;
      if (BallSpeed > 0 && !towards) continue;
      bool anyReach = false;
      for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 7; ++k) anyReach = anyReach || BallInReach(t, k);
      if (!anyReach) Sound("GOALPOST");
      // Mirrors the horizontal direction and keeps the vertical one: 150 degrees becomes 30, and
      // -150 becomes -30.
      BallAngle = NormalizeAngle((BallAngle >= 0 ? kPi : -kPi) - BallAngle);
      // Whatever its speed, the ball comes off the post slowly.
      BallSpeed = std::max(2, BallSpeed / (45 + FormGameRandom(10)));
      // Also stops the second post from turning the ball again in the same check.
      BallInGoal = 1;
      BallHeight = 0;
      BallFree = 1;
      ResetAll();
      ClearTrap(-1);
      CrossTarget = MissedHeader = kNobody;
      for (auto& team : Players)
        for (auto& p : team) p.Slowed = 0;
      PostMark[g] = BallY > P.CY ? 10 : 11;
      ShotTicks = -1;
      PowerShotFlying = 0;
      LastRestartTick = Tick;
      ++TeamStats[1 - g][8];
    }
  }
  if (!Possession.IsNone() && !P.CheerStrip[Possession.team].Contains(BallX, BallY))
    CheerArmed[Possession.team] = 1;
}

// Keeps figures from standing on top of each other, first within a team and then between the
// teams.
void SoccerMatch::BodyContact() {
  if (CrossPending() || BallSpeed == 0) return;
  for (int t = 0; t < 2; ++t) {
    SoccerPlayer& second = Players[t][NearestToBall[t][1]];
    const PixelRect& reach = Players[t][NearestToBall[t][0]].ReachRect;
    if (reach.Contains(second.X, second.Y)) {
      // The second nearest mate leaves by the closer side. With a reach from 100 to 140, x = 110
      // moves to 99 and x = 130 to 140, which already lies outside because the right edge is
      // exclusive.
      second.X = (second.X - reach.left < reach.right - second.X) ? reach.left - 1 : reach.right;
    }
  }
  if (!Fallen.IsNone() || Possession.team != FirstTeam) return;
  for (int k = 0; k < 7; ++k) {
    SoccerPlayer& p = Players[FirstTeam][k];
    for (int j = 0; j < 7; ++j) {
      const SoccerPlayer& o = Players[1 - FirstTeam][j];
      if (std::abs(p.X - o.X) <= 4 && std::abs(p.Y - o.Y) <= 4) {
        // Team 0 steps 2 pixels left and team 1 steps 2 right, each away from the goal it attacks,
        // while the holder's ball moves 2 the other way and stays in front of him.
        p.X += 4 * FirstTeam - 2;
        p.Y += 2;
        if (Possession.Is(FirstTeam, k)) {
          BallX -= 2 * (2 * FirstTeam - 1);
          BallY += 2;
        }
        break;
      }
    }
  }
}

}  // namespace pm::soccer
