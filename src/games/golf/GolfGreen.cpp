/*
 * Rolls the golf ball, solves a green by trying every aim, and makes new greens. StepBall advances
 * a ball by one step and serves both the played ball and the solver's SimBall; its simulate flag
 * keeps the solver from firing the callbacks for a holed or resting ball. SolveAims fills
 * Solutions and StraightShot, and FindPuttSolutions may then take a hill away. Lip and hill
 * triangles are cached in shapes_, and the outcome of each aim is kept so that a second solve can
 * skip unaffected balls.
 */
#include "games/golf/GolfGreen.h"

#include <algorithm>
#include <cmath>

#include "games/GameDraws.h"
#include "games/quickframe/QuickOpening.h"

namespace pm::games {

namespace {
constexpr double kPi = 3.14159265358979323846;
double Rad(double degrees) { return degrees * kPi / 180.0; }

// cos and sin of the lip's pull (45 i degrees) and of a hill's push (30 k
// degrees).
template <int N>
std::array<double, N> Turns(double stepDegrees, double (*f)(double)) {
  std::array<double, N> t{};
  for (int i = 0; i < N; ++i) t[static_cast<std::size_t>(i)] = f(Rad(stepDegrees * i));
  return t;
}
double Cos(double a) { return std::cos(a); }
double Sin(double a) { return std::sin(a); }
const std::array<double, 8> kEighthCos = Turns<8>(45.0, Cos);
const std::array<double, 8> kEighthSin = Turns<8>(45.0, Sin);
const std::array<double, 12> kTwelfthCos = Turns<12>(30.0, Cos);
const std::array<double, 12> kTwelfthSin = Turns<12>(30.0, Sin);

}  // namespace

// The border counts as inside. The squares are formed in 64 bits so that large distances do not
// overflow.
bool InCircle(int x, int y, int cx, int cy, int r) {
  const long long dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= static_cast<long long>(r) * r;
}

// The negative angle suits a y axis that grows downwards: sector 0 lies right of the cup, sector 2
// above it. Corners 22.5 degrees to each side make neighbouring sectors meet.
GolfTriangle LipSector(int cupX, int cupY, int i) {
  const double a = Rad(-45.0 * i);
  const auto corner = [&](double angle) {
    return GolfPoint{cupX + RoundHalfEven(kGolfLipRadius * std::cos(angle)),
                     cupY + RoundHalfEven(kGolfLipRadius * std::sin(angle))};
  };
  return {{GolfPoint{cupX, cupY}, corner(a - Rad(22.5)), corner(a + Rad(22.5))}};
}

GolfTriangle MountSector(int hx, int hy, int radius, int k) {
  const double t = Rad(-30.0 * k);
  const auto corner = [&](double angle, double r) {
    return GolfPoint{hx + RoundHalfEven(r * std::cos(angle)), hy + RoundHalfEven(r * std::sin(angle))};
  };
  // The outer corners lie 5 pixels beyond the radius because the edge between them runs closer to
  // the centre: for radius 120 its middle is at 125 * cos 15, about 120.7.
  return {{corner(t, 1.0), corner(t - Rad(15), radius + 5.0), corner(t + Rad(15), radius + 5.0)}};
}

// Angle is left alone, so the caller sets it, and the rolling state, afterwards.
void GolfBall::Reset() {
  XF = StartX;
  YF = StartY;
  X = RoundHalfEven(XF);
  Y = RoundHalfEven(YF);
  Speed = kGolfStartSpeed;
  State = kBallReady;
}

// Without a source of draws the result is 0.
int GolfGreen::Draw(int n) { return draws_ ? draws_->GameRandom(n) : 0; }

// Rebuilds only what moved: the lip when the cup did, a hill's sectors when that hill did. Every
// step asks for the shapes, so the unchanged case returns at once.
const GolfGreen::Shapes& GolfGreen::CurrentShapes() {
  Shapes& s = shapes_;
  if (s.made && s.cupX == CupX && s.cupY == CupY && s.mounts == Mounts) return s;
  if (!s.made || s.cupX != CupX || s.cupY != CupY) {
    s.cupX = CupX;
    s.cupY = CupY;
    // The box starts as the cup's centre and grows over all lip corners; StepBall uses it to skip
    // the sector tests for a distant ball.
    s.lipLeft = s.lipRight = CupX;
    s.lipTop = s.lipBottom = CupY;
    for (int i = 0; i < 8; ++i) {
      s.lip[static_cast<std::size_t>(i)] = LipSector(CupX, CupY, i);
      for (const GolfPoint& c : s.lip[static_cast<std::size_t>(i)].corners) {
        s.lipLeft = std::min(s.lipLeft, c.x);
        s.lipRight = std::max(s.lipRight, c.x);
        s.lipTop = std::min(s.lipTop, c.y);
        s.lipBottom = std::max(s.lipBottom, c.y);
      }
    }
  }
  for (std::size_t h = 0; h < 2; ++h) {
    if (s.made && s.mounts[h] == Mounts[h]) continue;
    const GolfMount& m = Mounts[h];
    for (std::size_t k = 0; k < 12; ++k) {
      const GolfTriangle t = MountSector(m.x, m.y, m.radius, static_cast<int>(k));
      s.hill[h][k] = t;
      const auto [left, right] = std::minmax({t.corners[0].x, t.corners[1].x, t.corners[2].x});
      const auto [top, bottom] = std::minmax({t.corners[0].y, t.corners[1].y, t.corners[2].y});
      s.hillBox[h][k] = {left, right, top, bottom};
    }
  }
  s.mounts = Mounts;
  s.made = true;
  return s;
}

bool GolfGreen::StepBall(GolfBall& b, bool simulate) { return StepBall(b, simulate, nullptr); }

// Returns whether a hill sector caught the ball in this step, even if its push was 0. hillsMet,
// when given, collects a bit for each hill whose circle was tested and held the ball.
bool GolfGreen::StepBall(GolfBall& b, bool simulate, unsigned* hillsMet) {
  if (b.Speed <= 0 || b.State <= 0 || b.State >= 4) return false;
  const Shapes& shapes = CurrentShapes();
  // The place before the move. Lip and capture are judged here, not at the new place; the capture
  // loop then advances x and y.
  int x = b.X, y = b.Y;
  // Slowing.
  if (x >= 450) {
    b.Speed -= 4;
  } else if (y <= 16) {
    b.Speed -= 2;
  } else {
    b.Speed -= 1;
    if (b.State == kBallRolling) {
      // Past the cup's row by more than 28 pixels: a miss, whatever a lip
      // does later.
      if (y < CupY - 28)
        b.State = kBallMissed;
      else if (b.Speed <= 0 && !InCup(x, y))
        b.State = kBallMissed;
    }
  }
  // The move.
  const double oldXF = b.XF, oldYF = b.YF;
  b.XF += std::cos(b.Angle) * b.Speed;
  // Subtracted because angles count upwards while screen y grows downwards.
  b.YF -= std::sin(b.Angle) * b.Speed;
  // A lip pulls the ball towards the cup.
  const bool nearLip =
      x >= shapes.lipLeft && x <= shapes.lipRight && y >= shapes.lipTop && y <= shapes.lipBottom;
  for (int i = 0; nearLip && i < 8; ++i) {
    if (!shapes.lip[static_cast<std::size_t>(i)].Contains(x, y)) continue;
    // Even sectors pull by 3; the diagonal ones pull by 6, or by 3 once the speed is 3 or less.
    const int s = i % 2 == 0 ? 3 : (b.Speed <= 3 ? 3 : 6);
    b.XF -= kEighthCos[static_cast<std::size_t>(i)] * s;
    b.YF += kEighthSin[static_cast<std::size_t>(i)] * s;
    // The direction is taken anew from the start of the step to the pulled place, so the bend
    // lasts into later steps.
    b.Angle = std::atan2(oldYF - b.YF, b.XF - oldXF);
    break;
  }
  // Capture: the way to the new place in quarters.
  if (InCapture(x, y) && b.State == kBallRolling) {
    const int rx = RoundHalfEven(b.XF), ry = RoundHalfEven(b.YF);
    const int x0 = x, y0 = y;
    // Checking only the end would let a fast ball jump over the cup. A move from x 100 to 112
    // tests 100, 103, 106, 109 and 112.
    for (int k = 0; k <= 4; ++k) {
      const int px = x0 + RoundHalfEven(k * (rx - x0) / 4.0);
      const int py = y0 + RoundHalfEven(k * (ry - y0) / 4.0);
      x = px;
      y = py;
      if (InCup(px, py)) {
        if (!simulate && onHoled) onHoled();
        // The ball keeps a little speed and goes on stepping in the cup until it runs out, when
        // onRest is called.
        b.Speed = std::min(b.Speed, 4);
        b.State = kBallHoled;
        break;
      }
    }
  }
  // Hills push a rolling ball outwards; only the first hill holding it.
  bool pushed = false;
  if (b.State == kBallRolling && !InCapture(x, y)) {
    for (int h = 0; h < 2; ++h) {
      if (!MountPresent(h)) continue;
      const GolfMount& m = Mounts[static_cast<std::size_t>(h)];
      if (!InCircle(x, y, m.x, m.y, m.radius)) continue;
      // Noted before any sector is tested, so the record covers every ball this hill could have
      // influenced; SolveAims relies on that.
      if (hillsMet) *hillsMet |= 1u << h;
      for (int k = 0; k < 12; ++k) {
        const auto hk = static_cast<std::size_t>(k);
        const auto hh = static_cast<std::size_t>(h);
        if (!shapes.hillBox[hh][hk].Holds(x, y) || !shapes.hill[hh][hk].Contains(x, y)) continue;
        const double dx = x - m.x, dy = y - m.y;
        const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        // The push rises from 0 at the top to 3, is strongest at 4 from distance 40 to 79, then
        // fades: 3 at 100, 1 at 160.
        const int push = std::max(d < 40 ? d / 10 : 5 - d / 40, 0);
        b.XF += kTwelfthCos[static_cast<std::size_t>(k)] * push;
        b.YF -= kTwelfthSin[static_cast<std::size_t>(k)] * push;
        b.Angle = std::atan2(oldYF - b.YF, b.XF - oldXF);
        pushed = true;
        break;
      }
      break;
    }
  }
  // A holed ball stays on the rim.
  if (b.State == kBallHoled && !InCup(RoundHalfEven(b.XF), RoundHalfEven(b.YF))) {
    // Puts the ball back on the circle of the cup's radius, in the direction in which it had left.
    const double a = std::atan2(CupY - b.YF, b.XF - CupX);
    b.XF = CupX + std::cos(a) * kGolfCupRadius;
    b.YF = CupY - std::sin(a) * kGolfCupRadius;
  }
  // The new place; the sides stop the ball.
  b.X = RoundHalfEven(b.XF);
  b.Y = RoundHalfEven(b.YF);
  if (b.X < b.MinX || b.X > b.MaxX) {
    b.X = b.X < b.MinX ? b.MinX : b.MaxX;
    b.Speed = 0;
    b.State = kBallStopped;
    return pushed;
  }
  if (b.Speed <= 0) {
    b.Speed = 0;
    if (b.State == kBallRolling || b.State == kBallMissed)
      b.State = kBallStopped;
    else if (b.State == kBallHoled && !simulate && onRest)
      onRest();
  }
  return pushed;
}

// Everything SolveAims compares before reusing outcomes. A new value that influences a simulated
// roll belongs here too, or stale outcomes would be taken over.
GolfGreen::SolvedGreen GolfGreen::GreenNow() const {
  return {CupX,         CupY,         Mounts,         MountCount,    AbsentMount,
          SimBall.MinX, SimBall.MaxX, SimBall.StartX, SimBall.StartY};
}

void GolfGreen::SolveAims() { SolveAims(false); }

void GolfGreen::SolveAims(bool reuse) {
  // The outcomes of the last solve hold for this green when it differs only
  // by a hill taken away: a ball that never met that hill rolls the same.
  const SolvedGreen green = GreenNow();
  unsigned removed = 0;
  if (reuse && outcomesValid_) {
    SolvedGreen before = outcomesGreen_;
    // Reuse needs a last solve with both hills present; with the absent hill filled in, the two
    // greens must match exactly. Hill 1 gone gives the bit 2.
    if (before.absentMount == -1 && green.absentMount >= 0 && green.absentMount < 2) {
      before.absentMount = green.absentMount;
      if (before == green) removed = 1u << green.absentMount;
    }
  }
  outcomes_.resize(kGolfSceneWidth + 1);
  Solutions.clear();
  for (int aim = 0; aim <= kGolfSceneWidth; ++aim) {
    AimOutcome& outcome = outcomes_[static_cast<std::size_t>(aim)];
    // The last aim always rolls: its ball is the one SimBall keeps.
    if (removed != 0 && (outcome.hillsMet & removed) == 0 && aim < kGolfSceneWidth) {
      // A kept outcome is reported just like a rolled one, including the onSolution call.
      if (outcome.holed) {
        Solutions.push_back(aim);
        if (onSolution) onSolution();
        if (!outcome.hill) StraightShot = true;
      }
      continue;
    }
    SimBall.Reset();
    // Each aim is a point on the cup's row, at column aim; the ball starts towards it.
    SimBall.Angle = std::atan2(static_cast<double>(SimBall.Y - CupY), static_cast<double>(aim - SimBall.X));
    SimBall.State = kBallRolling;
    bool hill = false;
    unsigned hillsMet = 0;
    outcome = {};
    // A ball still rolling after the last step counts as not holed.
    for (int step = 0; step < kGolfSolverSteps; ++step) {
      if (StepBall(SimBall, true, &hillsMet)) hill = true;
      if (SimBall.State == kBallHoled) {
        Solutions.push_back(aim);
        if (onSolution) onSolution();
        // Only ever set here; NewGolfGreen clears it before solving.
        if (!hill) StraightShot = true;
        outcome.holed = true;
        break;
      }
      if (SimBall.State >= kBallMissed) break;
    }
    outcome.hill = hill;
    outcome.hillsMet = hillsMet;
  }
  outcomesGreen_ = green;
  outcomesValid_ = true;
}

void GolfGreen::FindPuttSolutions() { FindPuttSolutions(false); }

// An unsolvable green loses a hill. A solvable one with both hills loses one only when the draw of
// 4 gives 0. Solutions still describes the green before that change, so the caller has to solve
// again.
void GolfGreen::FindPuttSolutions(bool reuse) {
  SolveAims(reuse);
  if (Solutions.empty())
    AbsentMount = Draw(2);
  else if (AbsentMount == -1 && Draw(4) == 0)
    AbsentMount = Draw(2);
}

void GolfGreen::NewGolfGreen() {
  MountCount = 2;
  for (GolfMount& m : Mounts) m.radius = Draw(2) == 0 ? 160 : 120;
  const int b = Draw(2);
  for (int h = 0; h < 2; ++h) {
    GolfMount& m = Mounts[static_cast<std::size_t>(h)];
    // The hills take opposite rows: with b = 0, hill 0 starts from y 100 and hill 1 from y 300.
    const int row = h == 0 ? b : 1 - b;
    m.x = Draw(350);
    m.y = 100 + 200 * row + (m.radius == 160 ? Draw(50) : Draw(100));
  }
  // The cup's column stays within 50 pixels of the span between the hill centres: centres at 200
  // and 300 allow 150 to 350.
  const int low = std::min(Mounts[0].x, Mounts[1].x) - 50, high = std::max(Mounts[0].x, Mounts[1].x) + 50;
  int x = 0;
  // The bounds always hold a place for the cup; the loop is capped anyway.
  for (int attempt = 0; attempt < 100000; ++attempt) {
    x = Draw(420) + 50;
    if (x >= low && x <= high) break;
    // The next pass draws x afresh, so the clamped value counts only when the attempts run out.
    x = std::clamp(x, std::max(low, 50), std::min(high, 469));
  }
  CupX = x;
  CupY = Draw(100) + 44;
  // Must be reset before the first solve: both hills have to take part for its outcomes to be
  // reusable in the second.
  AbsentMount = -1;
  StraightShot = false;
  FindPuttSolutions(false);
  // Only a hill has gone since: the balls that never met it are not rolled again.
  if (AbsentMount != -1) FindPuttSolutions(true);
}

}  // namespace pm::games
