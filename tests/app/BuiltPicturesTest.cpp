// The pictures the build drew are the pictures the drawing makes now (a
// change of the drawing that the build missed shows here), and the windows
// show them.
#include <gtest/gtest.h>

#include "app/BuiltPictures.h"
#include "app/ScreenPictures.h"
#include "app/SplashScreen.h"

namespace pm {
namespace {

TEST(BuiltPictures, TheStartSplashIsTheDrawnOne) {
  const QImage built = BuiltStartSplashPicture();
  ASSERT_EQ(built.size(), QSize(569, 425));
  EXPECT_EQ(built, DrawStartSplashPicture().convertToFormat(QImage::Format_RGB32));
  // The corners are the key colour the window's shape is cut by.
  EXPECT_EQ(built.pixel(0, 0), qRgb(255, 0, 255));
  EXPECT_EQ(built.pixel(568, 424), qRgb(255, 0, 255));

  SplashScreen splash(SplashScreen::Kind::Start);
  const QImage shown = splash.Picture();
  // Below the characters (the lowest stand at y 210 + 4, 70 high) the
  // picture is the built one.
  EXPECT_EQ(shown.copy(0, 290, 569, 135).convertToFormat(QImage::Format_RGB32), built.copy(0, 290, 569, 135));
}

TEST(BuiltPictures, TheSplashCharactersAreTheDrawnOnes) {
  const QImage built = BuiltSplashCharacterFrames();
  ASSERT_EQ(built.size(), QSize(kSplashFrameSize * kSplashFrameCount, kSplashFrameSize));
  ASSERT_EQ(built.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(built, DrawSplashCharacterFrames());
  // Each frame stands on a transparent ground (its corner) with an opaque
  // body (its middle); the two frames of a character differ only in the eyes.
  for (int frame = 0; frame < kSplashFrameCount; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(qAlpha(built.pixel(frame * kSplashFrameSize, kSplashFrameSize - 1)), 0);
    EXPECT_EQ(qAlpha(built.pixel(frame * kSplashFrameSize + 35, 55)), 255);
  }
  const QImage open = built.copy(0, 0, kSplashFrameSize, kSplashFrameSize);
  const QImage closed = built.copy(kSplashFrameSize, 0, kSplashFrameSize, kSplashFrameSize);
  EXPECT_NE(open, closed);
  EXPECT_EQ(open.copy(0, 40, 70, 30), closed.copy(0, 40, 70, 30));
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

// The screen's built-in character, items and roulette: what the drawing
// makes now, at their sizes, opaque (the screen makes their white
// transparent), and each item in its own 30 x 30 cell.
TEST(BuiltPictures, TheScreensCharacterItemsAndRouletteAreTheDrawnOnes) {
  struct Case {
    const char* resource;
    QImage built;
    QImage drawn;
    QSize size;
  };
  const Case cases[] = {
      {"MAIN_CHARA", BuiltMainCharacterPicture(), DrawMainCharacterPicture(), QSize(140, 70)},
      {"MAIN_FRUIT", BuiltItemPictures(), DrawItemPictures(), QSize(660, 30)},
      {"MAIN_RURET", BuiltRoulettePicture(), DrawRoulettePicture(), QSize(30, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource);
    ASSERT_EQ(c.built.size(), c.size);
    EXPECT_EQ(c.built.format(), QImage::Format_RGB32);
    EXPECT_EQ(c.built, c.drawn.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(BuiltinPicture(c.resource), c.built);
    EXPECT_EQ(c.built.pixel(0, 0), qRgb(255, 255, 255));
  }
  const QImage items = BuiltItemPictures();
  for (int i = 0; i < 22; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(items.pixel(i * 30 + 15, 16), qRgb(255, 255, 255));  // the fruit's middle
    EXPECT_EQ(items.pixel(i * 30, 29), qRgb(255, 255, 255));       // its cell's corner
  }
}

}  // namespace
}  // namespace pm
