#pragma once
// The target kick's pictures, drawn by the program: the ring mark (196 x
// 77), the daruma targets (65 x 72: small, medium and large red, small
// gold), the balls (20 x 20, two frames per side) and two flowers.
#include <QImage>

namespace pm::games {

QImage TargetKickRingMark();
QImage TargetKickTargetPicture(int kind);
QImage TargetKickBallPicture(int side, int frame);
QImage TargetKickFlower(int index);

}  // namespace pm::games
