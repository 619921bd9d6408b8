#pragma once
// The baseball field: its places and point tables, the geometry of the
// game's picture (y downwards, angles with y upwards), the course cells of
// the pitch and the swing, and the picture offsets of the hands.
#include <array>
#include <cstdint>
#include <numbers>

#include "foundation/platform/Regions.h"

namespace pm::baseball {

// Pi for the angles of the flight and the fielding.
inline constexpr double kPi = std::numbers::pi;

using pm::PixelPoint;
using pm::PixelRect;

inline constexpr int kFieldWidth = 792;
inline constexpr int kFieldHeight = 590;
// The ball stays within x 0 .. 605 (the field without the side panel).
inline constexpr int kBallRight = 605;

// Indexes of FieldPlaces.
enum Place : int {
  plPitcher = 0,
  plCatcher = 1,
  plFirstBaseman = 2,
  plSecondBaseman = 3,
  plThirdBaseman = 4,
  plShortstop = 5,
  plLeftFielder = 6,
  plCentreFielder = 7,
  plRightFielder = 8,
  plHomePlate = 9,
  plFirstBase = 10,
  plSecondBase = 11,
  plThirdBase = 12,
  plBattersBox = 13,
  plRunnerFirst = 14,
  plRunnerSecond = 15,
  plRunnerThird = 16,
  plRunnerHome = 17,
  plCelebration = 18,
  plBatterWaiting = 21,
  plRunThrough = 22,
  plFlyToThird = 23,
  plFlyToFirst = 24,
  plExtraBaseTargets = 25,
  plHomeRunTarget = 31,
};
inline constexpr int kPlaceCount = 32;

using FieldPlaces = std::array<PixelPoint, kPlaceCount>;
// The places as the window builds them at creation.
const FieldPlaces& DefaultFieldPlaces();

// Home-run points h0 .. h6, fence-catch points j0 .. j6, foul points f1 .. f6
// (index 0 unused; foul 7 is shown at j0), the waiting batters' spots.
extern const std::array<PixelPoint, 7> kHomeRunPoints;
extern const std::array<PixelPoint, 7> kFenceCatchPoints;
extern const std::array<PixelPoint, 7> kFoulPoints;
extern const std::array<PixelPoint, 5> kWaitingSpots;

// Geometry of the game picture.
int Distance(PixelPoint a, PixelPoint b);
double Bearing(PixelPoint from, PixelPoint to);
PixelPoint PointAtBearing(PixelPoint from, double distance, double angle);
inline PixelPoint Add(PixelPoint p, int dx, int dy) { return {p.x + dx, p.y + dy}; }
inline PixelPoint Add(PixelPoint p, PixelPoint d) { return {p.x + d.x, p.y + d.y}; }

// Course cells: 1 .. 9 as on a numeric keypad, 0 the special cell, 255 unset.
inline constexpr std::uint8_t kUnsetCell = 255;
// Integer division towards zero, as the window computes it: cell 0 shares the
// row of 1 .. 3, and two unset cells match every way.
inline int CellColumn(int cell) { return cell % 3; }
inline int CellRow(int cell) { return (cell - 1) / 3; }
inline bool CellsMatchExactly(int a, int b) { return a == b; }
inline bool CellsShareColumn(int a, int b) { return CellColumn(a) == CellColumn(b); }
inline bool CellsShareRow(int a, int b) { return CellRow(a) == CellRow(b); }

// Picture offsets of one team, from the foot point of a sprite (the bottom
// centre of its 70 by 70 frame). Frames 0 and 1 face right, 2 and 3 are the
// same frames mirrored.
struct PictureOffsets {
  std::array<PixelPoint, 4> glove{{{19, -23}, {22, -34}, {22, -24}, {23, -38}}};
  PixelPoint bat{-70, -67};
  std::array<PixelPoint, 4> ball{{{-31, -23}, {-31, -32}, {-28, -23}, {-30, -29}}};
};

// The hand and bat points derived from the offsets at each plate appearance.
struct HandPoints {
  // A caught ball from the fielder's foot point (glove of frame 0); at the
  // fence the glove of the jumping frame 1.
  PixelPoint caughtBall;
  PixelPoint caughtBallAtFence;
  // From a fence-catch point to where the catcher lands with the ball.
  PixelPoint fenceLanding;
  // The fly-catch box's top and bottom from the foot point's y.
  int flyBoxTop = 0;
  int flyBoxBottom = 0;
  // Bat points of the swing frames 0 .. 5 from the batter's foot point.
  std::array<PixelPoint, 6> bat{};
};
HandPoints ComputeHandPoints(const PictureOffsets& fielding, const PictureOffsets& batting);

// The three field regions of the ball flight.
struct FieldRegions {
  Region fenceBand;
  Region outfieldLineBand;
  std::array<Region, 3> baseLinePatches;
  bool OnBaseLine(PixelPoint p) const;
};
const FieldRegions& BaseballFieldRegions();

}  // namespace pm::baseball
