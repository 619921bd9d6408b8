/*
 * Paints the clock button's picture in code, on a 24-unit grid that is scaled to the requested
 * size. The parts are laid over each other from back to front: buttons, face, ticks, hand, hub.
 * The index chooses both the colours and the angle of the hand.
 */
#include "clock/ClockGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace pm {

QImage ClockButtonGlyph(int index, int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size / 24.0;
  const bool lit = index >= 1;
  const QColor rim = lit ? QColor(0xE0, 0x60, 0x10) : QColor(0x50, 0x68, 0x88);
  const QColor face = lit ? QColor(0xFF, 0xF4, 0xC8) : QColor(0xF0, 0xF4, 0xFA);
  // The crown and the two side buttons.
  p.setPen(Qt::NoPen);
  p.setBrush(rim);
  p.drawRoundedRect(QRectF(10 * s, 0.5 * s, 4 * s, 3 * s), 1 * s, 1 * s);
  p.save();
  p.translate(12 * s, 13.5 * s);
  for (int side : {-1, 1}) {
    p.save();
    p.rotate(side * 45);
    // Measured from the face's centre, a side button spans 9.6 to 12.2 units. The rim drawn later
    // reaches 10.5 (radius 9.5 plus half the pen), so it covers the inner end and leaves no gap.
    p.drawRoundedRect(QRectF(-1.5 * s, -12.2 * s, 3 * s, 2.6 * s), 0.8 * s, 0.8 * s);
    p.restore();
  }
  p.restore();
  // The face with its rim and twelve ticks.
  const QPointF centre(12 * s, 13.5 * s);
  const double radius = 9.5 * s;
  p.setPen(QPen(rim, 2.0 * s));
  p.setBrush(face);
  p.drawEllipse(centre, radius, radius);
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.9 * s));
  for (int i = 0; i < 12; ++i) {
    const double a = i * std::numbers::pi / 6;
    const double inner = (i % 3 == 0 ? 6.2 : 7.2) * s;
    p.drawLine(centre + QPointF(std::sin(a) * inner, -std::cos(a) * inner),
               centre + QPointF(std::sin(a) * 8.2 * s, -std::cos(a) * 8.2 * s));
  }
  // The hand: upright in the quiet picture, one eighth of a turn further
  // in each running picture.
  const double turn = lit ? (index - 1) * std::numbers::pi / 4 : 0.0;
  p.setPen(
      QPen(lit ? QColor(0xD0, 0x10, 0x10) : QColor(0x20, 0x30, 0x50), 1.6 * s, Qt::SolidLine, Qt::RoundCap));
  // y grows downwards, hence the minus before the cosine. Index 3 gives a turn of 90 degrees, and
  // the hand points right.
  p.drawLine(centre, centre + QPointF(std::sin(turn) * 6.8 * s, -std::cos(turn) * 6.8 * s));
  p.setPen(Qt::NoPen);
  p.setBrush(rim);
  p.drawEllipse(centre, 1.4 * s, 1.4 * s);
  return img;
}

}  // namespace pm
