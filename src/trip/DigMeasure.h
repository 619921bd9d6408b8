#pragma once
// What one dig try measures: the sides and distances of the treasure spot
// from the click (or from the points of a three-axis measurement), the dig
// box, the verdict the radar shows, and the search box narrowed after a try
// without a find.
#include <QPoint>
#include <QRect>
#include <string>

namespace pm {

struct DigMeasurement {
  int xside = 1, yside = 1;  // 0 before the lower point, 1 in the band, 2 past the upper point
  int dx = 0, dy = 0;        // the spot from the reference point of each axis
  int half = 15;             // the dig box's half-size
  int step = 1;              // the measuring step
  int reach = 999999;        // the radar's reach
  QPoint reference;          // x and y references
};

// A try at `click` with extended measurement `kind` (0 none, 1 時短測定,
// 2 ３軸測定, 3 距離測定, 4 広範囲発掘).
DigMeasurement MeasureDig(QPoint spot, QPoint click, int kind);
// "found", the arrows as letters of "LRUD", or "inward" (within reach of
// the position but outside the narrow band: all four arrows inward).
std::string DigVerdict(const DigMeasurement& m);
// The search box after a try without a find (left, right, top, bottom).
struct SearchBox {
  int left = 0, right = 0, top = 0, bottom = 0;
};
void NarrowSearchBox(SearchBox& box, const DigMeasurement& m, QPoint spot);

}  // namespace pm
