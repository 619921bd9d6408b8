#pragma once
// Pictures the build draws once and the program carries ready: their faces
// (large bold titles, outlined letters) are not loaded and their text is not
// laid out at the start.
//   - the start splash's picture: a rounded board with the title on the key
//     colour (magenta), so that the corners and the space around the
//     characters are cut away;
//   - the main screen's built-in title ("MAIN_TITLE");
//   - the splash's twelve character frames (two for each of six characters,
//     the second with closed eyes), 70 x 70 each, on a transparent ground.
// tools/built-pictures draws them with the functions below at build time.
#include <QImage>

namespace pm {

// The start splash's picture drawn now, 569 x 425, RGB32.
QImage DrawStartSplashPicture();
// The main screen's title drawn now, 790 x 130, RGB32.
QImage DrawMainTitlePicture();
// The splash's character frames drawn now, side by side: frame k at
// (70 k, 0), 840 x 70, ARGB32 premultiplied.
QImage DrawSplashCharacterFrames();
constexpr int kSplashFrameSize = 70;
constexpr int kSplashFrameCount = 12;

// The same pictures as the build drew them.
QImage BuiltStartSplashPicture();
QImage BuiltMainTitlePicture();
QImage BuiltSplashCharacterFrames();

}  // namespace pm
