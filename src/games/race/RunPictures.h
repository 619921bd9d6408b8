#pragma once
// The foot race's own pictures, drawn by the program: the track seen from
// above (700 x 450) from the lane corners and the markers, and the signs
// "1" and "2" (26 x 26, transparent round).
#include <QImage>

namespace pm::games {

QImage RunTrackPicture();
// sign 0: "1", sign 1: "2".
QImage RunSignPicture(int sign);

}  // namespace pm::games
