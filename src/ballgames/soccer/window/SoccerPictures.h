#pragma once
// The soccer window's own pictures, drawn in code: the ball in three heights
// and two rolling frames, the penalty-kick sign, the "チャンス" bubbles beside
// a player and the after-goal banner.
#include <QImage>
#include <vector>

namespace pm::soccer {

// imlBall: six 23 x 23 pictures, 2h + r for height h (0 on the ground, 2
// highest, drawn larger) and rolling frame r.
std::vector<QImage> SoccerBallPictures();
// imlFire: the shot's fire, one 30 x 30 picture per team (from the games'
// "GAME_FIRE").
std::vector<QImage> SoccerFirePictures();
// PKBmp: the blinking "ＰＫ" sign of a penalty kick.
QImage SoccerPKPicture();
// chancePictureRight (beside a player on his right, pointing left at him) and
// chancePictureLeft (on his left, pointing right).
QImage SoccerChancePicture(int side);
// The goal banner ("GOALBMP" of the games, exact white transparent).
QImage SoccerGoalBanner();

}  // namespace pm::soccer
