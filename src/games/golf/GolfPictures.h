#pragma once
// Golf's pictures, drawn by the program: the two hills (320 x 320 and
// 240 x 240, round to the radii 160 and 120), the ball (14 x 14, two
// frames), the putter, the quiet sign and the flag.
#include <QImage>

namespace pm::games {

QImage GolfMountPicture(int radius);
QImage GolfBallPicture(int frame);
QImage GolfPutterPicture();
QImage GolfQuietPicture();
QImage GolfFlagPicture();
// The green of the scene (560 x 580) without hills.
QImage GolfGreenPicture();

}  // namespace pm::games
