/*
 * Steps small sets of storm circles through ShowRadarCount and checks what one call changes. A
 * call moves the circles, lets their radii grow and shrink, pushes moving ones with the wave, and
 * can break a measuring radar whose centre is covered. Circles and RadarCounts are changed in
 * place, so repeated calls carry on from the last state. A separate table test covers the class
 * drawn by RandomTreasureClass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "trip/StormStep.h"

namespace pm {
namespace {

// Makes a kind 1 storm bounded to 0-500 across and 0-400 down. The radius step of 0 holds its
// size, so position checks are not disturbed by breathing.
StormCircle Moving(int x, int y, double dir, int speed, int radius = 20) {
  StormCircle s;
  s.Kind = 1;
  s.X = x;
  s.Y = y;
  s.Direction = dir;
  s.Speed = speed;
  s.Radius = radius;
  s.RadiusStep = 0;
  s.MinX = 0;
  s.MaxX = 500;
  s.MinY = 0;
  s.MaxY = 400;
  return s;
}

TEST(StormStep, ClassTableAtEveryBoundary) {
  struct Case {
    int tries, r, want;
  } cases[] = {
      {1, 4, 1},  {1, 5, 2},  {1, 9, 2},  {1, 10, 3}, {2, 4, 1},  {2, 5, 2},  {2, 19, 2},
      {2, 20, 3}, {3, 19, 1}, {3, 20, 2}, {3, 49, 2}, {3, 50, 3}, {4, 49, 1}, {4, 50, 2},
      {4, 79, 2}, {4, 80, 3}, {5, 69, 1}, {5, 70, 2}, {5, 89, 2}, {5, 90, 3}, {0, 79, 1},
      {0, 80, 2}, {6, 94, 2}, {9, 95, 3}, {-1, 0, 1},
  };
  // The fake source gives r only for a draw out of 100. With 4 tries, 49 gives class 1, 50 to 79
  // class 2 and 80 class 3; the rows with tries outside 1-5 share the limits 80 and 95.
  for (const Case& c : cases)
    EXPECT_EQ(RandomTreasureClass(c.tries, [&](int n) { return n == 100 ? c.r : 0; }), c.want)
        << c.tries << " " << c.r;
}

TEST(StormStep, StaticLeaderBreathesBetweenItsLimits) {
  StormCircle s;
  s.Kind = 0;
  s.X = 100;
  s.Y = 100;
  s.MinX = s.MaxX = 100;
  s.MinY = s.MaxY = 100;
  s.Radius = 80;
  s.RadiusStep = 7;
  std::vector<StormCircle> storms{s};
  RadarCounts radar;
  ShowRadarCount(storms, {400, 400}, -1, radar);
  EXPECT_EQ(storms[0].Radius, 87);
  ShowRadarCount(storms, {400, 400}, -1, radar);
  EXPECT_EQ(storms[0].Radius, 90);  // held at the largest, the step turned
  EXPECT_EQ(storms[0].RadiusStep, -7);
  for (int i = 0; i < 12; ++i) ShowRadarCount(storms, {400, 400}, -1, radar);  // 90 − 12·7 < 10
  // Eleven steps reach 13. The twelfth would reach 6, so the radius is held at 10 and the step
  // turns positive again.
  EXPECT_EQ(storms[0].Radius, 10);
  EXPECT_EQ(storms[0].RadiusStep, 7);
  EXPECT_EQ(QPoint(storms[0].X, storms[0].Y), QPoint(100, 100));
  // Kind 1 stays within 10-35.
  StormCircle m = Moving(50, 50, 0, 0, 33);
  m.RadiusStep = 5;
  storms = {m};
  ShowRadarCount(storms, {400, 400}, -1, radar);
  EXPECT_EQ(storms[0].Radius, 35);
  EXPECT_EQ(storms[0].RadiusStep, -5);
}

TEST(StormStep, MovingStormsBounceAtTheirBounds) {
  std::vector<StormCircle> storms{Moving(497, 100, 0.0, 6), Moving(100, 3, M_PI / 2, 6)};
  RadarCounts radar;
  ShowRadarCount(storms, {300, 300}, -1, radar);
  // 497 + 6 passes 500, so X is held at the bound and the direction is mirrored. Y grows downward
  // while an angle of pi/2 points up, so the second storm heads for 3 - 6 and stops at 0.
  EXPECT_EQ(storms[0].X, 500);
  EXPECT_DOUBLE_EQ(storms[0].Direction, M_PI);
  EXPECT_EQ(storms[1].Y, 0);
  EXPECT_DOUBLE_EQ(storms[1].Direction, -M_PI / 2);
  ShowRadarCount(storms, {300, 300}, -1, radar);
  EXPECT_EQ(storms[0].X, 494);  // back inside, moving left
  EXPECT_EQ(storms[1].Y, 6);    // moving down
}

TEST(StormStep, TheWavePushesMovingStormsOnly) {
  // A storm right of the centre, touching a wave of 15: pushed 5 px right.
  std::vector<StormCircle> storms{Moving(130, 100, M_PI, 0, 20)};
  StormCircle still;
  still.Kind = 0;
  still.X = still.MinX = still.MaxX = 100;
  still.Y = still.MinY = still.MaxY = 90;
  still.Radius = 30;
  still.RadiusStep = 0;
  storms.push_back(still);
  RadarCounts radar;
  radar.Measuring = true;
  radar.Counts[0] = 3;
  ShowRadarCount(storms, {100, 100}, 15, radar);
  // The centres are 30 apart and the radii 15 + 20 reach 35; the overlap of 5 is the length of the
  // push.
  EXPECT_EQ(QPoint(storms[0].X, storms[0].Y), QPoint(135, 100));
  EXPECT_NEAR(storms[0].Direction, 0.0, 1e-12);  // leaves in the direction of the push
  EXPECT_EQ(QPoint(storms[1].X, storms[1].Y), QPoint(100, 90));
  EXPECT_FALSE(radar.Broken);  // covering the centre is harmless while the wave is out
  // A storm out of the wave's reach stays.
  storms = {Moving(200, 100, M_PI, 0, 20)};
  ShowRadarCount(storms, {100, 100}, 15, radar);
  EXPECT_EQ(storms[0].X, 200);
}

TEST(StormStep, OneBreakPerStepShieldAndCountsNeverBelowZero) {
  struct Case {
    bool shielded;
    int radars, selected, measurement;
    int wantRadars, wantSelected, wantMeasurement;
    const char* mes;
  } cases[] = {
      {false, 3, 2, 4, 2, 0, 3, "レーダー個数 2個"},
      {true, 3, 2, 4, 3, 2, 4, ""},
      {false, 0, 0, 0, 0, 0, 0, "レーダー個数 0個"},
  };
  for (const Case& c : cases) {
    StormCircle a;
    a.Kind = 0;
    a.X = a.MinX = a.MaxX = 100;
    a.Y = a.MinY = a.MaxY = 100;
    a.Radius = 30;
    a.RadiusStep = 0;
    // All three circles cover the centre, yet one step costs at most one radar and calls the
    // callback once.
    std::vector<StormCircle> storms{a, a, a};
    RadarCounts radar;
    radar.Measuring = true;
    radar.Shielded = c.shielded;
    radar.Counts[0] = c.radars;
    // Selected serves as an index: with 2, one unit of Counts[2] goes along with the radar, 4 to
    // 3, and the selection returns to 0. A shield keeps all the counts, though the break is still
    // flagged.
    radar.Selected = c.selected;
    radar.Counts[2] = c.measurement;
    int tackles = 0;
    ShowRadarCount(storms, {105, 95}, 0, radar, [&] { ++tackles; });
    EXPECT_TRUE(radar.Broken);
    EXPECT_EQ(radar.HorzClass, 1);
    EXPECT_EQ(tackles, 1);
    EXPECT_EQ(radar.Counts[0], c.wantRadars);
    EXPECT_EQ(radar.Selected, c.wantSelected);
    EXPECT_EQ(radar.Counts[2], c.wantMeasurement);
    EXPECT_EQ(radar.lbMes, c.mes);
    // Broken holds: the next step takes nothing more.
    ShowRadarCount(storms, {105, 95}, -1, radar, [&] { ++tackles; });
    EXPECT_EQ(tackles, 1);
  }
  // Not measuring: no break.
  StormCircle a;
  a.X = a.MinX = a.MaxX = 10;
  a.Y = a.MinY = a.MaxY = 10;
  a.Radius = 30;
  a.RadiusStep = 0;
  std::vector<StormCircle> storms{a};
  RadarCounts idle;
  ShowRadarCount(storms, {10, 10}, 0, idle);
  EXPECT_FALSE(idle.Broken);
}

}  // namespace
}  // namespace pm
