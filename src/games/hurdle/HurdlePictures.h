#pragma once
// The hurdle race's pictures, drawn by the program: the lanes (640 x 380),
// the track's start (154 x 148) and end (140 x 148), the hurdles standing
// and knocked for both lanes (27 x 81, 58 x 77; 25 x 72, 48 x 70) and two
// flowers (37 x 47, 36 x 44).
#include <QImage>

namespace pm::games {

QImage HurdleLanes();
QImage HurdleTrackStart();
QImage HurdleTrackGoal();
// lane 0 the player's, 1 the opponent's.
QImage HurdleStanding(int lane);
QImage HurdleKnocked(int lane);
QImage HurdleFlower(int index);

}  // namespace pm::games
