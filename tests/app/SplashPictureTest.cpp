// The start splash carries the picture the build drew: it is the picture the
// drawing makes now (a change of the drawing that the build missed shows
// here), and the splash shows it under its characters.
#include <gtest/gtest.h>

#include "app/SplashPicture.h"
#include "app/TSplashWindow.h"

namespace pm {
namespace {

TEST(SplashPicture, BuiltPictureIsTheDrawnOne) {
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

}  // namespace
}  // namespace pm
