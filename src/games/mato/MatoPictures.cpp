/*
 * Paints the target kick's pictures with QPainter at fixed cell sizes instead of loading them.
 * Each function starts from a transparent Canvas, draws from back to front and returns the image
 * by value, so calls share no state. Kind, side, frame and index choose only sizes, colours and
 * rotation.
 */
#include "games/mato/MatoPictures.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace pm::games {
namespace {
// The fill is needed because a new QImage holds uninitialised pixels, which would show around the
// shapes.
QImage Canvas(int w, int h) {
  QImage c(w, h, QImage::Format_ARGB32);
  c.fill(Qt::transparent);
  return c;
}
}  // namespace

QImage TargetKickRingMark() {
  QImage img = Canvas(196, 77);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(98, 38.5);
  const QColor rings[] = {QColor(0xFF, 0xFF, 0xFF, 220), QColor(0xE8, 0x30, 0x30, 220),
                          QColor(0xFF, 0xFF, 0xFF, 220), QColor(0xE8, 0x30, 0x30, 230)};
  // The rings go from the outside in, each covering the middle of the last. The horizontal radii
  // are 97, 75, 53 and 31, the vertical ones 37.5, 29, 20.5 and 12, so the mark looks flat on the
  // ground.
  for (int i = 0; i < 4; ++i) {
    p.setPen(Qt::NoPen);
    p.setBrush(rings[i]);
    p.drawEllipse(c, 97 - 22 * i, 37.5 - 8.5 * i);
  }
  return img;
}

QImage TargetKickTargetPicture(int kind) {
  QImage img = Canvas(65, 72);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A daruma standing on its base at the bottom of the cell: small and
  // golden 20 wide, medium 30, large 40.
  const int k = kind % 3;
  // Kind 3 wraps to k = 0 and so shares the small size of 20 by 22, while kind 2 gives 40 by 42.
  // The face and eyes are placed as fractions of w and h and scale along.
  const double w = 20 + 10 * k, h = 22 + 10 * k;
  const double cx = 32.5, bottom = 70;
  const bool gold = kind == 3;
  QRadialGradient body(QPointF(cx - w * 0.2, bottom - h * 0.7), w);
  body.setColorAt(0, gold ? QColor(0xFF, 0xF0, 0x90) : QColor(0xFF, 0x70, 0x60));
  body.setColorAt(1, gold ? QColor(0xD8, 0xA0, 0x10) : QColor(0xC8, 0x10, 0x10));
  p.setPen(QPen(QColor(0x50, 0x10, 0x10), 1.2));
  p.setBrush(body);
  p.drawEllipse(QRectF(cx - w / 2, bottom - h, w, h));
  // The face.
  p.setBrush(QColor(0xFF, 0xF0, 0xE0));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(cx - w * 0.3, bottom - h * 0.78, w * 0.6, h * 0.42));
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(cx - w * 0.12, bottom - h * 0.6), 1.3 + k * 0.5, 1.3 + k * 0.5);
  p.drawEllipse(QPointF(cx + w * 0.12, bottom - h * 0.6), 1.3 + k * 0.5, 1.3 + k * 0.5);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(QPointF(cx - w * 0.18, bottom - h * 0.7), QPointF(cx - w * 0.06, bottom - h * 0.68));
  p.drawLine(QPointF(cx + w * 0.18, bottom - h * 0.7), QPointF(cx + w * 0.06, bottom - h * 0.68));
  // Gold band on the belly.
  p.setPen(QPen(gold ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xFF, 0xD0, 0x30), 1.5));
  // Angles are in sixteenths of a degree, counterclockwise from three o'clock. Running from 200 to
  // 340 degrees draws just the lower curve.
  p.drawArc(QRectF(cx - w * 0.35, bottom - h * 0.35, w * 0.7, h * 0.3), 200 * 16, 140 * 16);
  if (gold) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 230));
    p.drawEllipse(QPointF(cx - w * 0.32, bottom - h * 0.85), 2, 2);
  }
  return img;
}

QImage TargetKickBallPicture(int side, int frame) {
  QImage img = Canvas(20, 20);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient's centre lies up and left of the ball's centre at (10, 10), which gives a
  // highlight there.
  QRadialGradient g(QPointF(7, 7), 12);
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, QColor(0xE0, 0xE0, 0xE8));
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  p.setBrush(g);
  p.drawEllipse(QPointF(10, 10), 8.5, 8.5);
  p.setPen(Qt::NoPen);
  p.setBrush(side == 0 ? QColor(0x20, 0x50, 0xD0) : QColor(0xD0, 0x30, 0x30));
  // 0.63 radians is about 36 degrees, half the 72 degrees between corners, so switching between
  // the two frames looks like rolling.
  const double turn = frame ? 0.63 : 0.0;
  QPolygonF centre;
  for (int i = 0; i < 5; ++i) {
    const double a = turn + i * 2 * 3.14159265 / 5;
    centre << QPointF(10 + 3.5 * std::cos(a), 10 + 3.5 * std::sin(a));
  }
  p.drawPolygon(centre);
  for (int i = 0; i < 5; ++i) {
    // The half step puts each spot between two corners of the pentagon.
    const double a = turn + (i + 0.5) * 2 * 3.14159265 / 5;
    p.drawEllipse(QPointF(10 + 7.5 * std::cos(a), 10 + 7.5 * std::sin(a)), 1.8, 1.8);
  }
  return img;
}

QImage TargetKickFlower(int index) {
  const QSize size = index == 0 ? QSize(37, 47) : QSize(36, 44);
  QImage img = Canvas(size.width(), size.height());
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double cx = size.width() / 2.0, cy = 14;
  // The stem is drawn before the petals and the centre so that they cover its upper end.
  p.setPen(QPen(QColor(0x20, 0x80, 0x20), 3));
  p.drawLine(QPointF(cx, cy + 5), QPointF(cx, size.height() - 1));
  p.setPen(Qt::NoPen);
  p.setBrush(index == 0 ? QColor(0xFF, 0xA0, 0x30) : QColor(0xFF, 0x60, 0xB0));
  // Six petals stand 60 degrees apart, 8 pixels from the centre.
  for (int i = 0; i < 6; ++i) {
    const double a = i * 3.14159265 / 3;
    p.drawEllipse(QPointF(cx + 8 * std::cos(a), cy + 8 * std::sin(a)), 5.5, 5.5);
  }
  p.setBrush(QColor(0xFF, 0xF0, 0x60));
  p.drawEllipse(QPointF(cx, cy), 4.5, 4.5);
  return img;
}

}  // namespace pm::games
