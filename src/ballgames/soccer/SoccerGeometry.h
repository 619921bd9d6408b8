#pragma once
// Points, directions and distances of the soccer pitch. Positions are whole
// pixels of the scene picture with y growing downwards; directions are
// radians on the screen with 0 to the right and +pi/2 up, kept in -pi..pi.
#include <cmath>
#include <numbers>

#include "foundation/platform/Regions.h"

namespace pm::soccer {

using pm::PixelPoint;
using pm::PixelRect;
using pm::Region;

constexpr double kPi = std::numbers::pi;

inline double Radians(double degrees) { return degrees * kPi / 180.0; }

// Brings a direction back into -pi..pi after a change.
inline double NormalizeAngle(double a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

// The whole-pixel offset of length s in direction a.
inline PixelPoint PolarOffset(double s, double a) {
  return {static_cast<int>(std::lround(std::cos(a) * s)), -static_cast<int>(std::lround(std::sin(a) * s))};
}

// The direction from a to b (y up on the screen).
inline double DirectionTo(int ax, int ay, int bx, int by) { return std::atan2(ay - by, bx - ax); }
inline double DirectionTo(PixelPoint a, PixelPoint b) { return DirectionTo(a.x, a.y, b.x, b.y); }

inline int PointDistance(int ax, int ay, int bx, int by) {
  return static_cast<int>(
      std::lround(std::hypot(static_cast<double>(bx - ax), static_cast<double>(by - ay))));
}
inline int PointDistance(PixelPoint a, PixelPoint b) { return PointDistance(a.x, a.y, b.x, b.y); }

// The angle between two directions, taken the short way round (0..pi).
inline double AngleBetween(double a, double b) {
  double d = std::fabs(NormalizeAngle(a - b));
  return d;
}

// Pascal-style integer division and modulo (truncating towards zero).
inline int Div(int a, int b) { return a / b; }

}  // namespace pm::soccer
