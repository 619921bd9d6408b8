#pragma once
// The penalty kick's own pictures, drawn in code: the pitch with the goal
// (its mouth drawn from the zone constants, so the picture and the click
// zones agree), the clouds and the two ball frames.
#include <QImage>

namespace pm::games {

// 470 x 480.
QImage PKBackground();
// 530 x 59, transparent around the clouds.
QImage PKClouds();
// Frame 0 or 1 of the ball, 30 x 30, transparent around it.
QImage PKBall(int frame);

}  // namespace pm::games
