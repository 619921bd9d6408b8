/*
 * Draws the baseball window's artwork with QPainter into fresh QImages, so no picture files are
 * read. The window asks for the pictures once, when it is built, and then picks from the returned
 * lists by position, which makes the order inside a list part of the contract. The course cells
 * come from one shared table that serves both drawing and mouse hits. Many coordinates of the
 * field, such as the scoreboard columns and the batting order's headings, are repeated in the
 * window's drawing code and must be changed in both places.
 */
#include "ballgames/baseball/window/BaseballPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ballgames/baseball/BaseballField.h"
#include "games/hub/GameWindowParts.h"

namespace pm::baseball {
namespace {
// A new QImage has uninitialised pixels, so the fill is what makes the background transparent.
// Without it, stray pixels would show round the sprites.
QImage Clear(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}
QPointF P(PixelPoint p) { return QPointF(p.x, p.y); }
QFont Font(int points, bool bold = false) {
  QFont f = games::GameWindowFont("ＭＳ ゴシック", points);
  f.setBold(bold);
  return f;
}
}  // namespace

// The table is built by the lambda on the first call and then kept, so the returned reference
// stays valid for the rest of the program.
const std::array<QRect, 10>& CourseCellRects() {
  static const std::array<QRect, 10> cells = [] {
    std::array<QRect, 10> c;
    c[0] = QRect(640, 538, 80, 37);
    for (int cell = 1; cell <= 9; ++cell) {
      const int row = (cell - 1) / 3;  // 0 bottom .. 2 top
      const int col = (cell - 1) % 3;
      // Rows count upwards while y grows downwards, hence the minus sign. Cell 6 gives row 1 and
      // column 2, so its corner is (720, 445).
      c[static_cast<std::size_t>(cell)] = QRect(640 + 40 * col, 485 - 40 * row, 40, 40);
    }
    return c;
  }();
  return cells;
}

// QRect counts its left and top edge as inside but ends one pixel before left + width, so
// neighbours don't overlap: x 679 is in cell 1 and x 680 in cell 2. The strip between the bottom
// row and cell 0 (y 525 to 537) gives -1.
int CourseCellAt(int x, int y) {
  const auto& cells = CourseCellRects();
  for (int c = 0; c < 10; ++c)
    if (cells[static_cast<std::size_t>(c)].contains(x, y)) return c;
  return -1;
}

// Paints from back to front, so the order of the blocks matters: each later shape hides what it
// overlaps. The image has no alpha and starts uninitialised; the sky and the right-hand panel
// together cover its whole area.
QImage BaseballFieldPicture() {
  QImage image(kFieldWidth, kFieldHeight, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The stands behind the fence: rows of seats with spectators' dots.
  QLinearGradient sky(0, 0, 0, 300);
  sky.setColorAt(0, QColor(0x3A, 0x4E, 0x8C));
  sky.setColorAt(1, QColor(0x6C, 0x7F, 0xB8));
  // The sky fills the full height although its gradient ends at y 300, because below that the last
  // colour simply continues. It serves as the base for everything left of kBallRight.
  p.fillRect(QRect(0, 0, kBallRight, kFieldHeight), sky);
  // The start of x alternates between 6 and 0 from row to row, which staggers the seats: y 104
  // gives 104 / 9 = 11, odd, so x starts at 6, and y 113 starts at 0.
  for (int y = 104; y < 330; y += 9)
    for (int x = (y / 9) % 2 * 6; x < kBallRight; x += 12) {
      static const QColor crowd[5] = {QColor(0xF0, 0xC0, 0x90), QColor(0xE0, 0x40, 0x40),
                                      QColor(0xFF, 0xFF, 0xFF), QColor(0x40, 0x90, 0xE0),
                                      QColor(0xF0, 0xE0, 0x40)};
      p.setPen(Qt::NoPen);
      // The colour depends on the place alone, so the crowd looks the same on each call. For x 6,
      // y 104 the sum is 354 and the index 4.
      p.setBrush(crowd[(x * 7 + y * 3) % 5]);
      p.drawEllipse(QPointF(x + 3, y + 3), 2.5, 2.5);
    }
  // The grass inside the fence, mown in stripes.
  QPainterPath fence;
  // This closed outline runs down to the bottom edge because it is used twice, as the filled grass
  // and as the clip for the stripes.
  fence.moveTo(-20, 330);
  for (PixelPoint q : {PixelPoint{95, 220}, PixelPoint{190, 160}, PixelPoint{265, 140}, PixelPoint{340, 140},
                       PixelPoint{415, 160}, PixelPoint{510, 220}, PixelPoint{625, 330}})
    fence.lineTo(P(q));
  fence.lineTo(625, kFieldHeight);
  fence.lineTo(-20, kFieldHeight);
  fence.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2E, 0xA0, 0x3C));
  p.drawPath(fence);
  p.save();
  // The stripes are 900 pixels long and would run over the stands without this clip; the restore
  // after the loop lifts it again for the wall.
  p.setClipPath(fence);
  for (int k = 0; k < 14; ++k) {
    QPainterPath stripe;
    // Angles are in radians from home plate at (315, 565). A stripe covers half of the 0.095 step,
    // so mown and unmown bands have equal width; the last one starts at 2.15 - 13 * 0.095 = 0.915.
    const double a0 = 2.15 - k * 0.095, a1 = a0 - 0.0475;
    stripe.moveTo(315, 565);
    stripe.lineTo(315 + 900 * std::cos(a0), 565 - 900 * std::sin(a0));
    stripe.lineTo(315 + 900 * std::cos(a1), 565 - 900 * std::sin(a1));
    stripe.closeSubpath();
    p.setBrush(QColor(0x38, 0xB0, 0x46));
    p.drawPath(stripe);
  }
  p.restore();
  // The fence band: a padded wall with a yellow top.
  QPainterPath wall;
  // The outline follows the fence from left to right and comes back about 12 pixels higher, which
  // gives the band its height.
  wall.moveTo(-20, 330);
  for (PixelPoint q : {PixelPoint{95, 220}, PixelPoint{190, 160}, PixelPoint{265, 140}, PixelPoint{340, 140},
                       PixelPoint{415, 160}, PixelPoint{510, 220}, PixelPoint{625, 330}, PixelPoint{625, 318},
                       PixelPoint{512, 208}, PixelPoint{418, 148}, PixelPoint{338, 128}, PixelPoint{267, 128},
                       PixelPoint{187, 148}, PixelPoint{93, 208}, PixelPoint{-20, 318}})
    wall.lineTo(P(q));
  wall.closeSubpath();
  p.setBrush(QColor(0x1D, 0x5A, 0x2A));
  p.setPen(QPen(QColor(0xF0, 0xD0, 0x20), 3));
  p.drawPath(wall);
  // The warning track along the outfield.
  p.setPen(QPen(QColor(0xB0, 0x80, 0x50, 150), 8));
  p.setBrush(Qt::NoBrush);
  QPainterPath track;
  track.moveTo(-10, 336);
  track.quadTo(300, 30, 615, 336);
  // The infield dirt: a rounded fan round the diamond and the pitcher's
  // mound.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xC8, 0x94, 0x5C));
  QPainterPath dirt;
  dirt.moveTo(315, 590);
  dirt.lineTo(110, 430);
  dirt.quadTo(310, 200, 500, 430);
  dirt.closeSubpath();
  p.drawPath(dirt);
  // Grass painted over the dirt leaves the base paths as a brown rim. The mound and the home plate
  // circle must follow, or this diamond would cover them.
  p.setBrush(QColor(0x2E, 0xA0, 0x3C));
  QPolygonF inner;
  inner << QPointF(315, 540) << QPointF(425, 415) << QPointF(310, 320) << QPointF(180, 415);
  p.drawPolygon(inner);
  p.setBrush(QColor(0xC8, 0x94, 0x5C));
  p.drawEllipse(QPointF(300, 425), 26, 14);
  p.drawEllipse(QPointF(315, 565), 40, 22);
  // The foul lines from home plate past first and third.
  p.setPen(QPen(Qt::white, 3));
  // The line is stretched from home through first base at (450, 415) by 2.6 and ends at (666,
  // 175). Whatever passes kBallRight is hidden by the panel painted later.
  p.drawLine(QPointF(315, 565), QPointF(315 + (450 - 315) * 2.6, 565 - (565 - 415) * 2.6));
  p.drawLine(QPointF(315, 565), QPointF(315 - (315 - 155) * 2.2, 565 - (565 - 415) * 2.2));
  // The batter's boxes, the plate, the rubber and the bases.
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(270, 548, 26, 26));
  p.drawRect(QRectF(334, 548, 26, 26));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  QPolygonF plate;
  plate << QPointF(307, 560) << QPointF(323, 560) << QPointF(323, 566) << QPointF(315, 572)
        << QPointF(307, 566);
  p.drawPolygon(plate);
  p.drawRect(QRectF(293, 422, 14, 4));
  for (PixelPoint base : {PixelPoint{450, 415}, PixelPoint{310, 295}, PixelPoint{155, 415}}) {
    QPolygonF bag;
    bag << QPointF(base.x, base.y - 7) << QPointF(base.x + 9, base.y) << QPointF(base.x, base.y + 7)
        << QPointF(base.x - 9, base.y);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    p.drawPolygon(bag);
  }
  // The scoreboard over the stands.
  p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 3));
  p.setBrush(QColor(0x10, 0x40, 0x30));
  p.drawRoundedRect(QRect(51, 13, 506, 87), 6, 6);
  p.setPen(QPen(QColor(0x40, 0x80, 0x60), 1));
  // Columns are 34 pixels apart and rows 28. DrawScoreboard places its numbers with the same
  // steps, so the grid and the numbers must move together.
  for (int t = 0; t < 2; ++t)
    for (int c = 0; c < 13; ++c) p.drawRect(QRect(115 + 34 * c, 45 + 28 * t, 30, 24));
  p.setFont(Font(12));
  p.setPen(QColor(0xFF, 0xF0, 0x80));
  for (int c = 0; c < 13; ++c) {
    // Ten inning numbers come first, then the totals of runs, hits and errors. The heading "10" is
    // always painted here; the window covers it while it isn't needed.
    const QString head = c < 10 ? QString::number(c + 1) : c == 10 ? "計" : c == 11 ? "H" : "E";
    p.drawText(QRect(115 + 34 * c, 20, 31, 20), Qt::AlignCenter, head);
  }
  // The right-hand panel.
  QLinearGradient panel(kBallRight, 0, kFieldWidth, 0);
  panel.setColorAt(0, QColor(0x1B, 0x3A, 0x6B));
  panel.setColorAt(1, QColor(0x27, 0x4F, 0x8C));
  // Painted after the field so that it cuts off the foul line and any other shape reaching past
  // kBallRight.
  p.fillRect(QRect(kBallRight, 0, kFieldWidth - kBallRight, kFieldHeight), panel);
  p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 2));
  p.drawLine(kBallRight, 0, kBallRight, kFieldHeight);
  // The out lamps and their label.
  p.setFont(Font(12, true));
  p.setPen(Qt::white);
  p.drawText(QPoint(624, 126), "OUT");
  p.setBrush(QColor(0x50, 0x20, 0x20));
  p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
  // The column headings of the batting order.
  p.setFont(Font(11, true));
  p.setPen(QColor(0xFF, 0xF0, 0x80));
  // The two headings stand 91 pixels apart, the same step the window uses for the teams' columns,
  // with team 0 on the left.
  p.drawText(QRect(612, 146, 85, 20), Qt::AlignCenter, "相手");
  p.drawText(QRect(703, 146, 85, 20), Qt::AlignCenter, "自分");
  return image;
}

// The position in the list is the ball's size number. The centre lies at 14.5 of 29 pixels, which
// is why the window draws a ball 14 pixels up and left of its position.
std::vector<QImage> BaseballBallPictures() {
  std::vector<QImage> list;
  for (double r : {2.5, 3.5, 5.0, 7.5, 11.0}) {
    QImage image = Clear(29, 29);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The bright spot sits a third of the radius up and left of the centre: for r 7.5 at (12, 12),
    // fading out over 11.25 pixels.
    QRadialGradient shade(QPointF(14.5 - r / 3, 14.5 - r / 3), r * 1.5);
    shade.setColorAt(0, Qt::white);
    shade.setColorAt(1, QColor(0xC8, 0xC8, 0xC0));
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), r > 4 ? 1 : 0.5));
    p.setBrush(shade);
    p.drawEllipse(QPointF(14.5, 14.5), r, r);
    if (r > 4) {
      // The red seams.
      p.setPen(QPen(QColor(0xD0, 0x20, 0x20), r / 6));
      p.setBrush(Qt::NoBrush);
      // Qt counts arcs in sixteenths of a degree. The left ellipse shows its right side (-60 to 60
      // degrees) and the right one its left side (120 to 240), so both seams bulge towards the
      // middle.
      p.drawArc(QRectF(14.5 - r * 1.6, 14.5 - r, r * 1.2, 2 * r), -60 * 16, 120 * 16);
      p.drawArc(QRectF(14.5 + r * 0.4, 14.5 - r, r * 1.2, 2 * r), 120 * 16, 120 * 16);
    }
    list.push_back(image);
  }
  return list;
}

// One bat shape, lying along the x axis, is turned into four frames. Its tip is 50 pixels from the
// grip, so a turned bat still fits the 100 x 100 picture.
std::vector<QImage> BaseballBatPictures() {
  // The bat held by a right-handed batter facing the plate, from behind the
  // shoulder (frame 0) round to the follow-through (frame 3).
  std::vector<QImage> list;
  const double angles[4] = {-125, -70, -10, 45};
  for (double a : angles) {
    QImage image = Clear(100, 100);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The shift must come before the turn, so that the bat rotates round the picture's centre,
    // where the hands are. Positive angles turn clockwise on the screen.
    p.translate(50, 50);
    p.rotate(a);
    QPainterPath bat;
    bat.moveTo(0, -2.5);
    bat.lineTo(20, -3);
    bat.cubicTo(30, -4, 36, -6.5, 46, -6);
    // The negative sweep takes the arc clockwise round the tip, from the upper edge at (46, -6) to
    // the lower one at (46, 6).
    bat.arcTo(QRectF(42, -6, 8, 12), 90, -180);
    bat.cubicTo(36, 6.5, 30, 4, 20, 3);
    bat.lineTo(0, 2.5);
    bat.closeSubpath();
    QLinearGradient wood(0, -6, 0, 6);
    wood.setColorAt(0, QColor(0xF0, 0xD0, 0x90));
    wood.setColorAt(1, QColor(0xB0, 0x80, 0x40));
    p.setPen(QPen(QColor(0x60, 0x40, 0x20), 1));
    p.setBrush(wood);
    p.drawPath(bat);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRect(QRectF(-2, -3, 10, 6));
    list.push_back(image);
  }
  return list;
}

// The list position tells the direction: the window takes picture 1 for a mirrored actor and
// picture 0 otherwise.
std::vector<QImage> BaseballGlovePictures() {
  std::vector<QImage> list;
  for (int mirrored = 0; mirrored < 2; ++mirrored) {
    QImage image = Clear(17, 17);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (mirrored) {
      // Shift and flip together map x to 17 - x, so a point at 3 lands at 14. The flip alone would
      // put the glove outside the picture.
      p.translate(17, 0);
      p.scale(-1, 1);
    }
    QPainterPath glove;
    glove.moveTo(3, 15);
    glove.cubicTo(0, 10, 1, 3, 5, 2);
    glove.cubicTo(8, 0, 12, 1, 14, 4);
    glove.cubicTo(16, 7, 16, 12, 12, 15);
    glove.closeSubpath();
    p.setPen(QPen(QColor(0x5A, 0x30, 0x10), 1));
    p.setBrush(QColor(0xC0, 0x70, 0x30));
    p.drawPath(glove);
    p.setPen(QPen(QColor(0x5A, 0x30, 0x10), 1));
    p.drawLine(QPointF(6, 4), QPointF(6, 11));
    p.drawLine(QPointF(9, 3), QPointF(9, 11));
    p.drawLine(QPointF(12, 5), QPointF(12, 11));
    list.push_back(image);
  }
  return list;
}

// The window picks a plate by its position in the list, so the order of the entries must stay in
// step with the image numbers the game hands out.
std::vector<QImage> BaseballVerdictPictures() {
  struct Plate {
    const char* text;
    QColor face;
  };
  const Plate plates[5] = {{"セーフ", QColor(0x20, 0x90, 0xF0)},
                           {"フォアボール", QColor(0x20, 0xB0, 0x60)},
                           {"アウト", QColor(0xE0, 0x30, 0x30)},
                           {"三振", QColor(0xC0, 0x20, 0x80)},
                           {"ファール", QColor(0xF0, 0x90, 0x10)}};
  std::vector<QImage> list;
  for (const Plate& plate : plates) {
    QImage image = Clear(88, 34);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(plate.face);
    p.drawRoundedRect(QRectF(1, 1, 86, 32), 8, 8);
    const QString text = QString::fromUtf8(plate.text);
    // Longer words get the smaller type to fit 88 pixels. "フォアボール" has six characters and takes 10
    // points, while "ファール" has four and takes 14.
    QFont f = Font(text.size() > 4 ? 10 : 14, true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 88, 34), Qt::AlignCenter, text);
    list.push_back(image);
  }
  return list;
}

// An upright bat with the handle at the bottom, scaled from width and height. The widths 6 and 7
// equal the steps at which the window sets the marks side by side, so changing one calls for the
// other. Dividing by 2.0 keeps the half pixel of the odd width.
QImage BaseballBatMark(bool small) {
  const int w = small ? 6 : 7, h = small ? 16 : 20;
  QImage image = Clear(w, h);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath bat;
  bat.moveTo(w / 2.0 - 1, h);
  bat.lineTo(w / 2.0 - 1, h * 0.55);
  bat.cubicTo(0.5, h * 0.35, 0.5, 1, w / 2.0, 0.5);
  bat.cubicTo(w - 0.5, 1, w - 0.5, h * 0.35, w / 2.0 + 1, h * 0.55);
  bat.lineTo(w / 2.0 + 1, h);
  bat.closeSubpath();
  p.setPen(QPen(QColor(0x70, 0x40, 0x10), 0.8));
  p.setBrush(QColor(0xF0, 0xB0, 0x40));
  p.drawPath(bat);
  return image;
}

}  // namespace pm::baseball
