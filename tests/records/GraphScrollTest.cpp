// The record graph: times and averages, the trim, a flat scale, redrawing,
// the squeezed view and the hit rectangles.
#include <gtest/gtest.h>

#include "foundation/datastore/DataFileStore.h"
#include "records/GraphScroll.h"
#include "records/RecordsPage.h"
#include "support/TestSupport.h"
#include "testrun/RecordFile.h"

namespace pm {
namespace {

// The main window's graph on the player's list "rank位,time,date".
void SetUpMainGraph(GraphScroll& g, const std::vector<std::string>& times, const std::string& top,
                    const std::string& bottom) {
  g.resize(618, 381);
  GraphProperties& p = g.Properties;
  p.ValueType = GraphValueKind::vtTime;
  p.TrimFactor = 3.5;
  p.MyGoodCount = 5;
  p.CompareStart = p.CompareEnd = 1;
  p.TitleFontNameS = "ＭＳ Ｐゴシック";
  p.TitleFontSize = 15;
  p.TitleMyBestColor = QColor(0xEE, 0xFF, 0xEE);
  p.BackColor = QColor(0xFE, 0xFD, 0xE2);
  p.IncX = 20;
  p.SL.clear();
  for (const std::string& t : times) p.SL.push_back("  1位," + t + ",26/12/14");
  p.FieldBestS = top;
  p.FieldWorstS = bottom;
  p.FieldAverageS = "01:30.0";
  p.MyBestS = times.empty() ? "" : *std::min_element(times.begin(), times.end());
  p.MyGoodS = p.MyBestS;
}

TEST(RecordGraph, TimesAndTheAverage) {
  EXPECT_EQ(TimeToTenths("01:23.4"), 834);
  EXPECT_EQ(TenthsToTime(834), "01:23.4");
  EXPECT_EQ(RoundHalfEven(834.5), 834);
  EXPECT_EQ(RoundHalfEven(835.5), 836);
  GraphScroll g;
  SetUpMainGraph(g, {"01:23.4", "01:23.5"}, "01:00.0", "02:00.0");
  g.MakeGraph();
  EXPECT_EQ(g.AverageText, "01:23.4");
  EXPECT_EQ(g.Properties.FieldBestS, "01:00.0");
  EXPECT_EQ(g.Properties.FieldWorstS, "02:00.0");
}

TEST(RecordGraph, AFarBottomValueIsTrimmed) {
  // Nine runs near a minute and one of ten minutes, against a bottom of 20.
  std::vector<double> values = {600, 600, 600, 600, 600, 600, 600, 600, 600, 6000};
  double m = 0, sd = 0;
  MeanAndDeviation(values, m, sd);
  double top = 590, bottom = 12000;
  TrimOutliers(values, m, sd, top, bottom, 3.5);
  // What remains after the far value went: the mean 600 and the margin
  // max(600, 3.5 × 0) put the bottom at 1200.
  EXPECT_EQ(bottom, 1200);
  EXPECT_DOUBLE_EQ(m, 600);  // the far run left the mean
  EXPECT_EQ(top, 590);
  // A best value beyond the top widens it.
  const std::vector<double> rest = {598, 600, 602};
  double top2 = 599, bottom2 = 700, m2 = 0, sd2 = 0;
  MeanAndDeviation(rest, m2, sd2);
  TrimOutliers(rest, m2, sd2, top2, bottom2, 3.5);
  EXPECT_EQ(top2, 598);
}

TEST(RecordGraph, FlatScaleAndRedrawing) {
  GraphScroll g;
  SetUpMainGraph(g, {"01:00.0", "01:05.0", "01:10.0"}, "01:00.0", "01:00.0");
  g.Properties.TrimRecords = false;
  g.Properties.UnitS = "秒";
  g.MakeGraph();
  const int middle = (g.TopLineY + g.BottomLineY) / 2;
  ASSERT_EQ(g.Dots.size(), 3u);
  for (const GraphDot& d : g.Dots) EXPECT_EQ(d.rect.center().y(), middle);
  EXPECT_EQ(g.BestIndexes.size(), 3u);
  EXPECT_EQ(g.GoodIndexes.size(), 3u);
  // Red points.
  const QRgb red = g.FullPicture.pixel(g.Dots[0].rect.center());
  EXPECT_GT(qRed(red), 200);
  EXPECT_LT(qGreen(red), 60);
  // The unit is added when drawn, never to the stored texts.
  for (int i = 0; i < 5; ++i) {
    g.Properties.Position = i * 20;
    g.DrawGraph();
  }
  EXPECT_EQ(g.Properties.FieldBestS, "01:00.0");
  EXPECT_EQ(g.Properties.FieldWorstS, "01:00.0");
}

TEST(RecordGraph, SqueezedViewAndHitRectangles) {
  GraphScroll g;
  std::vector<std::string> times;
  for (int i = 0; i < 100; ++i) times.push_back(TenthsToTime(600 + (i * 37) % 200));
  SetUpMainGraph(g, times, "01:00.0", "01:30.0");
  g.MakeGraph();
  ASSERT_EQ(g.Dots.size(), 100u);
  EXPECT_EQ(g.FullPicture.width(), 100 * 20 + 5);
  for (const GraphDot& d : g.Dots) {
    EXPECT_EQ(d.rect.width(), 17);  // the point ± 8 dots
    EXPECT_EQ(d.rect.height(), 17);
  }
  EXPECT_EQ(g.Dots[3].rect.center().x(), 10 + 3 * 20);
  // Without Zoom every point is in the control's width: the last point's
  // colour appears near the right edge.
  g.Properties.Zoom = false;
  g.DrawGraph();
  EXPECT_EQ(g.ViewPicture.width(), 618);
  const int lastX = 5 + (g.Dots.back().rect.center().x() * (618 - 10)) / g.FullPicture.width();
  EXPECT_LT(lastX, 618 - 5);
  bool coloured = false;
  for (int y = g.TopLineY; y <= g.BottomLineY; ++y)
    for (int x = lastX - 3; x <= lastX + 3; ++x) {
      const QRgb c = g.ViewPicture.pixel(x, y);
      coloured = coloured || (qBlue(c) > 150 && qRed(c) < 120) || (qRed(c) > 150 && qGreen(c) < 120) ||
                 (qAbs(qRed(c) - 128) < 20 && qAbs(qGreen(c) - 128) < 20);
    }
  EXPECT_TRUE(coloured);
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

// The routine behind the records page and `pelmora-dev graph` on a fixture
// record file: 42 runs, 12 of them たろう's.
TEST(RecordGraph, FixtureRecordFile) {
  const std::vector<std::string> lines =
      SplitRecordLines(ReadRawFile(test::FixturePath("records/twelve-runs.txt")));
  ASSERT_EQ(lines.size(), 42u);
  GraphScroll g;
  ConfigureMainRecordGraph(g);
  std::vector<std::string> ranked;
  PlayerRecordTable table;
  ASSERT_TRUE(FillRecordGraph(g, lines, "たろう", ranked, table));
  struct {
    std::string what, got, expected;
  } cases[] = {
      {"top", g.Properties.FieldBestS, "00:40.0"},
      {"bottom", g.Properties.FieldWorstS, "01:18.0"},
      {"field average", g.Properties.FieldAverageS, "01:00.0"},
      {"average", g.AverageText, "01:03.2"},
      {"best", g.Properties.MyBestS, "00:52.0"},
      {"good", g.GoodCaption, "00:59.8"},
      {"title", g.Properties.TitleMyBestS, "8位　00:52.0　26/12/11"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_EQ(g.Dots.size(), 12u);
  EXPECT_EQ(g.BestIndexes, std::vector<int>{10});
  EXPECT_EQ(g.GoodIndexes.size(), 4u);
  // The slowest run lies on the bottom line, the best above the average.
  EXPECT_EQ(g.Dots[0].rect.center().y(), g.BottomLineY);
  EXPECT_LT(g.Dots[10].rect.center().y(), g.Dots[0].rect.center().y());
}

}  // namespace
}  // namespace pm
