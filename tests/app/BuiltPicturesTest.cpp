// The pictures the build drew are the pictures the drawing makes now (a
// change of the drawing that the build missed shows here), and the windows
// show them.
#include <gtest/gtest.h>

#include "app/BuiltPictures.h"
#include "app/ScreenPictures.h"
#include "app/TSplashWindow.h"

namespace pm {
namespace {

TEST(BuiltPictures, TheStartSplashIsTheDrawnOne) {
  const QImage built = BuiltStartSplashPicture();
  ASSERT_EQ(built.size(), QSize(569, 425));
  EXPECT_EQ(built, DrawStartSplashPicture().convertToFormat(QImage::Format_RGB32));
  // The corners are the key colour the window's shape is cut by.
  EXPECT_EQ(built.pixel(0, 0), qRgb(255, 0, 255));
  EXPECT_EQ(built.pixel(568, 424), qRgb(255, 0, 255));

  TSplashWindow splash(TSplashWindow::Kind::Start);
  const QImage shown = splash.Picture();
  // Below the characters (the lowest stand at y 210 + 4, 70 high) the
  // picture is the built one.
  EXPECT_EQ(shown.copy(0, 290, 569, 135).convertToFormat(QImage::Format_RGB32), built.copy(0, 290, 569, 135));
}

TEST(BuiltPictures, TheMainTitleIsTheDrawnOne) {
  const QImage built = BuiltMainTitlePicture();
  ASSERT_EQ(built.size(), QSize(790, 130));
  EXPECT_EQ(built, DrawMainTitlePicture().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(BuiltinPicture("MAIN_TITLE"), built);
  // The letters are there: the fill's orange inside the outline.
  int orange = 0;
  for (int y = 0; y < built.height(); ++y)
    for (int x = 0; x < 470; ++x) {
      const QColor c = built.pixelColor(x, y);
      if (c.red() > 0xF0 && c.green() > 0x70 && c.green() < 0xD8 && c.blue() < 0x60) ++orange;
    }
  EXPECT_GT(orange, 2000);
}

}  // namespace
}  // namespace pm
