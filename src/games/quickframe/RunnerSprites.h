#pragma once
// The six frames of a runner cut from a team picture sheet, as the foot race
// and the hurdle race use them.
#include <QImage>
#include <vector>

namespace pm::games {

// Character c of the sheet: 0 frame A, 1 frame B, 2 and 3 the same mirrored
// (facing left), 4 and 5 turned by 90 degrees (lying), each 70 x 70 with
// white transparent.
std::vector<QImage> RunnerFrames(const QImage& sheet, int c);

}  // namespace pm::games
