/*
 * Paints the hurdle race's scenery, hurdles and flowers with QPainter instead of loading image
 * files. HurdleLanes gives an opaque background; the other public functions paint on a transparent
 * Canvas, so their pictures can be laid over it. Within a picture the paint order decides what
 * covers what. The start and goal pictures keep to the lane bands that Lanes draws, with y values
 * 175 lower.
 */
#include "games/hurdle/HurdlePictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace pm::games {
namespace {
QImage Canvas(int w, int h) {
  // A new QImage has undefined pixels, so the fill must come before any painting.
  QImage c(w, h, QImage::Format_ARGB32);
  c.fill(Qt::transparent);
  return c;
}

const QColor kTrack(0xD8, 0x70, 0x48), kGrass(0x6C, 0xC8, 0x58), kLine(0xF8, 0xF8, 0xF0);

// The two lane bands of the track (opponent above, player below).
void Lanes(QPainter& p, int left, int width) {
  // The border lines lie inside their bands: 190 + 45 = 235, so the lower 3 pixel line starts at
  // 232, and 268 + 48 = 316 puts the other at 313. Change a band's height and its lower line
  // together.
  p.fillRect(QRect(left, 190, width, 45), kTrack);
  p.fillRect(QRect(left, 268, width, 48), kTrack);
  p.fillRect(QRect(left, 190, width, 3), kLine);
  p.fillRect(QRect(left, 232, width, 3), kLine);
  p.fillRect(QRect(left, 268, width, 3), kLine);
  p.fillRect(QRect(left, 313, width, 3), kLine);
}

// One hurdle: two posts and a striped bar, seen from the side at a slant.
void DrawHurdle(QPainter& p, QRectF box) {
  // The pen is changed several times below; save and restore give the caller its own pen back.
  p.save();
  const double w = box.width(), h = box.height();
  p.setPen(QPen(QColor(0x60, 0x60, 0x68), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(box.left() + w * 0.2, box.top() + h * 0.15),
             QPointF(box.left() + w * 0.2, box.bottom() - 2));
  p.drawLine(QPointF(box.left() + w * 0.8, box.top() + h * 0.25),
             QPointF(box.left() + w * 0.8, box.bottom() - 2));
  p.drawLine(QPointF(box.left() + w * 0.05, box.bottom() - 2),
             QPointF(box.left() + w * 0.4, box.bottom() - 2));
  // The bar in red and white stripes.
  const QPointF a(box.left() + 1, box.top() + h * 0.08), b(box.right() - 1, box.top() + h * 0.3);
  for (int i = 0; i < 4; ++i) {
    // Stripe i covers one quarter of the way from a to b, so i = 1 runs from 0.25 to 0.5. The flat
    // caps keep a stripe from reaching into the next one.
    const QPointF s = a + (b - a) * (i / 4.0), e = a + (b - a) * ((i + 1) / 4.0);
    p.setPen(
        QPen(i % 2 ? QColor(0xF8, 0xF8, 0xF8) : QColor(0xE0, 0x20, 0x20), 6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(s, e);
  }
  p.restore();
}
}  // namespace

QImage HurdleLanes() {
  // This format has no transparency and the image is not cleared first. The sky fills rows 0 to
  // 119 and the grass rows 120 to 379, so together they must go on covering the whole height.
  QImage img(640, 380, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 120);
  sky.setColorAt(0, QColor(0x68, 0xB0, 0xF0));
  sky.setColorAt(1, QColor(0xD0, 0xEC, 0xFF));
  p.fillRect(QRect(0, 0, 640, 120), sky);
  // Hills and trees far away.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x88, 0xC8, 0x78));
  p.drawEllipse(QPointF(120, 140), 220, 50);
  p.drawEllipse(QPointF(480, 145), 260, 55);
  for (int x = 20; x < 640; x += 70) {
    p.setBrush(QColor(0x70, 0x50, 0x30));
    p.drawRect(QRectF(x + 8, 100, 6, 20));
    p.setBrush(QColor(0x38, 0x98, 0x48));
    p.drawEllipse(QPointF(x + 11, 96), 16, 16);
  }
  // Painted after the hills to cut them off at the horizon: the first ellipse reaches from y 90 to
  // 190, and only its part above 120 stays visible. The tree trunks end at 120 as well.
  p.fillRect(QRect(0, 120, 640, 260), kGrass);
  // Every second row of tufts starts 9 pixels further right, half the step of 18: y = 125 gives 10
  // % 2 = 0, y = 137 gives 11 % 2 = 1. Tufts on the track disappear under the lanes painted next.
  for (int y = 125; y < 380; y += 12)
    for (int x = (y / 12 % 2) * 9; x < 640; x += 18) p.fillRect(QRect(x, y, 2, 3), QColor(0x5C, 0xB8, 0x4C));
  Lanes(p, 0, 640);
  return img;
}

QImage HurdleTrackStart() {
  QImage img = Canvas(154, 148);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Grass to the left of the track's rounded edge; the start line.
  QPainterPath grass;
  grass.moveTo(0, 0);
  grass.lineTo(110, 0);
  // The ends are at x 110 and the control points at x 70, so the edge bows left to 0.25 * 110 +
  // 0.75 * 70 = 80 at mid height.
  grass.cubicTo(70, 40, 70, 110, 110, 148);
  grass.lineTo(0, 148);
  grass.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kGrass);
  p.drawPath(grass);
  p.setPen(QPen(kLine, 3));
  p.setBrush(Qt::NoBrush);
  p.drawPath(grass);
  // With the picture's top at y 175 these two pieces fall exactly on the lane bands, 175 + 15 =
  // 190 and 175 + 93 = 268.
  p.fillRect(QRect(136, 15, 6, 45), kLine);
  p.fillRect(QRect(136, 93, 6, 48), kLine);
  return img;
}

QImage HurdleTrackGoal() {
  QImage img = Canvas(140, 148);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The finish line, checkered, and grass to the right.
  for (int y = 15; y < 141; y += 6)
    for (int k = 0; k < 2; ++k) {
      // Leaves out the rows at 63 to 87, the gap between the two lanes.
      if (y > 60 && y < 93) continue;
      // Row and column together choose the colour: y = 15 gives 2, so white then black, and y = 21
      // gives 3, so black then white.
      p.fillRect(QRect(10 + 6 * k, y, 6, 6), ((y / 6) + k) % 2 ? Qt::black : Qt::white);
    }
  QPainterPath grass;
  grass.moveTo(140, 0);
  grass.lineTo(60, 0);
  grass.cubicTo(100, 40, 100, 110, 60, 148);
  grass.lineTo(140, 148);
  grass.closeSubpath();
  p.setPen(QPen(kLine, 3));
  p.setBrush(kGrass);
  p.drawPath(grass);
  // The tape posts.
  p.setPen(QPen(QColor(0xF0, 0xC0, 0x20), 3));
  p.drawLine(QPointF(13, 0), QPointF(13, 15));
  return img;
}

QImage HurdleStanding(int lane) {
  const QSize s = lane == 0 ? QSize(27, 81) : QSize(25, 72);
  QImage img = Canvas(s.width(), s.height());
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The hurdle fills only the lower 55 percent; for the 81 pixel picture it starts at about y 36
  // and the rest above stays transparent.
  DrawHurdle(p, QRectF(0, s.height() * 0.45, s.width(), s.height() * 0.55));
  return img;
}

QImage HurdleKnocked(int lane) {
  const QSize s = lane == 0 ? QSize(58, 77) : QSize(48, 70);
  QImage img = Canvas(s.width(), s.height());
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Lying on the track: the posts flat, the bar on the ground.
  const double y = s.height() - 8;
  p.setPen(QPen(QColor(0x60, 0x60, 0x68), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4, y), QPointF(s.width() - 6, y - 6));
  p.drawLine(QPointF(10, y + 4), QPointF(14, y - 10));
  for (int i = 0; i < 4; ++i) {
    // For the 58 pixel picture each stripe is 48 / 4 = 12 wide, so the bar runs from x 4 to 52.
    // Each stripe also ends 1.5 higher than it starts, where the next one begins.
    const double x0 = 4 + i * (s.width() - 10) / 4.0, x1 = 4 + (i + 1) * (s.width() - 10) / 4.0;
    p.setPen(
        QPen(i % 2 ? QColor(0xF8, 0xF8, 0xF8) : QColor(0xE0, 0x20, 0x20), 6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x0, y - 8 - i * 1.5), QPointF(x1, y - 8 - (i + 1) * 1.5));
  }
  return img;
}

QImage HurdleFlower(int index) {
  const QSize size = index == 0 ? QSize(37, 47) : QSize(36, 44);
  QImage img = Canvas(size.width(), size.height());
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double cx = size.width() / 2.0, cy = 14;
  p.setPen(QPen(QColor(0x20, 0x80, 0x20), 3));
  p.drawLine(QPointF(cx, cy + 5), QPointF(cx, size.height() - 1));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0xA0, 0x30));
  p.drawEllipse(QPointF(cx - 7, size.height() - 12), 7, 3.5);
  const QColor petal = index == 0 ? QColor(0xFF, 0x70, 0xA0) : QColor(0xA0, 0x80, 0xFF);
  p.setBrush(petal);
  for (int i = 0; i < 5; ++i) {
    // Five petals 72 degrees apart. Their centres lie 8 from the flower's centre and their radius
    // is 6, so cy = 14 just keeps them inside the top edge.
    const double a = i * 2 * 3.14159265 / 5;
    p.drawEllipse(QPointF(cx + 8 * std::cos(a), cy + 8 * std::sin(a)), 6, 6);
  }
  // Painted last, so that the disc covers the place where the petals meet.
  p.setBrush(QColor(0xFF, 0xE0, 0x40));
  p.drawEllipse(QPointF(cx, cy), 4.5, 4.5);
  return img;
}

}  // namespace pm::games
