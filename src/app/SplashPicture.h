#pragma once
// The start splash's picture: a rounded board with the title on the key
// colour (magenta), so that the corners and the space around the characters
// are cut away. Its title is set in a large bold face that nothing else of
// the start uses, so the build draws the picture once
// (tools/splash-picture) and the program carries it ready.
#include <QImage>

namespace pm {

// The picture drawn now, 569 x 425, RGB32.
QImage DrawStartSplashPicture();
// The picture as the build drew it.
QImage BuiltStartSplashPicture();

}  // namespace pm
