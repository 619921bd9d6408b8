#pragma once
// The baseball window's pictures, drawn in code from the game's own
// geometry: the field with its stands, fence, lines, bases, the scoreboard
// grid and the right-hand panel; the ball in five sizes, the bat's four
// swing frames, the gloves, the verdict plates and the power marks.
#include <QImage>
#include <QRect>
#include <array>
#include <vector>

namespace pm::baseball {

// The ten course cells (index = cell number), shared by drawing and the
// mouse: 7, 8, 9 on the top row at x 640/680/720, y 405, 40 x 40; 4-6 at
// y 445; 1-3 at y 485; cell 0 (640, 538)-(720, 575).
const std::array<QRect, 10>& CourseCellRects();
// The tag-up box beside cell 0 and the heading box of the batting order.
inline const QRect kTagUpBox{725, 538, 38, 37};
inline const QRect kOrderHeadingBox{729, 125, 60, 17};
// The cell under a point, -1 for none.
int CourseCellAt(int x, int y);

// imHaikei: 792 x 590.
QImage BaseballFieldPicture();
// imlBall: five 29 x 29 pictures, size 0 (smallest) .. 4.
std::vector<QImage> BaseballBallPictures();
// imlBat: four 100 x 100 swing frames.
std::vector<QImage> BaseballBatPictures();
// imlGlove: two 17 x 17 gloves (facing right, facing left).
std::vector<QImage> BaseballGlovePictures();
// imlVerdict: five 88 x 34 plates "セーフ", "フォアボール", "アウト", "三振",
// "ファール".
std::vector<QImage> BaseballVerdictPictures();
// powerMark (the power marks beside the grid) and smallPowerMark (the small
// marks of the batting order).
QImage BaseballBatMark(bool small);

}  // namespace pm::baseball
