#include <gtest/gtest.h>

#include <QPainter>

#include "trip/MapData.h"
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
  MapPictures m;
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

// A frame drawn step by step as the map page draws it, nothing kept from a
// frame before: the clean map's copy, the walking marker, the players, the
// children put together and scaled beside the marker.
QImage FrameDrawnAfresh(const QImage& base, const TripRecord& r, const PlacePoints& places,
                        const std::array<int, kTripPlaces>& counts, const MarkerWalk& walk,
                        const MarkerWalk& arrival, bool walking) {
  MapPictures m;
  m.work = base;
  if (walking) {
    QPainter p(&m.work);
    p.drawImage(QPoint(walk.MarkerX - 8, walk.MarkerY - 12), PlayerMarkPicture(true));
  }
  m.DrawMapPlayers(r, places, counts, walk, !walking, arrival);
  const QPoint at = walking ? QPoint(walk.SegmentX, walk.SegmentY) : places[r.PlaceIndex];
  const int frame = walking ? walk.Step % 2 : 0;
  const QRect box = m.DrawCharacterGroup(at.x(), at.y(), 0, false, frame, r.PlaceIndex);
  QImage group(200, 130, QImage::Format_ARGB32_Premultiplied);
  group.fill(Qt::transparent);
  {
    QPainter g(&group);
    const int upper[3][2] = {{5, 130}, {4, 70}, {3, 10}};
    const int lower[3][2] = {{2, 120}, {1, 60}, {0, 0}};
    for (const auto& c : upper) g.drawImage(c[1], 0, ChildPicture(c[0], frame));
    for (const auto& c : lower) g.drawImage(c[1], 60, ChildPicture(c[0], frame));
  }
  QPainter p(&m.work);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(box, group);
  p.end();
  return m.work;
}

// The frames of a walk and of a stay, one after another on the same
// pictures (which keep what they can from frame to frame), are the frames
// drawn afresh: the marker far from the others and over them, the counts
// changing, the route growing, an arrival, a stay.
TEST(MapView, FramesAreThoseDrawnAfresh) {
  MapData map;
  LoadMapData(map, "");
  TripRecord r;
  r.PlaceIndex = 20;
  for (int i = 0; i < 20; ++i) r.PlaceCodes[i] = static_cast<std::uint16_t>(i % 3 == 0 ? 205 : i + 1);
  MapPictures m;
  m.SetCleanMap(BuiltinMapPicture(), map.places);
  m.DrawTripRoute(r, map.places);
  std::array<int, kTripPlaces> counts{};
  for (int i = 1; i < kTripPlaces; i += 2) counts[i] = i % 5 + 1;
  MarkerWalk walk, arrival;
  walk.Active = 1;
  walk.FromPlace = 20;
  walk.ToPlace = 21;
  const QPoint from = map.places[20], to = map.places[21];
  auto check = [&](const char* what, bool walking) {
    m.DrawFrame(r, map.places, counts, walk, arrival, walking);
    EXPECT_EQ(m.work, FrameDrawnAfresh(m.base, r, map.places, counts, walk, arrival, walking)) << what;
  };
  for (int step = 0; step <= 8; ++step) {
    walk.Step = step;
    walk.MarkerX = walk.SegmentX = from.x() + (to.x() - from.x()) * step / 8;
    walk.MarkerY = walk.SegmentY = from.y() + (to.y() - from.y()) * step / 8;
    check("walking between two places", true);
  }
  // Over the markers and numbers of other places.
  for (int i : {3, 5, 7}) {
    for (const QPoint d : {QPoint(0, 0), QPoint(12, -4), QPoint(20, 2)}) {
      walk.MarkerX = map.places[i].x() + d.x();
      walk.MarkerY = map.places[i].y() + d.y();
      check("over another place", true);
    }
  }
  // Step by step across a place's number and marker, and along the edges
  // of both.
  for (int dy = -22; dy <= 22; dy += 3) {
    for (int dx = -24; dx <= 48; dx += 4) {
      walk.MarkerX = map.places[7].x() + dx;
      walk.MarkerY = map.places[7].y() + dy;
      check("across another place", true);
    }
  }
  counts[9] = 0;
  counts[4] = 12;
  check("the counts changed", true);
  m.DrawWalkStep(from, to, r, 20, map.places);
  check("the route grew", true);
  arrival.Active = 1;
  arrival.ToPlace = 9;
  counts[9] = 1;
  check("others arriving", true);
  walk.Active = 0;
  check("staying", false);
  r.PlaceIndex = 21;
  check("staying at the next place", false);
}

}  // namespace
}  // namespace pm
