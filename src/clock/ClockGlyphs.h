#pragma once
// The pictures of the clock button `bbSW` (the image list `ilSW`): image 0
// a quiet stopwatch for the study view, images 1 to 8 the lit stopwatch of
// the clock view with its hand at eight positions, cycled while it runs.
#include <QImage>

namespace pm {

inline constexpr int kClockGlyphCount = 9;

// Image `index` (0 to 8) of the list, `size` dots square.
QImage ClockButtonGlyph(int index, int size = 24);

}  // namespace pm
