#include <gtest/gtest.h>

#include "editor/viewers/PictureFit.h"
#include "editor/viewers/SoundPlayerWindow.h"

namespace pm {
namespace {

PictureFit FitOf(int w, int h) {
  PictureFit fit;
  fit.Metrics = {1000, 700, 520, 440, 16, 54, 16, 16};
  fit.Load(w, h);
  fit.FitToWork();
  return fit;
}

struct FitCase {
  int w, h;
  int viewW, viewH, delta;
  int windowW, windowH, left, top;
};

TEST(PictureFit, ShowingFitsThePictureIntoTheWorkArea) {
  const FitCase cases[] = {
      // Smaller than the base window's picture area: its own size in the base window.
      {200, 150, 200, 150, 0, 520, 440, 240, 130},
      // Fits the work area: its own size plus the frame.
      {600, 400, 600, 400, 0, 616, 454, 192, 123},
      // Narrow and high: the base width, the height of the picture plus the frame.
      {300, 600, 300, 600, 0, 520, 654, 240, 23},
      // Larger than the work area: whole steps of 100 pixels on the longer side.
      {3000, 2000, 900, 600, -2100, 916, 654, 42, 23},
  };
  for (const FitCase& c : cases) {
    const PictureFit fit = FitOf(c.w, c.h);
    EXPECT_EQ(fit.ViewWidth, c.viewW) << c.w << "x" << c.h;
    EXPECT_EQ(fit.ViewHeight, c.viewH) << c.w << "x" << c.h;
    EXPECT_EQ(fit.ZoomDelta, c.delta) << c.w << "x" << c.h;
    const QSize window = fit.WindowSize();
    EXPECT_EQ(window, QSize(c.windowW, c.windowH)) << c.w << "x" << c.h;
    EXPECT_EQ(fit.WindowPosition(window), QPoint(c.left, c.top)) << c.w << "x" << c.h;
  }
  // A high picture is reduced on its height.
  const PictureFit high = FitOf(1000, 3000);
  EXPECT_EQ(high.ZoomDelta % 100, 0);
  EXPECT_LE(high.ViewHeight, 646);
  EXPECT_GT(high.ViewHeight + 100, 646);
}

TEST(PictureFit, ZoomStopsAtThreeWorkAreasAndAtHalfTheBase) {
  PictureFit fit = FitOf(3000, 2000);
  int steps = 0;
  while (fit.ZoomIn(false)) ++steps;
  EXPECT_EQ(steps, 21);
  EXPECT_EQ(fit.ViewWidth, 3000);
  EXPECT_EQ(fit.ViewHeight, 2000);
  EXPECT_FALSE(fit.Zoomed);
  // Beyond the work area the window is the work area.
  EXPECT_EQ(fit.WindowSize(), QSize(1000, 700));
  EXPECT_EQ(fit.WindowPosition(fit.WindowSize()), QPoint(0, 0));

  while (fit.ZoomOut(false)) ++steps;
  EXPECT_EQ(fit.ViewWidth, 300);
  EXPECT_EQ(fit.ViewHeight, 200);  // 200 is not above 440 / 2
  EXPECT_FALSE(fit.Zoomed);

  fit.Reset();
  EXPECT_EQ(fit.ViewWidth, 900);
  EXPECT_EQ(fit.ZoomDelta, -2100);
}

TEST(PictureFit, SidesAreRoundedHalvesToEven) {
  EXPECT_EQ(PictureFitRound(2.5), 2);
  EXPECT_EQ(PictureFitRound(3.5), 4);
  EXPECT_EQ(PictureFitRound(-0.5), 0);
  EXPECT_EQ(PictureFitRound(562.6), 563);
  PictureFit fit = FitOf(800, 500);  // 1.6 : 1
  ASSERT_EQ(fit.ViewWidth, 800);
  fit.ZoomIn(false);
  EXPECT_EQ(fit.ViewHeight, 562);  // 562.5
  fit.ZoomIn(false);
  EXPECT_EQ(fit.ViewHeight, 625);
  fit.ZoomIn(false);
  EXPECT_EQ(fit.ViewHeight, 688);   // 687.5
  EXPECT_EQ(fit.ScrollShiftY, 31);  // 31.25
}

TEST(PictureFit, AnEmptyPictureIsDrawnAtNoSizeInTheBaseWindow) {
  PictureFit fit = FitOf(0, 0);
  EXPECT_EQ(fit.ViewWidth, 0);
  EXPECT_FALSE(fit.ZoomIn(false));
  EXPECT_FALSE(fit.ZoomOut(false));
  EXPECT_EQ(fit.WindowSize(), QSize(520, 440));
}

TEST(SoundPlayerText, TimeAndBarPosition) {
  EXPECT_EQ(SoundTimeText(0, 125000).toStdString(), "00:00/02:05");
  EXPECT_EQ(SoundTimeText(61999, 3599999).toStdString(), "01:01/59:59");
  EXPECT_EQ(SoundTimeText(0, 0).toStdString(), "00:00/00:00");
  // The thumb's centre is the position: half a thumb in is the start.
  EXPECT_EQ(BarPositionAt(15, 30, 125000, 300), 0);
  EXPECT_EQ(BarPositionAt(150, 30, 125000, 300), 62500);
  EXPECT_EQ(BarPositionAt(400, 30, 125000, 300), 125000);
  EXPECT_EQ(BarPositionAt(5, 30, 125000, 20), 0);
}

}  // namespace
}  // namespace pm
