#include <gtest/gtest.h>

#include "trip/MapView.h"

namespace pm {
namespace {

TEST(MapView, PlaceMarksByCodeAndRunningSuddenFind) {
  struct Case {
    int code, sudden, want;
  } cases[] = {
      {805, 0, -1}, {805, 2, -1},                // left after a dig without treasure
      {928, 0, -1}, {930, 0, -1}, {931, 0, -1},  // done or digging, nothing found
      {928, 1, 1},  {930, 2, 1},  {900, 1, 1},   // a sudden find runs here
      {105, 0, 1},  {712, 0, 1},                 // left with 1 or 7 treasures
      {921, 0, 1},  {927, 0, 1},                 // treasures found here
      {12, 0, 0},   {999, 0, 0},  {900, 0, 0},  {911, 0, 0}, {932, 3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceMarkKind(c.code, c.sudden), c.want) << c.code << " " << c.sudden;
}

TEST(MapView, CharacterGroupBoxesStayOnTheMap) {
  TMapPictures m;
  // Kind 0 right of the marker up to place 39, left of it after.
  EXPECT_EQ(m.DrawCharacterGroup(300, 200, 0, false, 0, 5), QRect(315, 140, 110, 70));
  EXPECT_EQ(m.DrawCharacterGroup(300, 200, 0, false, 0, 45), QRect(175, 140, 110, 70));
  EXPECT_EQ(m.DrawCharacterGroup(950, 10, 0, false, 0, 5), QRect(850, 0, 110, 70));
  EXPECT_EQ(m.DrawCharacterGroup(20, 430, 0, false, 0, 50), QRect(0, 305, 110, 70));
  EXPECT_EQ(m.DrawCharacterGroup(900, 400, 1, false, 0, 5), QRect(760, 305, 200, 130));
  EXPECT_EQ(m.DrawCharacterGroup(-5, -5, 2, false, 0, 5), QRect(0, 0, 400, 260));
}

TEST(MapView, DrawnPicturesHaveTheirSizes) {
  EXPECT_EQ(PlayerMarkPicture(true).size(), QSize(16, 24));
  EXPECT_NE(PlayerMarkPicture(true).pixel(8, 12), PlayerMarkPicture(false).pixel(8, 12));
  EXPECT_EQ(HakMarkPicture(true).size(), QSize(20, 20));
  EXPECT_NE(ChildPicture(0, 0), ChildPicture(0, 1));  // two frames of a step
  EXPECT_NE(ChildPicture(0, 0), ChildPicture(1, 0));
}

}  // namespace
}  // namespace pm
