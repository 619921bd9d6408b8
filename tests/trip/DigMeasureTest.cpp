#include <gtest/gtest.h>

#include "trip/DigMeasure.h"

namespace pm {
namespace {

TEST(DigMeasure, VerdictsByMeasurement) {
  struct Case {
    QPoint spot, click;
    int kind;
    int xside, yside, dx, dy, half;
    const char* verdict;
  } cases[] = {
      {{300, 200}, {300, 200}, 0, 1, 1, 0, 0, 15, "found"},
      {{320, 200}, {300, 200}, 0, 1, 1, 20, 0, 15, "R"},      // 20 px: the plain dig misses
      {{320, 200}, {300, 200}, 4, 1, 1, 20, 0, 25, "found"},  // the wide dig finds it
      {{250, 260}, {300, 200}, 0, 1, 1, -50, 60, 15, "LD"},
      {{300, 150}, {300, 200}, 1, 1, 1, 0, -50, 15, "U"},
      // Three axes: past the upper point on x, measured from x + 20.
      {{400, 200}, {300, 200}, 2, 2, 1, 80, 0, 15, "R"},
      {{300, 200}, {300, 200}, 2, 1, 1, 0, 0, 15, "found"},
      // Just before the lower point of three axes: measured from x − 20 the
      // spot lies within reach, yet off the band: all four arrows inward.
      {{282, 200}, {300, 200}, 2, 0, 1, 2, 0, 15, "inward"},
  };
  for (const Case& c : cases) {
    const DigMeasurement m = MeasureDig(c.spot, c.click, c.kind);
    EXPECT_EQ(m.xside, c.xside) << c.spot.x() << "," << c.spot.y() << " " << c.kind;
    EXPECT_EQ(m.yside, c.yside);
    EXPECT_EQ(m.dx, c.dx);
    EXPECT_EQ(m.dy, c.dy);
    EXPECT_EQ(m.half, c.half);
    EXPECT_EQ(DigVerdict(m), c.verdict) << c.spot.x() << "," << c.spot.y() << " " << c.kind;
  }
  EXPECT_EQ(MeasureDig({10, 10}, {40, 50}, 1).step, 3);
  EXPECT_EQ(MeasureDig({10, 10}, {40, 50}, 3).reach, 50);
  // Side 0 of a three-axis measurement on y: below the lower point.
  const DigMeasurement low = MeasureDig({300, 100}, {300, 200}, 2);
  EXPECT_EQ(low.yside, 0);
  EXPECT_EQ(low.dy, 100 - 180);
  // Sides 0 and 2 never find, and a spot in reach but off the band shows inward.
  DigMeasurement odd;
  odd.xside = 0;
  EXPECT_EQ(DigVerdict(odd), "inward");
}

TEST(DigMeasure, SearchBoxNarrows) {
  const QPoint spot(300, 200);
  SearchBox box{0, 959, 0, 434};
  NarrowSearchBox(box, MeasureDig(spot, {100, 190}, 0), spot);
  EXPECT_EQ(box.left, 100);  // the click lies before the spot: the near edge moves up to it
  EXPECT_EQ(box.right, 959);
  EXPECT_EQ(box.top, 175);  // within reach on y: the click's band
  EXPECT_EQ(box.bottom, 205);
  NarrowSearchBox(box, MeasureDig(spot, {500, 190}, 0), spot);
  EXPECT_EQ(box.right, 500);
  NarrowSearchBox(box, MeasureDig(spot, {600, 190}, 0), spot);
  EXPECT_EQ(box.right, 500);  // never widened
}

}  // namespace
}  // namespace pm
