// The scale the program runs at: the largest at which the room its windows
// were laid out for (1024 x 734 logical pixels) is free on the screen, at
// most the desktop's, never below 1.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/platform/ScreenFit.h"

namespace pm {
namespace {

TEST(ScreenFit, TheLargestScaleAtWhichTheLaidOutRoomIsFree) {
  struct Case {
    const char* screen;
    double asked;
    int freeWidth, freeHeight;  // device pixels
    double expected;
  } cases[] = {
      {"1366x768 at 1.25", 1.25, 1366, 768, 1.04},
      {"1366x768 at 1.5", 1.5, 1366, 768, 1.04},
      {"1920x1080 at 1.5", 1.5, 1920, 1080, 1.47},
      {"1920x1080 at 2", 2.0, 1920, 1080, 1.47},
      {"1920x1080 at 1.25 fits as asked", 1.25, 1920, 1080, 1.25},
      {"1280x1024 at 1.5", 1.5, 1280, 1024, 1.25},
      {"2560x1440 at 2", 2.0, 2560, 1440, 1.96},
      {"3840x2160 at 2 fits as asked", 2.0, 3840, 2160, 2.0},
      {"1280x800 with a 32 px panel at 1.25", 1.25, 1280, 768, 1.04},
      {"a screen too small even at 1 stays at 1", 1.5, 1024, 600, 1.0},
      {"1 is kept", 1.0, 1366, 768, 1.0},
      {"a desktop asking for less than 1 keeps it", 0.75, 800, 600, 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    const double scale = FittingScale(c.asked, c.freeWidth, c.freeHeight);
    EXPECT_DOUBLE_EQ(scale, c.expected);
    if (scale > 1.0) {
      // The room is free at that scale, whatever the toolkit's rounding.
      EXPECT_GE(std::floor(c.freeWidth / scale), kLaidOutWidth);
      EXPECT_GE(std::floor(c.freeHeight / scale), kLaidOutHeight);
    }
  }
}

}  // namespace
}  // namespace pm
