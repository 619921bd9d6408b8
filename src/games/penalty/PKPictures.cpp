/*
 * Draws the penalty scene's pictures with QPainter: the pitch with its goal, a strip of clouds and
 * the two ball frames. Each function builds a new image from constants and shares no changing
 * state, so equal calls give equal pictures. The goal is measured from the zone rectangles that
 * also decide clicks, so moving those zones moves the goal with them.
 */
#include "games/penalty/PKPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "games/penalty/PenaltyKick.h"

namespace pm::games {

QImage PKBackground() {
  // The image starts uninitialised. Sky, stands, rail and pitch together cover rows 0 to 479, so a
  // change of heights must leave no gap.
  QImage img(kPKSceneWidth, kPKSceneHeight, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Sky.
  QLinearGradient sky(0, 0, 0, 140);
  sky.setColorAt(0, QColor(0x58, 0xA8, 0xF0));
  sky.setColorAt(1, QColor(0xC8, 0xE8, 0xFF));
  p.fillRect(QRect(0, 0, kPKSceneWidth, 140), sky);
  // The stands with a crowd of dots.
  p.fillRect(QRect(0, 110, kPKSceneWidth, 70), QColor(0x70, 0x70, 0x88));
  for (int row = 0; row < 6; ++row)
    for (int x = (row % 2) * 5; x < kPKSceneWidth; x += 10) {
      static const QColor shirts[] = {QColor(0xE8, 0x40, 0x40), QColor(0x40, 0x70, 0xE0),
                                      QColor(0xF0, 0xD0, 0x30), QColor(0xF0, 0xF0, 0xF0),
                                      QColor(0x40, 0xB0, 0x60)};
      p.setPen(Qt::NoPen);
      p.setBrush(shirts[(x * 7 + row * 3) % 5]);
      p.drawEllipse(QPointF(x + 3, 116 + row * 10), 3.2, 3.2);
    }
  p.fillRect(QRect(0, 176, kPKSceneWidth, 6), QColor(0xE0, 0xE0, 0xE8));
  // The pitch in stripes, wider towards the front.
  for (int i = 0; i < 12; ++i) {
    // The power 1.4 makes the bands grow: the first runs from 182 to 191, the last from 445 to
    // 480. The extra row in the height is painted over by the next band, so no seam shows.
    const int y0 = 182 + static_cast<int>(std::pow(i / 12.0, 1.4) * 298);
    const int y1 = 182 + static_cast<int>(std::pow((i + 1) / 12.0, 1.4) * 298);
    p.fillRect(QRect(0, y0, kPKSceneWidth, y1 - y0 + 1),
               i % 2 ? QColor(0x3C, 0xA0, 0x40) : QColor(0x48, 0xB0, 0x4A));
  }
  // Lines: goal line, goal area, penalty area and the spot.
  const int left = ZoneLeft.left, right = ZoneRight.right, top = ZoneLeft.top, bottom = ZoneLeft.bottom;
  p.setPen(QPen(Qt::white, 3));
  p.drawLine(0, bottom + 1, kPKSceneWidth, bottom + 1);
  p.drawPolyline(QPolygonF({QPointF(left - 40, bottom + 1), QPointF(left - 52, bottom + 40),
                            QPointF(right + 52, bottom + 40), QPointF(right + 40, bottom + 1)}));
  // The corners lie outside the picture's 470 columns, so of this outline the front line at y 470
  // is what shows.
  p.drawPolyline(QPolygonF(
      {QPointF(-10, bottom + 1 + 0.0), QPointF(-40, 470), QPointF(510, 470), QPointF(480, bottom + 1)}));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(230, 437), 7, 3);
  // The net behind the mouth.
  p.fillRect(QRect(left, top, right - left + 1, bottom - top + 1), QColor(0xDC, 0xEC, 0xDC));
  p.setPen(QPen(QColor(0xA8, 0xB8, 0xA8), 1));
  for (int x = left; x <= right; x += 8) p.drawLine(x, top, x, bottom);
  for (int y = top; y <= bottom; y += 8) p.drawLine(left, y, right, y);
  // The thirds as faint marks on the net, where the clicks choose.
  p.setPen(QPen(QColor(0x90, 0xA8, 0x90), 1, Qt::DashLine));
  p.drawLine(ZoneCentre.left, top, ZoneCentre.left, bottom);
  p.drawLine(ZoneRight.left, top, ZoneRight.left, bottom);
  // Posts and bar.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFA, 0xFA, 0xFA));
  // The frame lies outside the mouth: with left at 106 this post covers columns 99 to 105. The
  // zones count both edges as inside, so the sizes need one pixel more than the plain difference.
  p.drawRect(QRect(left - 7, top - 7, 7, bottom - top + 8));
  p.drawRect(QRect(right + 1, top - 7, 7, bottom - top + 8));
  p.drawRect(QRect(left - 7, top - 7, right - left + 15, 7));
  p.setBrush(QColor(0xB0, 0xB0, 0xB0));
  p.drawRect(QRect(left - 1, top, 1, bottom - top + 1));
  p.drawRect(QRect(left, top, right - left + 1, 1));
  return img;
}

QImage PKClouds() {
  QImage img(kCloudWidth, 59, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const struct { qreal x, y, s; } clouds[] = {{40, 30, 1.0}, {190, 22, 0.8}, {330, 34, 1.2}, {470, 26, 0.7}};
  // s scales offsets and radii together, so each cloud keeps its shape. All four stay within the
  // picture's edges, so no cloud is cut at either end of the strip.
  for (const auto& c : clouds) {
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 235));
    p.drawEllipse(QPointF(c.x, c.y), 30 * c.s, 14 * c.s);
    p.drawEllipse(QPointF(c.x - 22 * c.s, c.y + 4 * c.s), 18 * c.s, 11 * c.s);
    p.drawEllipse(QPointF(c.x + 24 * c.s, c.y + 3 * c.s), 20 * c.s, 12 * c.s);
    p.drawEllipse(QPointF(c.x + 4 * c.s, c.y - 10 * c.s), 16 * c.s, 12 * c.s);
  }
  return img;
}

QImage PKBall(int frame) {
  QImage img(30, 30, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(15, 15);
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
  p.setBrush(Qt::white);
  p.drawEllipse(c, 11, 11);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x20, 0x20));
  // Five corners repeat every 72 degrees, and 0.63 radians is about half of that, so the two
  // frames differ as much as they can. Any non-zero frame gives the second one.
  const double turn = frame ? 0.63 : 0.0;
  QPolygonF centre;
  for (int i = 0; i < 5; ++i) {
    const double a = turn + i * 2 * 3.14159265 / 5;
    centre << QPointF(c.x() + 4.5 * std::cos(a), c.y() + 4.5 * std::sin(a));
  }
  p.drawPolygon(centre);
  for (int i = 0; i < 5; ++i) {
    // The half step sets each rim patch midway between two corners of the middle patch.
    const double a = turn + (i + 0.5) * 2 * 3.14159265 / 5;
    p.drawEllipse(QPointF(c.x() + 10 * std::cos(a), c.y() + 10 * std::sin(a)), 2.6, 2.6);
  }
  return img;
}

}  // namespace pm::games
