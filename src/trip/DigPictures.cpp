/*
 * Paints the digging pictures with QPainter, from fixed coordinates and without image files.
 * DigPictureResource and TreasurePicture map a resource name to a drawing function and give a null
 * image for a name they don't know. The treasure functions share a 200 × 160 box and paint on
 * whatever painter they get, so RadarScreenPicture can reuse the chest and the flash at half size.
 * They set pens and brushes as they go and mostly leave them changed, so each shape has to set
 * what it needs. Order matters throughout, because later shapes cover earlier ones.
 */
#include "trip/DigPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace pm {

namespace {

// A new QImage holds uninitialised pixels, so the fill has to come before any painting.
QImage Canvas(int w, int h, const QColor& fill) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(fill);
  return img;
}

// The round radar screen: a dark green scope with rings and a cross.
void DrawScope(QPainter& p, const QColor& glow) {
  // With a size of 190 the centre is 95, and the ring loop below stops before that radius: rings
  // at 25, 50 and 75.
  const int s = kRadarScreenSize;
  p.fillRect(0, 0, s, s, QColor(0, 0, 150));
  QRadialGradient g(QPointF(s / 2.0, s / 2.0), s / 2.0);
  g.setColorAt(0, glow.lighter(130));
  g.setColorAt(0.8, glow);
  // The glow stays nearly even up to 80 % of the radius and then darkens towards the rim, which
  // makes the disc look domed.
  g.setColorAt(1, glow.darker(200));
  p.setBrush(g);
  p.setPen(QPen(QColor(160, 200, 255), 3));
  p.drawEllipse(QRectF(4, 4, s - 8, s - 8));
  // Without this the rings would be filled with the gradient, each covering the ones before it.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 60), 1));
  for (int r = 25; r < s / 2; r += 25) p.drawEllipse(QPointF(s / 2.0, s / 2.0), r, r);
  p.drawLine(s / 2, 8, s / 2, s - 8);
  p.drawLine(8, s / 2, s - 8, s / 2);
}

// Walks round the centre, switching between the outer and inner radius, and closes the path. Angle
// -π/2 is straight up because y grows downwards, so the first tip points up. Five points give ten
// corners 36° apart; four points give eight corners 45° apart.
QPainterPath Star(QPointF c, double outer, double inner, int points = 5) {
  QPainterPath path;
  for (int i = 0; i < points * 2; ++i) {
    const double a = -M_PI / 2 + i * M_PI / points;
    const double r = i % 2 == 0 ? outer : inner;
    const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    if (i == 0)
      path.moveTo(q);
    else
      path.lineTo(q);
  }
  path.closeSubpath();
  return path;
}

// The end points are in the painter's coordinates, not relative to the shape, so callers pass the
// stretch their shape covers. Beyond them the end colours simply continue.
QLinearGradient Gold(QPointF a, QPointF b) {
  QLinearGradient g(a, b);
  g.setColorAt(0, QColor(255, 246, 160));
  g.setColorAt(0.45, QColor(250, 200, 40));
  g.setColorAt(1, QColor(170, 110, 10));
  return g;
}

// An inner radius of a quarter makes the four tips needle-thin. The painter keeps the missing pen
// and the pale brush afterwards, so a caller that goes on drawing must set both again.
void Sparkle(QPainter& p, QPointF c, double r) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 230));
  p.drawPath(Star(c, r, r / 4, 4));
}

void Chest(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  // Gold heaped inside the open lid.
  p.setPen(QPen(QColor(120, 70, 0), 1.5));
  p.setBrush(Gold(QPointF(60, 40), QPointF(140, 90)));
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 and 180
  // * 16 give the upper half of the ellipse.
  p.drawChord(QRectF(40, 45, 120, 70), 0, 180 * 16);
  for (int i = 0; i < 7; ++i) p.drawEllipse(QRectF(48 + i * 15, 60 - (i % 3) * 6, 14, 9));
  // The lid, tipped back.
  p.setBrush(QColor(150, 80, 30));
  QPainterPath lid;
  lid.moveTo(30, 78);
  lid.lineTo(45, 22);
  lid.quadTo(100, 4, 155, 22);
  lid.lineTo(170, 78);
  lid.closeSubpath();
  p.drawPath(lid);
  // Body with gold bands and a lock.
  QLinearGradient wood(QPointF(0, 80), QPointF(0, 150));
  wood.setColorAt(0, QColor(190, 105, 45));
  wood.setColorAt(1, QColor(110, 55, 20));
  p.setBrush(wood);
  // The body comes after the lid and hides its lower edge; the bands, the lock plate and the
  // keyhole are then stacked on it in that order.
  p.drawRoundedRect(QRectF(26, 80, 148, 70), 6, 6);
  p.setBrush(Gold(QPointF(0, 80), QPointF(0, 150)));
  p.drawRect(QRectF(26, 80, 148, 10));
  p.drawRect(QRectF(44, 80, 12, 70));
  p.drawRect(QRectF(144, 80, 12, 70));
  p.drawRoundedRect(QRectF(88, 92, 24, 28), 4, 4);
  p.setBrush(QColor(60, 30, 0));
  p.drawEllipse(QRectF(97, 100, 6, 7));
  p.drawRect(QRectF(99, 105, 2, 8));
  Sparkle(p, QPointF(70, 48), 10);
  Sparkle(p, QPointF(132, 40), 8);
}

void Flash(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(QPointF(100, 80), 90);
  g.setColorAt(0, QColor(255, 255, 255));
  g.setColorAt(0.3, QColor(255, 250, 170));
  g.setColorAt(1, QColor(255, 180, 40, 0));
  p.setPen(Qt::NoPen);
  // Sixteen wedges, one every 22.5°, each 0.16 radians wide. The different radii, 95 across and 78
  // down, keep the tips inside the 200 × 160 box around the centre (100, 80).
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8;
    QPainterPath ray;
    ray.moveTo(100, 80);
    ray.lineTo(100 + 95 * std::cos(a - 0.08), 80 + 78 * std::sin(a - 0.08));
    ray.lineTo(100 + 95 * std::cos(a + 0.08), 80 + 78 * std::sin(a + 0.08));
    ray.closeSubpath();
    p.setBrush(i % 2 ? QColor(255, 220, 60) : QColor(255, 160, 40));
    p.drawPath(ray);
  }
  // The glow is painted after the rays to cover the point where they meet.
  p.setBrush(g);
  p.drawEllipse(QPointF(100, 80), 60, 55);
  p.setBrush(QColor(255, 255, 255));
  p.drawPath(Star(QPointF(100, 80), 34, 12, 4));
}

// The outline runs from the lower left up over three spikes and back down, mirrored about x = 100.
// The band is drawn over its lower edge, and the jewels come last so that they sit on both.
void Crown(QPainter& p) {
  QPainterPath c;
  c.moveTo(30, 130);
  c.lineTo(22, 50);
  c.lineTo(62, 90);
  c.lineTo(100, 30);
  c.lineTo(138, 90);
  c.lineTo(178, 50);
  c.lineTo(170, 130);
  c.closeSubpath();
  p.setPen(QPen(QColor(130, 80, 0), 2));
  p.setBrush(Gold(QPointF(0, 30), QPointF(0, 140)));
  p.drawPath(c);
  p.drawRoundedRect(QRectF(26, 122, 148, 22), 6, 6);
  p.setBrush(QColor(220, 20, 60));
  p.drawEllipse(QPointF(100, 98), 12, 14);
  p.setBrush(QColor(30, 120, 230));
  p.drawEllipse(QPointF(58, 108), 8, 9);
  p.drawEllipse(QPointF(142, 108), 8, 9);
  p.setBrush(QColor(255, 250, 240));
  for (QPointF q : {QPointF(22, 48), QPointF(100, 28), QPointF(178, 48)}) p.drawEllipse(q, 7, 7);
  // Six stones from x = 42 to 157, 23 apart, with the even ones red and the odd ones green.
  for (int i = 0; i < 6; ++i) {
    p.setBrush(i % 2 ? QColor(40, 180, 90) : QColor(220, 20, 60));
    p.drawEllipse(QPointF(42 + i * 23, 133), 5, 5);
  }
}

void Gem(QPainter& p) {
  p.setPen(QPen(QColor(20, 60, 110), 2));
  // The outline runs from the flat top over the widest line at y = 78 to the tip at (100, 150).
  // The facet lines below start and end on these corners and that line, so moving a corner means
  // moving them too.
  const QPointF top[] = {{60, 50}, {140, 50}, {175, 78}, {100, 150}, {25, 78}};
  QLinearGradient g(QPointF(40, 40), QPointF(160, 150));
  g.setColorAt(0, QColor(200, 245, 255));
  g.setColorAt(0.5, QColor(60, 170, 250));
  g.setColorAt(1, QColor(20, 70, 170));
  p.setBrush(g);
  p.drawPolygon(top, 5);
  p.setPen(QPen(QColor(230, 250, 255), 1.5));
  p.drawLine(QPointF(25, 78), QPointF(175, 78));
  p.drawLine(QPointF(60, 50), QPointF(80, 78));
  p.drawLine(QPointF(140, 50), QPointF(120, 78));
  p.drawLine(QPointF(100, 50), QPointF(80, 78));
  p.drawLine(QPointF(100, 50), QPointF(120, 78));
  p.drawLine(QPointF(80, 78), QPointF(100, 150));
  p.drawLine(QPointF(120, 78), QPointF(100, 150));
  Sparkle(p, QPointF(70, 60), 12);
  Sparkle(p, QPointF(150, 40), 9);
}

void Coin(QPainter& p) {
  p.setPen(QPen(QColor(140, 90, 0), 3));
  p.setBrush(Gold(QPointF(40, 20), QPointF(160, 150)));
  p.drawEllipse(QPointF(100, 82), 66, 66);
  p.setPen(QPen(QColor(170, 110, 10), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(100, 82), 52, 52);
  p.setBrush(QColor(235, 170, 20));
  p.drawPath(Star(QPointF(100, 82), 34, 14));
  p.setPen(QPen(QColor(255, 250, 200), 3));
  // A highlight from 100° to 160°, the upper left. Its radius of 56 puts it between the inner ring
  // at 52 and the rim at 66.
  p.drawArc(QRectF(44, 26, 112, 112), 100 * 16, 60 * 16);
  Sparkle(p, QPointF(150, 40), 11);
}

// The profile goes down the right side and back up the left, ending where it began, so the fill
// closes without closeSubpath.
void Vase(QPainter& p) {
  QPainterPath v;
  v.moveTo(80, 12);
  v.lineTo(120, 12);
  v.quadTo(112, 35, 118, 45);
  v.cubicTo(180, 70, 170, 135, 125, 150);
  v.lineTo(75, 150);
  v.cubicTo(30, 135, 20, 70, 82, 45);
  v.quadTo(88, 35, 80, 12);
  QLinearGradient g(QPointF(30, 0), QPointF(170, 0));
  g.setColorAt(0, QColor(120, 60, 30));
  g.setColorAt(0.4, QColor(210, 120, 60));
  g.setColorAt(1, QColor(100, 50, 25));
  p.setPen(QPen(QColor(70, 35, 15), 2));
  p.setBrush(g);
  p.drawPath(v);
  // A painted band of waves and a runner.
  p.setPen(QPen(QColor(30, 20, 15), 3));
  p.drawLine(QPointF(50, 80), QPointF(150, 80));
  p.drawLine(QPointF(48, 120), QPointF(152, 120));
  QPainterPath wave;
  wave.moveTo(52, 100);
  // Each arch is 20 wide and starts where the last one ended, so five of them run from x = 52 to
  // 152.
  for (int i = 0; i < 5; ++i) wave.quadTo(62 + i * 20, 88, 72 + i * 20, 100);
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
  // Handles.
  p.setPen(QPen(QColor(90, 45, 20), 6));
  // The left handle sweeps half a turn from 60° to 240° and so bulges left; the right one starts
  // at -60° and bulges right.
  p.drawArc(QRectF(40, 40, 40, 40), 60 * 16, 180 * 16);
  p.drawArc(QRectF(120, 40, 40, 40), -60 * 16, 180 * 16);
}

// The string is the lower part of an ellipse centred at (100, 35) with radii 70 and 75. The beads
// are computed on that same ellipse, so the arc's rectangle and the bead formula have to change
// together.
void Necklace(QPainter& p) {
  p.setPen(QPen(QColor(200, 160, 40), 3));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(30, -40, 140, 150), 200 * 16, 140 * 16);
  for (int i = 0; i <= 12; ++i) {
    const double a = (200 + i * 140.0 / 12) * M_PI / 180;
    // The sine is subtracted because Qt's arc angles run anticlockwise while y grows downwards.
    // Bead 6 is at 270°, which gives (100, 110), the lowest point of the string.
    const QPointF q(100 + 70 * std::cos(a), 35 - 75 * std::sin(a));
    p.setPen(QPen(QColor(180, 170, 160), 1));
    p.setBrush(QColor(250, 245, 240));
    p.drawEllipse(q, 7, 7);
  }
  p.setPen(QPen(QColor(120, 0, 40), 2));
  QRadialGradient g(QPointF(94, 118), 30);
  g.setColorAt(0, QColor(255, 150, 180));
  g.setColorAt(1, QColor(180, 0, 50));
  p.setBrush(g);
  QPainterPath heart;
  // Starts at the bottom tip; the two curves meet in the notch at (100, 105) and return to the
  // tip.
  heart.moveTo(100, 150);
  heart.cubicTo(60, 120, 70, 90, 100, 105);
  heart.cubicTo(130, 90, 140, 120, 100, 150);
  p.drawPath(heart);
  Sparkle(p, QPointF(112, 112), 8);
}

// The bowl and stem are one path, with the two foot plates laid over its end. The handles are
// thick open arcs, so the brush is switched off for them and set again for the stone.
void Cup(QPainter& p) {
  p.setPen(QPen(QColor(130, 80, 0), 2));
  p.setBrush(Gold(QPointF(40, 0), QPointF(160, 0)));
  QPainterPath cup;
  cup.moveTo(50, 20);
  cup.lineTo(150, 20);
  cup.cubicTo(150, 80, 120, 95, 108, 98);
  cup.lineTo(108, 120);
  cup.lineTo(92, 120);
  cup.lineTo(92, 98);
  cup.cubicTo(80, 95, 50, 80, 50, 20);
  p.drawPath(cup);
  p.drawRoundedRect(QRectF(66, 120, 68, 14), 4, 4);
  p.drawRoundedRect(QRectF(56, 134, 88, 16), 4, 4);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(200, 140, 10), 7));
  p.drawArc(QRectF(22, 28, 40, 40), 90 * 16, 180 * 16);
  p.drawArc(QRectF(138, 28, 40, 40), -90 * 16, 180 * 16);
  p.setPen(QPen(QColor(130, 80, 0), 2));
  p.setBrush(QColor(40, 180, 90));
  p.drawEllipse(QPointF(100, 48), 11, 11);
  Sparkle(p, QPointF(70, 35), 9);
}

// The body starts and ends at the spout's tip, (30, 70). The lid knob and the foot overlap it, and
// the handle is an open arc bulging right from the body's side.
void Lamp(QPainter& p) {
  p.setPen(QPen(QColor(130, 80, 0), 2));
  p.setBrush(Gold(QPointF(0, 60), QPointF(0, 140)));
  QPainterPath lamp;
  lamp.moveTo(30, 70);
  lamp.quadTo(60, 70, 70, 95);
  lamp.cubicTo(70, 70, 150, 70, 150, 100);
  lamp.cubicTo(150, 125, 80, 130, 70, 115);
  lamp.quadTo(50, 100, 30, 70);
  p.drawPath(lamp);
  p.drawEllipse(QRectF(98, 58, 24, 16));
  p.drawRect(QRectF(90, 125, 40, 10));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(200, 140, 10), 7));
  p.drawArc(QRectF(138, 82, 36, 34), -90 * 16, 180 * 16);
  // A wisp of smoke from the spout.
  p.setPen(QPen(QColor(160, 120, 220, 200), 5, Qt::SolidLine, Qt::RoundCap));
  QPainterPath smoke;
  smoke.moveTo(30, 66);
  smoke.cubicTo(10, 45, 50, 35, 30, 12);
  p.drawPath(smoke);
}

void Sceptre(QPainter& p) {
  p.setPen(QPen(QColor(130, 80, 0), 2));
  p.setBrush(Gold(QPointF(90, 0), QPointF(110, 0)));
  p.save();
  // The sceptre is drawn upright round the origin and turned 35° clockwise about (100, 80). The
  // knob's centre at (0, -56) therefore lands near (132, 34).
  p.translate(100, 80);
  p.rotate(35);
  p.drawRoundedRect(QRectF(-7, -30, 14, 100), 5, 5);
  p.drawEllipse(QPointF(0, 72), 10, 10);
  p.drawEllipse(QPointF(0, -34), 16, 10);
  p.setBrush(QColor(150, 40, 200));
  p.drawEllipse(QPointF(0, -56), 20, 20);
  p.setBrush(QColor(255, 255, 255, 180));
  p.drawEllipse(QPointF(-6, -62), 6, 5);
  // Ends the turned coordinates, so the sparkle's position is again one in the 200 × 160 box.
  p.restore();
  Sparkle(p, QPointF(60, 30), 12);
}

void Ring(QPainter& p) {
  p.setPen(QPen(QColor(130, 80, 0), 2));
  p.setBrush(Qt::NoBrush);
  // The band is only a thick outline, so the hole in the middle keeps the background. The stone
  // comes later and covers the band's top.
  p.setPen(QPen(QColor(220, 170, 30), 14));
  p.drawEllipse(QPointF(100, 100), 48, 42);
  p.setPen(QPen(QColor(255, 240, 160), 3));
  p.drawArc(QRectF(52, 58, 96, 84), 110 * 16, 80 * 16);
  p.setPen(QPen(QColor(90, 30, 120), 2));
  QLinearGradient g(QPointF(80, 20), QPointF(120, 60));
  g.setColorAt(0, QColor(240, 220, 255));
  g.setColorAt(1, QColor(150, 60, 210));
  p.setBrush(g);
  const QPointF stone[] = {{80, 40}, {100, 18}, {120, 40}, {100, 66}};
  p.drawPolygon(stone, 4);
  Sparkle(p, QPointF(132, 22), 10);
}

void Shell(QPainter& p) {
  p.setPen(QPen(QColor(190, 100, 110), 2));
  QLinearGradient g(QPointF(0, 40), QPointF(0, 150));
  g.setColorAt(0, QColor(255, 220, 225));
  g.setColorAt(1, QColor(240, 150, 160));
  p.setBrush(g);
  QPainterPath lower;
  lower.moveTo(30, 100);
  lower.cubicTo(40, 150, 160, 150, 170, 100);
  lower.closeSubpath();
  p.drawPath(lower);
  QPainterPath upper;
  upper.moveTo(30, 95);
  upper.cubicTo(30, 20, 170, 20, 170, 95);
  upper.closeSubpath();
  p.drawPath(upper);
  // Five ribs fan out from (100, 92). The abs term puts their ends on an arch: y is 56, 48, 40, 48
  // and 56 for i = 1 to 5.
  for (int i = 1; i < 6; ++i) p.drawLine(QPointF(100, 92), QPointF(30 + i * 23.3, 40 + std::abs(3 - i) * 8));
  QRadialGradient pearl(QPointF(94, 92), 22);
  pearl.setColorAt(0, QColor(255, 255, 255));
  pearl.setColorAt(1, QColor(200, 200, 215));
  p.setPen(QPen(QColor(150, 150, 170), 1));
  p.setBrush(pearl);
  // Drawn last so that the pearl lies over the seam between the two halves.
  p.drawEllipse(QPointF(100, 100), 20, 20);
}

void Mask(QPainter& p) {
  p.setPen(QPen(QColor(130, 80, 0), 2));
  p.setBrush(Gold(QPointF(40, 10), QPointF(160, 150)));
  QPainterPath face;
  face.moveTo(50, 30);
  face.quadTo(100, 5, 150, 30);
  face.cubicTo(160, 100, 130, 150, 100, 152);
  face.cubicTo(70, 150, 40, 100, 50, 30);
  p.drawPath(face);
  // Striped headdress sides.
  for (int i = 0; i < 4; ++i) {
    // Four stripes of 18 pixels on each side, covering y = 36 to 108 and alternating gold and
    // blue.
    p.setBrush(i % 2 ? QColor(30, 60, 160) : QColor(240, 190, 40));
    p.drawRect(QRectF(28, 36 + i * 18, 20, 18));
    p.drawRect(QRectF(152, 36 + i * 18, 20, 18));
  }
  p.setBrush(QColor(20, 20, 40));
  p.drawEllipse(QRectF(70, 62, 22, 11));
  p.drawEllipse(QRectF(108, 62, 22, 11));
  p.setBrush(QColor(200, 140, 10));
  p.drawRect(QRectF(96, 70, 8, 30));
  p.drawRoundedRect(QRectF(84, 112, 32, 8), 3, 3);
  p.setBrush(QColor(30, 60, 160));
  p.drawRoundedRect(QRectF(94, 126, 12, 26), 4, 4);
}

}  // namespace

// Each kind starts from the same scope in its own glow colour and puts its sign and caption on
// top. The caption's font is set in pixels, so it fits the fixed 190-pixel screen at any display
// resolution.
QImage RadarScreenPicture(RadarScreenKind kind) {
  QImage img = Canvas(kRadarScreenSize, kRadarScreenSize, QColor(0, 0, 150));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const int s = kRadarScreenSize;
  switch (kind) {
    case RadarScreenKind::Empty:
      DrawScope(p, QColor(0, 90, 40));
      break;
    case RadarScreenKind::Found: {
      DrawScope(p, QColor(0, 120, 60));
      p.save();
      // At half size the chest's box measures 100 × 80, so this shift centres it across the screen
      // and leaves room for the caption below.
      p.translate(s / 2.0 - 50, s / 2.0 - 48);
      p.scale(0.5, 0.5);
      Chest(p);
      // The caption has to follow the restore, or it would be halved and shifted as well.
      p.restore();
      QFont f;
      f.setPixelSize(26);
      f.setBold(true);
      p.setFont(f);
      p.setPen(QColor(255, 255, 80));
      p.drawText(QRect(0, s - 62, s, 34), Qt::AlignCenter, QStringLiteral("発見！"));
      break;
    }
    case RadarScreenKind::Failed: {
      DrawScope(p, QColor(60, 60, 70));
      // Round caps soften the ends of the wide cross; the caption is drawn afterwards and stays
      // readable over it.
      p.setPen(QPen(QColor(240, 80, 80), 10, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(50, 50, s - 50, s - 50);
      p.drawLine(s - 50, 50, 50, s - 50);
      QFont f;
      f.setPixelSize(20);
      f.setBold(true);
      p.setFont(f);
      p.setPen(QColor(255, 255, 255));
      p.drawText(QRect(0, s - 52, s, 30), Qt::AlignCenter, QStringLiteral("残念…"));
      break;
    }
    case RadarScreenKind::Sudden: {
      DrawScope(p, QColor(120, 60, 140));
      p.save();
      p.translate(s / 2.0 - 50, 28);
      p.scale(0.5, 0.5);
      // The flash goes first so that its rays stand out behind the chest; both use the same box
      // and need just one shift and scale.
      Flash(p);
      Chest(p);
      p.restore();
      QFont f;
      f.setPixelSize(22);
      f.setBold(true);
      p.setFont(f);
      p.setPen(QColor(255, 255, 120));
      p.drawText(QRect(0, s - 60, s, 32), Qt::AlignCenter, QStringLiteral("いきなり発見！"));
      break;
    }
  }
  return img;
}

QImage RadarArrowPicture(int direction) {
  const bool horizontal = direction <= 1;
  // The canvas is turned along with the arrow: wide for directions 0 and 1, tall for 2 and 3. The
  // arrow spans ± 27 by ± 8 about the centre, which fits both shapes.
  QImage img(horizontal ? 56 : 16, horizontal ? 16 : 56, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Drawn pointing right, then turned.
  p.translate(img.width() / 2.0, img.height() / 2.0);
  // Positive angles turn clockwise in Qt, so -90 points up and 90 points down.
  const double angle = direction == 0 ? 180 : direction == 1 ? 0 : direction == 2 ? -90 : 90;
  p.rotate(angle);
  QPainterPath arrow;
  arrow.moveTo(-27, -4);
  arrow.lineTo(10, -4);
  arrow.lineTo(10, -8);
  arrow.lineTo(27, 0);
  arrow.lineTo(10, 8);
  arrow.lineTo(10, 4);
  arrow.lineTo(-27, 4);
  arrow.closeSubpath();
  p.setPen(QPen(QColor(120, 0, 0), 1.5));
  p.setBrush(QColor(255, 230, 40));
  p.drawPath(arrow);
  return img;
}

// Seven equal cells, each painted about its own origin. Seven steps make one full turn, so the
// frame after the last would equal the first and the animation loops without a jump.
QImage RadarHeadSheet() {
  QImage img = Canvas(32 * 7, 30, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  for (int f = 0; f < 7; ++f) {
    p.save();
    p.translate(32 * f + 16, 16);
    // The dish turns: its width swings with the frame.
    const double turn = std::cos(f * 2 * M_PI / 7);
    p.setPen(QPen(QColor(60, 60, 80), 1.5));
    p.setBrush(QColor(200, 210, 230));
    // The extra 4 pixels keep the dish visible when seen edge-on. Frame 0 is 30 wide and just fits
    // its 32-pixel cell; frame 2, with a cosine of about -0.22, is about 10 wide.
    p.drawEllipse(QRectF(-13 * std::abs(turn) - 2, -13, 26 * std::abs(turn) + 4, 24));
    p.setBrush(QColor(240, 60, 60));
    // Uses the signed cosine, so the red receiver crosses to the other side in the half of the
    // turn where the dish faces away.
    p.drawEllipse(QPointF(3 * turn, -1), 3.5, 3.5);
    p.setPen(QPen(QColor(60, 60, 80), 2));
    p.drawLine(QPointF(0, 10), QPointF(0, 14));
    p.restore();
  }
  return img;
}

// Both frames have the same shapes in the same places and differ only in the colours of the case
// and the lamps, so switching frames makes the body blink without moving.
QImage RadarBodySheet() {
  QImage img = Canvas(66 * 2, 44, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  for (int f = 0; f < 2; ++f) {
    p.save();
    p.translate(66 * f, 0);
    p.setPen(QPen(QColor(40, 40, 60), 1.5));
    p.setBrush(f == 0 ? QColor(70, 120, 220) : QColor(230, 80, 80));
    p.drawRoundedRect(QRectF(12, 2, 42, 26), 6, 6);
    p.setBrush(QColor(255, 255, 200));
    p.drawRoundedRect(QRectF(18, 7, 30, 12), 3, 3);
    p.setBrush(f == 0 ? QColor(60, 200, 90) : QColor(255, 220, 40));
    p.drawEllipse(QPointF(24, 13), 3, 3);
    p.drawEllipse(QPointF(33, 13), 3, 3);
    p.drawEllipse(QPointF(42, 13), 3, 3);
    p.setBrush(QColor(50, 50, 60));
    p.drawEllipse(QPointF(20, 35), 7, 7);
    p.drawEllipse(QPointF(46, 35), 7, 7);
    p.restore();
  }
  return img;
}

// The name is compared exactly, including case. An unknown name gives a null image, which callers
// can test with isNull to choose a replacement.
QImage TreasurePicture(const std::string& name) {
  QImage img = Canvas(200, 160, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (name == "BMP_T01")
    Chest(p);
  else if (name == "BMP_T02")
    Flash(p);
  else if (name == "BMP_R01")
    Crown(p);
  else if (name == "BMP_R02")
    Gem(p);
  else if (name == "BMP_R03")
    Coin(p);
  else if (name == "BMP_R04")
    Vase(p);
  else if (name == "BMP_R05")
    Necklace(p);
  else if (name == "BMP_R06")
    Cup(p);
  else if (name == "BMP_R07")
    Lamp(p);
  else if (name == "BMP_R08")
    Sceptre(p);
  else if (name == "BMP_R09")
    Ring(p);
  else if (name == "BMP_R10")
    Shell(p);
  else if (name == "BMP_R11")
    Mask(p);
  else
    return QImage();
  return img;
}

QImage BigHitMarkPicture() {
  // Transparent from the start, unlike the treasure pictures, so the mark can be drawn on a map as
  // it is.
  QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(150, 90, 0), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(3, 3, 34, 34));
  p.setPen(QPen(QColor(255, 200, 30), 6));
  p.drawEllipse(QRectF(7, 7, 26, 26));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 250, 200));
  p.drawPath(Star(QPointF(20, 20), 8, 3, 4));
  return img;
}

QCursor DigCursor() {
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A shovel leaning from top right to the point at the bottom left.
  p.setPen(QPen(QColor(90, 50, 20), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(12, 20), QPointF(28, 4));
  p.setPen(QPen(QColor(40, 40, 40), 1.5));
  p.setBrush(QColor(190, 200, 210));
  QPainterPath blade;
  blade.moveTo(1, 31);
  blade.lineTo(4, 17);
  blade.lineTo(15, 28);
  blade.closeSubpath();
  p.drawPath(blade);
  // The hot spot (1, 30) is at the tip of the blade, so a click counts where the shovel's point is
  // and not at the picture's corner.
  return QCursor(QPixmap::fromImage(img), 1, 30);
}

QImage DigPictureResource(const std::string& name) {
  if (name == "RADAR_HEAD") return RadarHeadSheet();
  if (name == "RADAR_BODY") return RadarBodySheet();
  // rfind with position 0 tests for a prefix. A name such as BMP_R12 passes here but still comes
  // back as a null image from TreasurePicture.
  if (name.rfind("BMP_T", 0) == 0 || name.rfind("BMP_R", 0) == 0) return TreasurePicture(name);
  return QImage();
}

// Draws at the painter's origin, so the caller moves the painter to place the figure and chooses
// antialiasing itself. The pen and brush stay changed afterwards.
void DrawMascotVuBody(QPainter& p) {
  p.setPen(QPen(QColor(120, 140, 170), 1.5));
  p.setBrush(Qt::white);
  // The body comes before the head and the scarf last, so that each hides the seam beneath it.
  p.drawEllipse(QRectF(10, 30, 40, 38));
  p.drawEllipse(QRectF(16, 8, 28, 26));
  p.setBrush(QColor(220, 40, 50));
  p.drawChord(QRectF(15, 2, 30, 22), 0, 180 * 16);
  p.drawEllipse(QRectF(27, -1, 6, 6));
  p.setBrush(QColor(30, 30, 30));
  p.drawEllipse(QRectF(23, 17, 4, 4));
  p.drawEllipse(QRectF(33, 17, 4, 4));
  p.setBrush(QColor(255, 140, 20));
  const QPointF nose[] = {{30, 22}, {30, 26}, {38, 24}};
  p.drawPolygon(nose, 3);
  p.setBrush(QColor(220, 40, 50));
  p.drawRect(QRectF(17, 31, 26, 5));
}

}  // namespace pm
