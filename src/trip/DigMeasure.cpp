/*
 * Turns one dig try into measurements per axis, reads them as a verdict and tightens the search
 * box after a miss. MeasureDig treats x and y separately through Axis. DigVerdict and
 * NarrowSearchBox both work from its result, so the measurement has to come first.
 */
#include "trip/DigMeasure.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/services/DatesAndPoints.h"

namespace pm {

namespace {
// One axis: side and reference of the spot s against the lower and upper
// measuring points with the box half-size h.
void Axis(int s, int lower, int click, int upper, int h, int& side, int& reference) {
  if (s < lower - h + 20) {
    side = 0;
    reference = lower;
  } else if (upper + h - 20 < s) {
    side = 2;
    reference = upper;
  } else {
    side = 1;
    reference = click;
  }
}

// With s 300 and h 15, b 400 can only pull the far edge down to 400, while b 310 replaces both
// edges with 295 and 325, whatever they were.
void NarrowAxis(int& nearEdge, int& farEdge, int b, int s, int h) {
  if (s - h <= b && b <= s + h) {
    nearEdge = b - h;
    farEdge = b + h;
  } else if (b > s + h) {
    farEdge = std::min(farEdge, b);
  } else {
    nearEdge = std::max(nearEdge, b);
  }
}
}  // namespace

DigMeasurement MeasureDig(QPoint spot, QPoint click, int kind) {
  DigMeasurement m;
  QPoint lower = click - QPoint(99999, 99999);
  QPoint upper = click + QPoint(99999, 99999);
  switch (kind) {
    case 1:
      m.step = 3;
      break;
    case 2:
      // With half 15 the band is click ± 15: for click 100, spot 84 lies below 85, so the
      // reference becomes 80 and dx 4.
      lower = click - QPoint(20, 20);
      upper = click + QPoint(20, 20);
      break;
    case 3:
      m.reach = PointDistance(click, spot);
      break;
    case 4:
      m.half = 25;
      break;
    default:
      break;
  }
  int rx = 0, ry = 0;
  Axis(spot.x(), lower.x(), click.x(), upper.x(), m.half, m.xside, rx);
  Axis(spot.y(), lower.y(), click.y(), upper.y(), m.half, m.yside, ry);
  m.reference = QPoint(rx, ry);
  m.dx = spot.x() - rx;
  m.dy = spot.y() - ry;
  return m;
}

std::string DigVerdict(const DigMeasurement& m) {
  const int h = m.half;
  if (m.xside == 1 && m.yside == 1 && std::abs(m.dx) <= h && std::abs(m.dy) <= h) return "found";
  std::string arrows;
  if (m.dx < -h) arrows += "L";
  if (m.dx > h) arrows += "R";
  if (m.dy < -h) arrows += "U";
  if (m.dy > h) arrows += "D";
  // No offset exceeds half, yet a side is not 1, as with that dx of 4.
  return arrows.empty() ? "inward" : arrows;
}

void NarrowSearchBox(SearchBox& box, const DigMeasurement& m, QPoint spot) {
  NarrowAxis(box.left, box.right, m.reference.x(), spot.x(), m.half);
  NarrowAxis(box.top, box.bottom, m.reference.y(), spot.y(), m.half);
}

}  // namespace pm
