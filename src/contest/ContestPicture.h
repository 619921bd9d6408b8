#pragma once
// Painting of the contest window's picture (590 x 214) from the scene: the
// guidance, a sent record's answer, and the judging scene with the six
// children, the ball, the judges' board and the basket. The pictures the
// scene needs besides the main window's are drawn here.
#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "contest/ContestScene.h"

namespace pm {

struct ContestArt {
  QImage background;             // the main window's background, stretched to the picture
  std::vector<QImage> chara;     // 12 frames of 70 x 70: child i standing 2i, kicking or cheering 2i + 1
  QImage board;                  // the judges' board, 115 x 129
  QImage basket;                 // 56 x 51
  std::array<QImage, 4> ball;    // a turning ball, 37 x 37
  std::array<QImage, 2> effect;  // 20 x 30: 0 the catch mark, 1 the celebration mark
  QImage welcome;                // the guide mark, 14 x 18
};

// The drawn pictures; `background` and `chara` from the main window (drawn
// stand-ins when they are null or short).
ContestArt MakeContestArt(const QImage& background, const std::vector<QImage>& chara);

struct PictureFacts {
  bool online = true;
  QString fontName;  // the main window's font
};

// Paints the picture for the scene. Mode 1 with a blink pending skips the
// body once and advances the blink. random(n) draws the jitter of the
// celebration marks.
QImage DrawContestPicture(ContestScene& scene, const SceneAnswer& answer, const ContestArt& art,
                          const PictureFacts& facts, const std::function<int(int)>& random);

}  // namespace pm
