/*
 * Moves the storms of a dig chance by one step, settles their clash with the radar, and draws how
 * many treasures a find yields. Each storm first drifts, turns back at its bounds and breathes,
 * and only then meets the wave or the radar centre. The radar state is shared by the storms of a
 * step, so after a break the rest only move.
 */
#include "trip/StormStep.h"

#include <algorithm>
#include <cmath>

#include "foundation/random/SimpleRandom.h"
#include "foundation/services/DatesAndPoints.h"

namespace pm {

namespace {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The circle of radius r round c meets the rectangle (right and bottom
// edges excluded).
bool CircleMeetsBox(QPoint c, int r, const QRect& box) {
  // An empty box has its right edge left of its left edge, an order std::clamp must not be given.
  // The test then measures to the box's pixel nearest the centre.
  if (r <= 0 || box.isEmpty()) return false;
  const long long px = std::clamp(c.x(), box.left(), box.right());
  const long long py = std::clamp(c.y(), box.top(), box.bottom());
  const long long dx = px - c.x(), dy = py - c.y();
  return dx * dx + dy * dy < static_cast<long long>(r) * r;
}

bool InsideStorm(QPoint p, const StormCircle& s) {
  const long long dx = p.x() - s.X, dy = p.y() - s.Y;
  return s.Radius > 0 && dx * dx + dy * dy < static_cast<long long>(s.Radius) * s.Radius;
}

}  // namespace

void UseExtendedMeasurement(RadarCounts& radar) {
  if (radar.Selected >= 1 && radar.Selected <= 4)
    radar.Counts[radar.Selected] = std::max(0, radar.Counts[radar.Selected] - 1);
  radar.Selected = 0;
}

void ShowRadarCount(std::vector<StormCircle>& storms, QPoint centre, int wave, RadarCounts& radar,
                    const std::function<void()>& tackle) {
  for (StormCircle& s : storms) {
    if (s.Kind == 1) {
      s.X += RoundEven(std::cos(s.Direction) * s.Speed);
      s.Y -= RoundEven(std::sin(s.Direction) * s.Speed);
    }
    if (s.X < s.MinX || s.X > s.MaxX) {
      // Mirrors the horizontal part of the heading; the clamp below keeps the next step from
      // turning it again.
      s.Direction = M_PI - s.Direction;
      s.X = s.X < s.MinX ? s.MinX : s.MaxX;
    }
    if (s.Y < s.MinY || s.Y > s.MaxY) {
      s.Direction = -s.Direction;
      s.Y = s.Y < s.MinY ? s.MinY : s.MaxY;
    }
    const int largest = s.Kind == 0 ? 90 : 35;
    s.Radius += s.RadiusStep;
    if (s.Radius > largest) {
      s.RadiusStep = -s.RadiusStep;
      s.Radius = largest;
    } else if (s.Radius < 10) {
      s.RadiusStep = -s.RadiusStep;
      s.Radius = 10;
    }
    if (radar.Broken) continue;
    if (wave > 0) {
      if (s.Kind == 1 && CircleMeetsBox(centre, wave, s.Box())) {
        const double a = PointAngle(centre, QPoint(s.X, s.Y));
        const int oldX = s.X, oldY = s.Y;
        s.X += RoundEven(std::cos(a) * 5);
        s.Y -= RoundEven(std::sin(a) * 5);
        // The heading follows the push as rounded, with y negated because screen rows grow
        // downwards.
        s.Direction = std::atan2(static_cast<double>(oldY - s.Y), static_cast<double>(s.X - oldX));
      }
    } else if (radar.Measuring && InsideStorm(centre, s)) {
      radar.Broken = true;
      radar.HorzClass = 1;
      radar.VertClass = 1;
      if (tackle) tackle();
      // A shield spares the counts, but the radar is still broken.
      if (!radar.Shielded) {
        radar.Counts[0] = std::max(0, radar.Counts[0] - 1);
        radar.lbMes = "レーダー個数 " + std::to_string(radar.Counts[0]) + "個";
        if (radar.Selected > 0) UseExtendedMeasurement(radar);
      }
    }
  }
}

int RandomTreasureClass(int tries, const std::function<int(int)>& random) {
  const int r = random ? random(100) : Random(100);
  // Inclusive upper draws for one and two treasures: after 3 tries, 0-19 gives 1, 20-49 gives 2
  // and 50-99 gives 3. Tries outside 1-5 use row 0.
  static const int limits[7][2] = {{79, 94}, {4, 9}, {4, 19}, {19, 49}, {49, 79}, {69, 89}, {79, 94}};
  const int row = tries >= 1 && tries <= 5 ? tries : 0;
  if (r <= limits[row][0]) return 1;
  if (r <= limits[row][1]) return 2;
  return 3;
}

}  // namespace pm
