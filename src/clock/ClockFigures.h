#pragma once
// The six running figures of the clock view's instruction screen: where
// they start for each of the four patterns and one step of each pattern.
// Apart from any window, so that every step can be checked by itself.
#include <array>

namespace pm {

// The lower row of the figures' loop in the clock view.
inline constexpr int kClockFigureLowerRow = 215;

struct ClockFigure {
  int x = 0;
  int y = 0;
};

struct ClockFigureState {
  int pattern = 0;                       // `ClockPattern`, 0 to 3
  std::array<ClockFigure, 6> figures{};  // `ClockFigures`
  int c1 = 0, c2 = 0, c3 = 0;
};

// The start of a pattern: patterns 2 and 3 in a row at y 210 (x 60, 190 ...
// 710; c1 0, c2 5, c3 0), patterns 0 and 1 at y 70 (x 110, 220 ... 660; c1
// 0, c2 5, c3 5).
ClockFigureState PlaceClockFigures(int pattern);
// One step of the state's pattern.
void StepClockFigures(ClockFigureState& state);

}  // namespace pm
