#include "guide/GuidePictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace pm {

QImage GuideMarkPicture(int index) {
  const int n = kGuideMarkPictureSize;
  QImage img(n, n, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  if (index < 0 || index >= kGuideMarkPictureCount) return img;
  const int kind = index % 4;
  const int number = index / 4 + 1;

  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The badge sits away from the point; the point reaches the picture's edge.
  const double r = 15.5;
  QPointF centre(n / 2.0, n / 2.0);
  QPolygonF point;
  switch (kind) {
    case 0:  // up
      centre.ry() += 5;
      point << QPointF(n / 2.0, 0.5) << QPointF(n / 2.0 - 8, centre.y() - r + 4)
            << QPointF(n / 2.0 + 8, centre.y() - r + 4);
      break;
    case 1:  // right
      centre.rx() -= 5;
      point << QPointF(n - 0.5, n / 2.0) << QPointF(centre.x() + r - 4, n / 2.0 - 8)
            << QPointF(centre.x() + r - 4, n / 2.0 + 8);
      break;
    case 2:  // down
      centre.ry() -= 5;
      point << QPointF(n / 2.0, n - 0.5) << QPointF(n / 2.0 - 8, centre.y() + r - 4)
            << QPointF(n / 2.0 + 8, centre.y() + r - 4);
      break;
    default:  // left
      centre.rx() += 5;
      point << QPointF(0.5, n / 2.0) << QPointF(centre.x() - r + 4, n / 2.0 - 8)
            << QPointF(centre.x() - r + 4, n / 2.0 + 8);
      break;
  }
  // Each number has its own bright colour, so that a child can follow the
  // markers by colour as well as by number.
  const QColor fill = QColor::fromHsv(((number - 1) * 47 + 10) % 360, 170, 255);
  const QColor rim = fill.darker(190);
  QPainterPath shape;
  shape.addEllipse(centre, r, r);
  QPainterPath tip;
  tip.addPolygon(point);
  tip.closeSubpath();
  shape = shape.united(tip);
  p.setPen(QPen(rim, 2));
  QRadialGradient shine(centre - QPointF(5, 6), r * 1.6);
  shine.setColorAt(0, fill.lighter(140));
  shine.setColorAt(0.6, fill);
  shine.setColorAt(1, fill.darker(115));
  p.setBrush(shine);
  p.drawPath(shape);
  // A small highlight makes the badge look like a button to press.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 110));
  p.drawEllipse(QRectF(centre.x() - r * 0.6, centre.y() - r * 0.85, r * 0.9, r * 0.55));

  // The number: white with a dark rim.
  QFont font(QStringLiteral("Sans"));
  font.setBold(true);
  font.setPixelSize(number >= 10 ? 17 : 21);
  const QString text = QString::number(number);
  QPainterPath digits;
  const QFontMetricsF fm(font);
  const QPointF at(centre.x() - fm.horizontalAdvance(text) / 2.0,
                   centre.y() + (fm.ascent() - fm.descent()) / 2.0);
  digits.addText(at, font, text);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(rim.darker(130), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(digits);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(digits);
  return img;
}

QImage GuideBeginnerPicture(int index) {
  QImage img(14, 18, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The beginner's leaf mark: two halves meeting in a point at the bottom.
  QPainterPath left;
  left.moveTo(7, 4);
  left.lineTo(1, 0.5);
  left.lineTo(1, 12);
  left.lineTo(7, 17.5);
  left.closeSubpath();
  QPainterPath right;
  right.moveTo(7, 4);
  right.lineTo(13, 0.5);
  right.lineTo(13, 12);
  right.lineTo(7, 17.5);
  right.closeSubpath();
  const bool running = index == 0;
  // While a task runs the mark glows orange and red: a click ends the guide.
  const QColor a = running ? QColor(0xFF, 0xA0, 0x20) : QColor(0xFF, 0xE0, 0x20);
  const QColor b = running ? QColor(0xE0, 0x30, 0x30) : QColor(0x20, 0xA0, 0x40);
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  p.setBrush(a);
  p.drawPath(left);
  p.setBrush(b);
  p.drawPath(right);
  return img;
}

}  // namespace pm
