#pragma once
// What a dig chance draws on the map's working picture: the radar (rings,
// wave, measuring lines, earlier tries, the search box, the storms and the
// broken radar's balloon), the intro before the first click and the find
// animation; and the speech balloon that the radar and the mascot share.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <string>

#include "trip/DigChance.h"

namespace pm {

// A rounded balloon with one or two lines. Mode 0 centres it on x; mode 10
// also keeps it inside the picture, right of `visibleLeft` where something
// covers the picture's left part. A colour of −1 leaves brush or pen clear
// (colours 0xBBGGRR). Returns where the first line starts.
QPoint DrawSpeechBalloon(QImage& picture, int x, int y, const std::string& line1, const std::string& line2,
                         const std::string& line3, int mode, int size, std::int64_t fontColour,
                         std::int64_t brushColour, std::int64_t penColour, int visibleLeft = 0);

// Where DrawSpeechBalloon puts the balloon of one or two lines on a picture
// of that size, its lines in `font` at `size` points.
QRect SpeechBalloonRect(QSize picture, QFont font, int x, int y, const std::string& line1,
                        const std::string& line2, int mode, int size, int visibleLeft = 0);

struct DigViewFacts {
  bool storeHint = false;  // search hint: no treasure yet and the hint on
  bool contestTreasure = false;
  int chances = 0;
  int triesPerChance = 4;
  int bonusPoints = 10000;
};

// The radar on the working picture from the clean map (DrawRadar).
void DrawRadar(QImage& work, const QImage& clean, const DigChance& dig, bool stormsOnly,
               const DigViewFacts& facts, const std::function<int(int)>& random = {});
// The intro before the first click (find animation −1).
void DrawDigIntro(QImage& work, const QImage& clean, const DigChance& dig, const DigViewFacts& facts);
// One frame of the find animation (ShowTreasureBonus); `base` is the base
// map (a sudden find), `clean` the clean map.
void ShowTreasureBonus(QImage& work, const QImage& clean, const QImage& base, const DigChance& dig,
                       bool sudden, const DigViewFacts& facts, const std::function<int(int)>& random = {});

}  // namespace pm
