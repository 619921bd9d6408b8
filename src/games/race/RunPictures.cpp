/*
 * Paints the race track and the two signs with QPainter. Both lanes come from the same waypoints,
 * and their strokes are joined into one band shape. That band is more than paint: flowers keep off
 * it and the finish line is clipped to it, so it must exist before either is drawn. The track is
 * built from back to front, each layer covering what lies below. Nothing is random, so the layout
 * is the same on every call.
 */
#include "games/race/RunPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <cmath>

#include "games/race/FootRace.h"

namespace pm::games {
namespace {

// The lane under a runner: its feet stand about 55 pixels below the top of
// the sprite, in the middle.
QPainterPath LanePath(int rise) {
  // A larger rise moves the whole lane up the picture, since y grows downward; rise 0 gives the
  // runner's own lane.
  QPainterPath path;
  for (std::size_t i = 0; i < kOwnWaypoints.size(); ++i) {
    const QPointF p(kOwnWaypoints[i].x + 35, kOwnWaypoints[i].y - rise + 55);
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

// Turns a line into an area that can be filled, joined and tested for points. A width of 50
// reaches 25 pixels to either side of the line.
QPainterPath Stroked(const QPainterPath& path, qreal width) {
  QPainterPathStroker s;
  s.setWidth(width);
  s.setJoinStyle(Qt::RoundJoin);
  s.setCapStyle(Qt::RoundCap);
  return s.createStroke(path);
}

// A petal reaches 3.2 + 2.6 = 5.8 pixels from the centre, which is why the caller tests a box
// reaching 6 pixels each way. The painter's pen and brush stay changed afterwards.
void Flower(QPainter& p, QPointF at, QColor petal) {
  p.setPen(Qt::NoPen);
  p.setBrush(petal);
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * 3.14159265 / 5;
    p.drawEllipse(at + QPointF(3.2 * std::cos(a), 3.2 * std::sin(a)), 2.6, 2.6);
  }
  p.setBrush(QColor(0xFF, 0xD8, 0x30));
  p.drawEllipse(at, 1.8, 1.8);
}

}  // namespace

QImage RunTrackPicture() {
  // A new QImage has undefined pixels, so the grass has to cover all of it: 15 stripes of 30 fill
  // 450 rows.
  QImage img(kRaceSceneWidth, kRaceSceneHeight, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Grass in soft stripes.
  for (int i = 0; i < 15; ++i)
    p.fillRect(QRect(0, i * 30, kRaceSceneWidth, 30),
               i % 2 ? QColor(0x6C, 0xC0, 0x58) : QColor(0x76, 0xC8, 0x60));
  // The stand behind the cheering characters, with a crowd of dots.
  QLinearGradient stand(0, 0, 0, 96);
  stand.setColorAt(0, QColor(0x9C, 0xA4, 0xC0));
  stand.setColorAt(1, QColor(0x78, 0x80, 0xA0));
  p.fillRect(QRect(0, 0, kRaceSceneWidth, 96), stand);
  static const QColor shirts[] = {QColor(0xE8, 0x50, 0x50), QColor(0x40, 0x78, 0xE0),
                                  QColor(0xF4, 0xD0, 0x30), QColor(0xF8, 0xF8, 0xF0),
                                  QColor(0x48, 0xB8, 0x68), QColor(0xF0, 0x90, 0xC0)};
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 8; ++row)
    for (int x = (row % 2) * 6; x < kRaceSceneWidth; x += 12) {
      p.setBrush(shirts[(x * 7 + row * 5) % 6]);
      p.drawEllipse(QPointF(x + 4, 8 + row * 11), 3.6, 3.6);
      p.setBrush(QColor(0xF6, 0xD2, 0xB0));
      p.drawEllipse(QPointF(x + 4, 3 + row * 11), 2.2, 2.2);
    }
  p.fillRect(QRect(0, 94, kRaceSceneWidth, 6), QColor(0xF0, 0xF0, 0xF8));
  // Bunting along the stand.
  for (int x = 0; x < kRaceSceneWidth; x += 20) {
    p.setBrush(shirts[(x / 20) % 6]);
    p.drawPolygon(QPolygonF({QPointF(x, 100), QPointF(x + 16, 100), QPointF(x + 8, 110)}));
  }
  // The track: both lanes in one band, a white edge round it and a dashed
  // line between the lanes.
  const QPainterPath own = LanePath(0), opp = LanePath(kOpponentLaneRise);
  const QPainterPath band = Stroked(own, 50).united(Stroked(opp, 50)).simplified();
  // The 6-pixel pen straddles the outline. Painting the band again without a pen covers the inner
  // half and leaves a 3-pixel white edge outside.
  p.setPen(QPen(QColor(0xF8, 0xF8, 0xF8), 6));
  p.setBrush(QColor(0xD0, 0x6A, 0x48));
  p.drawPath(band);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xD0, 0x6A, 0x48));
  p.drawPath(band);
  p.setPen(QPen(QColor(0xFF, 0xF4, 0xE8), 2, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawPath(LanePath(kOpponentLaneRise / 2));
  // Flowers on the grass inside and round the track.
  const QColor petals[] = {QColor(0xFF, 0x80, 0xA8), QColor(0xFF, 0xFF, 0xFF), QColor(0xB0, 0x88, 0xF0),
                           QColor(0xFF, 0xA0, 0x40)};
  int n = 0;
  for (int y = 112; y < kRaceSceneHeight; y += 17)
    for (int x = 8 + (y % 3) * 9; x < kRaceSceneWidth; x += 41) {
      // n also counts the places rejected below, and shifts the grid in a fixed pattern: the first
      // place is (17, 112), the second, with n = 1, is (58 + 13, 112 + 7) = (71, 119).
      const QPointF at(x + (n * 13) % 19, y + (n * 7) % 9);
      ++n;
      if (!band.contains(at) && !band.intersects(QRectF(at - QPointF(6, 6), QSizeF(12, 12))))
        Flower(p, at, petals[n % 4]);
    }
  // The finish line, checkered, across both lanes at the finish point.
  const int fx = kOwnWaypoints[0].x + 6 + 35;
  // The rows span the band's full width, from 25 pixels above the middle of the opponent's lane to
  // 25 below that of the own lane. Steps of 6 change the parity of y / 6 on each row, and k flips
  // it between the columns.
  for (int y = kOwnWaypoints[0].y - kOpponentLaneRise + 30; y < kOwnWaypoints[0].y + 80; y += 6)
    for (int k = 0; k < 2; ++k) {
      const QRect cell(fx - 6 + 6 * k, y, 6, 6);
      if (band.contains(QPointF(cell.center()))) p.fillRect(cell, ((y / 6) + k) % 2 ? Qt::black : Qt::white);
    }
  // A small cone at each marker, between its two signs.
  const auto boxes = SignBoxes();
  for (int m = 0; m < kRaceMarkers; ++m) {
    // Marker m owns boxes 2m and 2m + 1, so marker 1 stands between signs 2 and 3.
    const RaceBox a = boxes[static_cast<std::size_t>(2 * m)], b = boxes[static_cast<std::size_t>(2 * m + 1)];
    const QPointF c((a.left + b.right) / 2.0, (a.top + b.bottom) / 2.0);
    p.setPen(QPen(QColor(0x80, 0x30, 0x00), 1));
    p.setBrush(QColor(0xFF, 0x8C, 0x10));
    p.drawPolygon(QPolygonF({c + QPointF(-5, 6), c + QPointF(5, 6), c + QPointF(0, -7)}));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(c.x() - 3, c.y() - 1, 6, 2));
  }
  return img;
}

QImage RunSignPicture(int sign) {
  QImage img(kSignSize, kSignSize, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(QPointF(10, 9), 14);
  g.setColorAt(0, sign == 0 ? QColor(0x70, 0xB8, 0xFF) : QColor(0xFF, 0xB0, 0x60));
  g.setColorAt(1, sign == 0 ? QColor(0x18, 0x58, 0xD8) : QColor(0xE0, 0x58, 0x10));
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(g);
  p.drawEllipse(QRectF(1.5, 1.5, 23, 23));
  QFont f("DejaVu Sans");
  f.setBold(true);
  f.setPixelSize(17);
  p.setFont(f);
  p.setPen(QColor(0x20, 0x20, 0x40));
  // The dark digit goes first, one pixel right and down, so that the white one drawn over it keeps
  // a shadow.
  p.drawText(QRectF(1, 1, 26, 26), Qt::AlignCenter, sign == 0 ? "1" : "2");
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, 26, 26), Qt::AlignCenter, sign == 0 ? "1" : "2");
  return img;
}

}  // namespace pm::games
