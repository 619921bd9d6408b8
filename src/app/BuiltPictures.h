#pragma once
// Pictures the build draws once and the program carries ready: their faces
// (large bold titles, outlined letters) are not loaded and their text is not
// laid out at the start.
//   - the start splash's picture: a rounded board with the title on the key
//     colour (magenta), so that the corners and the space around the
//     characters are cut away;
//   - the main screen's built-in title ("MAIN_TITLE");
//   - the splash's twelve character frames (two for each of six characters,
//     the second with closed eyes), 70 x 70 each, on a transparent ground;
//   - the main screen's built-in character ("MAIN_CHARA"), items
//     ("MAIN_FRUIT") and roulette ("MAIN_RURET"), on white (the screen makes
//     the white transparent, as it does with a picture file given instead).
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
// The mascot in its two poses side by side, 140 x 70, RGB32.
QImage DrawMainCharacterPicture();
// The 22 items side by side, 30 x 30 each: 660 x 30, RGB32.
QImage DrawItemPictures();
// The roulette, 30 x 30, RGB32.
QImage DrawRoulettePicture();

// The same pictures as the build drew them.
QImage BuiltStartSplashPicture();
QImage BuiltMainTitlePicture();
QImage BuiltSplashCharacterFrames();
QImage BuiltMainCharacterPicture();
QImage BuiltItemPictures();
QImage BuiltRoulettePicture();

}  // namespace pm
