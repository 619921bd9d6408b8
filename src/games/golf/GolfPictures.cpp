/*
 * Paints the golf scene's pictures with QPainter, each function building a new image and returning
 * it by value with no state kept between calls. The movable pieces start from a transparent canvas
 * so they can be laid over the green, which is opaque and takes its size and tee position from the
 * constants in GolfGreen.h. Within each picture the painting order matters, as later shapes cover
 * earlier ones.
 */
#include "games/golf/GolfPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "games/golf/GolfGreen.h"

namespace pm::games {
namespace {
QImage Canvas(int w, int h) {
  QImage c(w, h, QImage::Format_ARGB32);
  // A new QImage has uninitialised pixels, so without the fill stray data would show around the
  // shapes.
  c.fill(Qt::transparent);
  return c;
}
}  // namespace

QImage GolfMountPicture(int radius) {
  QImage img = Canvas(2 * radius, 2 * radius);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(radius, radius);
  // A mound lit from the upper left: darker rings towards the foot, the
  // top light, so a child sees which way the ball will roll off.
  QRadialGradient g(c - QPointF(radius * 0.18, radius * 0.18), radius);
  // The gradient's centre is shifted, so the lower right rim lies beyond stop 1.0 and keeps the
  // last colour. That colour is partly transparent and lets the green show through at the foot.
  g.setColorAt(0.0, QColor(0xB8, 0xF0, 0x90));
  g.setColorAt(0.55, QColor(0x70, 0xD0, 0x58));
  g.setColorAt(1.0, QColor(0x4C, 0xB0, 0x44, 200));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(c, radius - 0.5, radius - 0.5);
  // Otherwise each ring would be filled with the gradient. For radius 160 the rings lie at 40, 80
  // and 120.
  p.setBrush(Qt::NoBrush);
  for (int ring = 1; ring <= 3; ++ring) {
    p.setPen(QPen(QColor(0x38, 0x90, 0x38, 70), 1.5, Qt::DashLine));
    p.drawEllipse(c, radius * ring / 4.0, radius * ring / 4.0);
  }
  return img;
}

QImage GolfBallPicture(int frame) {
  QImage img = Canvas(14, 14);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(QPointF(5, 5), 8);
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, QColor(0xD8, 0xD8, 0xE0));
  p.setPen(QPen(QColor(0x60, 0x60, 0x70), 1));
  p.setBrush(g);
  p.drawEllipse(QPointF(7, 7), 6, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xA0, 0xA0, 0xB0));
  // The four dots repeat every quarter turn, so 0.8 radians, about half that spacing, makes two
  // alternating frames look like rolling. Any nonzero frame gives the same picture.
  const double turn = frame ? 0.8 : 0.0;
  for (int i = 0; i < 4; ++i) {
    const double a = turn + i * 3.14159265 / 2;
    p.drawEllipse(QPointF(7 + 3 * std::cos(a), 7 + 3 * std::sin(a)), 0.9, 0.9);
  }
  return img;
}

QImage GolfPutterPicture() {
  QImage img = Canvas(40, 60);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x40, 0x40, 0x48), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(30, 3), QPointF(14, 50));
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 5, Qt::SolidLine, Qt::RoundCap));
  // The grip follows the shaft's own line, which passes x of about 27 at y = 12.
  p.drawLine(QPointF(30, 3), QPointF(27, 12));
  p.setPen(QPen(QColor(0x50, 0x50, 0x58), 1));
  p.setBrush(QColor(0xC8, 0xC8, 0xD0));
  // Painted last to cover the lower end of the shaft.
  p.drawRoundedRect(QRectF(4, 48, 20, 8), 3, 3);
  return img;
}

QImage GolfQuietPicture() {
  QImage img = Canvas(90, 70);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x70, 0x48, 0x20), 4));
  // The post starts at y = 40 and the board, painted afterwards, reaches 42, so no gap shows
  // between them.
  p.drawLine(QPointF(45, 40), QPointF(45, 69));
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
  p.setBrush(QColor(0xFF, 0xF8, 0xE0));
  p.drawRoundedRect(QRectF(2, 2, 86, 40), 8, 8);
  QFont f("Noto Sans CJK JP");
  // A pixel size keeps the text fitted to the fixed board whatever the screen's resolution.
  f.setPixelSize(15);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0xD0, 0x20, 0x20));
  p.drawText(QRectF(2, 2, 86, 40), Qt::AlignCenter, "お静かに");
  return img;
}

QImage GolfFlagPicture() {
  QImage img = Canvas(120, 200);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xF0, 0xF0, 0xF0), 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(20, 10), QPointF(20, 190));
  p.setPen(QPen(QColor(0x90, 0x10, 0x10), 1.5));
  p.setBrush(QColor(0xF0, 0x30, 0x30));
  QPainterPath flag;
  flag.moveTo(22, 12);
  flag.cubicTo(60, 0, 80, 30, 115, 18);
  flag.lineTo(112, 72);
  // Runs back along the top edge's curve 54 pixels lower, which keeps the waving cloth equally
  // high throughout.
  flag.cubicTo(80, 84, 60, 54, 22, 66);
  flag.closeSubpath();
  p.drawPath(flag);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(64, 40), 12, 12);
  p.setBrush(QColor(0xF0, 0x30, 0x30));
  p.drawText(QRectF(52, 28, 24, 24), Qt::AlignCenter, "1");
  return img;
}

QImage GolfGreenPicture() {
  QImage img(kGolfSceneWidth, kGolfSceneHeight, QImage::Format_RGB32);
  img.fill(QColor(0x66, 0xEE, 0x66));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Mowing stripes.
  for (int i = 0; i < kGolfSceneWidth; i += 40)
    p.fillRect(QRect(i, 0, 20, kGolfSceneHeight), QColor(0x60, 0xE4, 0x60));
  // The fringe round the green and the tee box.
  p.setPen(QPen(QColor(0x48, 0xB8, 0x48), 6));
  // An empty brush leaves the stripes visible inside the fringe. The 6 pixel pen is centred 3
  // pixels in, so its outer side meets the picture's border.
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(3, 3, kGolfSceneWidth - 6, kGolfSceneHeight - 6), 30, 30);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x90, 0xF0, 0x80));
  // Centred on the tee, covering x 160 to 240 and y 526 to 554.
  p.drawRoundedRect(QRectF(kGolfTeeX - 40, kGolfTeeY - 14, 80, 28), 10, 10);
  return img;
}

}  // namespace pm::games
