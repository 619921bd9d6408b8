#include <gtest/gtest.h>

#include "foundation/controls/ValueGauge.h"

using namespace pm;

namespace {
// A gauge of 10 cells, 10 pixels each, in distinct colours.
struct Gauge {
  ValueGauge g;
  Gauge() {
    g.resize(100, 20);
    g.ColorBack = Qt::white;
    g.ColorRange = Qt::gray;
    g.ColorFore = Qt::blue;
    g.ColorForeOut = Qt::green;
    g.ColorBorder = Qt::black;
    g.SetShowScale(false);
  }
  QColor At(int x) { return g.Render().pixelColor(x, 10); }
};
}  // namespace

TEST(ValueGauge, ProgressFillsFromTheRangeStartInsideTheRange) {
  Gauge t;
  t.g.SetValueRangeMin(2);
  t.g.SetValueRangeMax(8);
  t.g.SetValuePos(5);
  EXPECT_EQ(t.At(10), QColor(Qt::white));  // before the range
  EXPECT_EQ(t.At(25), QColor(Qt::blue));   // range start .. position
  EXPECT_EQ(t.At(45), QColor(Qt::blue));
  EXPECT_EQ(t.At(49), QColor(Qt::black));  // the outline of the position
  EXPECT_EQ(t.At(55), QColor(Qt::gray));   // rest of the range
  EXPECT_EQ(t.At(85), QColor(Qt::white));
}

TEST(ValueGauge, APositionOnTheRangeStartCountsAsOutside) {
  Gauge t;
  t.g.SetValueRangeMin(2);
  t.g.SetValueRangeMax(8);
  t.g.DisplayKind = GaugeDisplayKind::Point;
  t.g.SetValuePos(2);
  EXPECT_EQ(t.At(15), QColor(Qt::green));  // cell 2 drawn with the outside colour
  t.g.SetValuePos(4);
  EXPECT_EQ(t.At(35), QColor(Qt::blue));
  EXPECT_EQ(t.At(25), QColor(Qt::gray));  // a point, not a progress
}

TEST(ValueGauge, ClampingMarksAndAnEmptySpan) {
  Gauge t;
  t.g.SetValuePos(99);
  EXPECT_EQ(t.g.ValuePos(), 10);
  EXPECT_EQ(t.g.ValueAtX(37), 3);
  t.g.ShowMarkAt(t.g.ValueAtX(37));
  EXPECT_EQ(t.At(35), QColor(Qt::red));
  t.g.HideMark();
  EXPECT_EQ(t.g.Mark(), -1);
  t.g.ValueMin = 5;
  t.g.ValueMax = 5;
  QImage frameOnly = t.g.Render();  // no division by zero
  EXPECT_EQ(frameOnly.pixelColor(0, 0), QColor(Qt::black));
}
