#pragma once
// Pictures the build draws once and the program carries ready: their faces
// (large bold titles, outlined letters) are not loaded and their text is not
// laid out at the start.
//   - the start splash's picture: a rounded board with the title on the key
//     colour (magenta), so that the corners and the space around the
//     characters are cut away;
//   - the main screen's built-in title ("MAIN_TITLE").
// tools/built-pictures draws them with the functions below at build time.
#include <QImage>

namespace pm {

// The start splash's picture drawn now, 569 x 425, RGB32.
QImage DrawStartSplashPicture();
// The main screen's title drawn now, 790 x 130, RGB32.
QImage DrawMainTitlePicture();

// The same pictures as the build drew them.
QImage BuiltStartSplashPicture();
QImage BuiltMainTitlePicture();

}  // namespace pm
