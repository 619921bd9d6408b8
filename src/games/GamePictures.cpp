/*
 * Paints the games' built-in pictures in code and hands them out by resource name. The sprite
 * drawers paint on a transparent canvas, close the painter and pass the canvas through
 * FlattenOnWhite; the finish photos are painted opaque and skip that step. GameBuiltinPicture
 * picks the drawer for a name and is registered as a picture provider, which GamePictureOrResource
 * does before it asks the loader. Sheets hold their frames side by side in cells of equal width,
 * so CutStrip can take them apart again. Nothing is cached here: a request for a built-in picture
 * paints it anew.
 */
#include "games/GamePictures.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

#include "foundation/sound/BuiltinMedia.h"
#include "foundation/sound/PicturesAndSounds.h"

namespace pm::games {
namespace {

// Pictures are painted smoothly on a transparent canvas and then put on
// exact white: a pixel at least half covered becomes fully its colour,
// the rest white. So the sprites have clean edges once white is made
// transparent, and no pixel inside a figure is exact white.
QImage FlattenOnWhite(const QImage& canvas) {
  QImage out(canvas.size(), QImage::Format_RGB32);
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      const QRgb p = src[x];  // ARGB32, not premultiplied
      // Alpha 127 becomes white, alpha 128 the full colour. As the colour is not premultiplied, an
      // edge pixel keeps its true shade instead of a darkened one.
      if (qAlpha(p) < 128) {
        dst[x] = 0xFFFFFFFFu;
      } else {
        QRgb rgb = p & 0xFFFFFF;
        // Pure white inside a figure would turn into a hole once white is made transparent, so it
        // moves one step down, too little to see.
        if (rgb == 0xFFFFFF) rgb = 0xFEFEFE;
        dst[x] = 0xFF000000u | rgb;
      }
    }
  }
  return out;
}

// The canvas must be ARGB32, since FlattenOnWhite reads its rows as unpremultiplied QRgb values.
// The fill is needed because a new QImage starts with undefined pixels.
QImage TransparentCanvas(int w, int h) {
  QImage canvas(w, h, QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  return canvas;
}

// The look of one runner, filled by TeamFigure and read by the DrawRunner helpers. The trim
// colours the chest stripe, the shirt number and the button of the cap.
struct Figure {
  QColor skin;
  QColor hair;
  int hairStyle;  // 0 short, 1 spiky, 2 ponytail, 3 cap, 4 headband, 5 long
  QColor shirt;
  QColor trim;
  QColor shorts;
  QColor shoes;
  int number;
};

// The nine players of a team: distinct hair, skin and shirt shades.
Figure TeamFigure(int team, int k) {
  static const std::array<QColor, 4> skins{QColor(0xF6, 0xD2, 0xB0), QColor(0xE8, 0xB8, 0x8E),
                                           QColor(0xC9, 0x90, 0x64), QColor(0xF9, 0xDC, 0xC4)};
  static const std::array<QColor, 5> hairs{QColor(0x2A, 0x1E, 0x18), QColor(0x5A, 0x36, 0x1E),
                                           QColor(0x11, 0x11, 0x11), QColor(0x8A, 0x5A, 0x2A),
                                           QColor(0x3A, 0x2A, 0x40)};
  Figure f;
  f.skin = skins[static_cast<std::size_t>(k % 4)];
  // Skins repeat every 4 players and hair colours every 5, so no two of the nine share both. In
  // team 0, players 0 and 4 have the same skin but hairs 0 and 3.
  f.hair = hairs[static_cast<std::size_t>((k * 2 + team) % 5)];
  // The second team starts three styles further on: k = 0 gives style 0 in team 0 and style 3 in
  // team 1. The remainder keeps the style within 0 to 5.
  f.hairStyle = (k + team * 3) % 6;
  if (team == 0) {
    static const std::array<QColor, 3> shirts{QColor(0x1E, 0x5A, 0xD8), QColor(0x12, 0x40, 0xA8),
                                              QColor(0x2C, 0x78, 0xE8)};
    f.shirt = shirts[static_cast<std::size_t>(k % 3)];
    f.trim = k % 2 ? QColor(0xFF, 0xD8, 0x20) : QColor(0xF0, 0xF4, 0xFA);
    f.shorts = QColor(0x10, 0x20, 0x50);
    f.shoes = QColor(0xE0, 0x30, 0x30);
  } else {
    static const std::array<QColor, 3> shirts{QColor(0xD8, 0x24, 0x24), QColor(0xB0, 0x18, 0x30),
                                              QColor(0xF0, 0x50, 0x20)};
    f.shirt = shirts[static_cast<std::size_t>(k % 3)];
    f.trim = k % 2 ? QColor(0x20, 0x20, 0x20) : QColor(0xF8, 0xF0, 0xE0);
    f.shorts = QColor(0x30, 0x30, 0x34);
    f.shoes = QColor(0x20, 0x60, 0xE0);
  }
  f.number = k + 1;
  return f;
}

// Draws an arm or leg as one bent line from a over the joint b to the end c; a single path gives
// the joint a round join. It leaves its pen and no brush set on the painter, so callers set both
// again before the next shape.
void Limb(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& color, qreal width) {
  QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  // With a brush left on, the open path would be filled as a triangle between its three points.
  p.setBrush(Qt::NoBrush);
  QPainterPath path(a);
  path.lineTo(b);
  path.lineTo(c);
  p.drawPath(path);
}

// The runners' outline colour.
constexpr QRgb kRunnerOutline = 0x201818;

// The limbs, torso with the shirt number, shorts and shoes of a runner;
// frame 0 in full stride, frame 1 with the legs passing.
void DrawRunnerBody(QPainter& p, const Figure& f, int frame) {
  // The constant carries no alpha; this QColor constructor ignores alpha and makes the colour
  // opaque.
  const QColor outline(kRunnerOutline);
  // Both frames hang their limbs on these two points, and the torso and shorts painted later cover
  // the joints. Moving one means moving the clothes too.
  const QPointF hip(34, 46), shoulder(37, 29);
  // Far arm and leg first, darker.
  const QColor farSkin = f.skin.darker(118);
  if (frame == 0) {
    Limb(p, hip, {27, 55}, {16, 58}, f.skin.darker(130), 5);  // back leg
    Limb(p, shoulder, {44, 36}, {51, 31}, farSkin, 4);        // front arm (far)
  } else {
    Limb(p, hip, {40, 56}, {36, 65}, f.skin.darker(130), 5);
    Limb(p, shoulder, {35, 37}, {41, 41}, farSkin, 4);
  }
  // Torso with the shirt and its trim.
  p.setPen(QPen(outline, 1.2));
  p.setBrush(f.shirt);
  QPainterPath torso;
  torso.addRoundedRect(QRectF(27.5, 25.5, 17, 21), 5, 5);
  p.save();
  // Turns the torso 10 degrees clockwise about (36, 36), so that it leans forward, to the right.
  // The stripe and number are drawn under the same turn; the restore below keeps the shorts and
  // limbs out of it.
  p.translate(36, 36);
  p.rotate(10);
  p.translate(-36, -36);
  p.drawPath(torso);
  p.setPen(Qt::NoPen);
  p.setBrush(f.trim);
  p.drawRect(QRectF(28.5, 33, 15, 3));
  p.setPen(f.trim);
  QFont font("DejaVu Sans");
  // A size in pixels keeps the number within its 16 x 9 box whatever the resolution of the paint
  // device.
  font.setPixelSize(8);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(28, 37, 16, 9), Qt::AlignCenter, QString::number(f.number));
  p.restore();
  // Shorts.
  p.setPen(QPen(outline, 1));
  p.setBrush(f.shorts);
  p.drawRoundedRect(QRectF(27, 43, 15, 8), 2, 2);
  // Near leg and shoe.
  QPointF foot;
  if (frame == 0) {
    Limb(p, hip, {45, 51}, {51, 62}, f.skin, 5.5);
    // Must equal the end of the near leg above, as the shoe is placed from it: here it spans x 48
    // to 58, longer in front of the ankle than behind.
    foot = {51, 62};
  } else {
    Limb(p, hip, {44, 50}, {37, 58}, f.skin, 5.5);
    foot = {37, 58};
  }
  p.setPen(QPen(outline, 1));
  p.setBrush(f.shoes);
  p.drawRoundedRect(QRectF(foot.x() - 3, foot.y() - 2, 10, 5), 2, 2);
  // Back leg's shoe.
  const QPointF backFoot = frame == 0 ? QPointF(16, 58) : QPointF(36, 65);
  p.setBrush(f.shoes.darker(130));
  p.drawRoundedRect(QRectF(backFoot.x() - 4, backFoot.y() - 2, 9, 5), 2, 2);
  // Near arm.
  if (frame == 0)
    Limb(p, shoulder, {30, 36}, {24, 31}, f.skin, 4.5);
  else
    Limb(p, shoulder, {42, 36}, {47, 30}, f.skin, 4.5);
}

void DrawRunnerHead(QPainter& p, const Figure& f) {
  const QColor outline(kRunnerOutline);
  // The head spans x 33 to 51 and y 6.5 to 25.5. The hair shapes and the face use fixed
  // coordinates fitted to it, so they have to move along with it.
  const QPointF head(42, 16);
  p.setPen(QPen(outline, 1.2));
  p.setBrush(f.skin);
  p.drawEllipse(head, 9, 9.5);
}

// The hair in the figure's style (a cap and a headband count as hair).
void DrawRunnerHair(QPainter& p, const Figure& f) {
  p.setPen(Qt::NoPen);
  p.setBrush(f.hair);
  switch (f.hairStyle) {
    case 0: {  // short
      QPainterPath hair;
      hair.moveTo(33, 16);
      hair.cubicTo(32, 4, 50, 2, 51, 12);
      hair.lineTo(44, 10);
      hair.lineTo(38, 13);
      hair.lineTo(36, 19);
      hair.closeSubpath();
      p.drawPath(hair);
      break;
    }
    case 1: {  // spiky
      QPainterPath hair;
      hair.moveTo(33, 18);
      hair.lineTo(30, 9);
      hair.lineTo(36, 8);
      hair.lineTo(35, 2);
      hair.lineTo(41, 6);
      hair.lineTo(45, 1);
      hair.lineTo(47, 7);
      hair.lineTo(53, 6);
      hair.lineTo(50, 12);
      hair.lineTo(42, 10);
      hair.lineTo(37, 15);
      hair.closeSubpath();
      p.drawPath(hair);
      break;
    }
    case 2: {  // ponytail flying behind
      QPainterPath hair;
      hair.moveTo(33, 17);
      hair.cubicTo(32, 4, 50, 3, 51, 11);
      hair.lineTo(40, 11);
      hair.lineTo(36, 18);
      hair.closeSubpath();
      p.drawPath(hair);
      // The tail lies outside the head on the left, and the pink tie goes on afterwards to cover
      // the place where the two meet.
      p.drawEllipse(QPointF(27, 12), 6, 3.5);
      p.setBrush(QColor(0xFF, 0x60, 0xA0));
      p.drawEllipse(QPointF(33, 12), 2, 2);
      break;
    }
    case 3: {  // cap with a peak in front
      // Replaces the hair brush set above, so a figure with a cap shows none of its hair colour.
      p.setBrush(f.shirt.darker(120));
      QPainterPath cap;
      cap.moveTo(33, 14);
      cap.cubicTo(33, 3, 51, 3, 51, 12);
      cap.lineTo(57, 13);
      cap.lineTo(57, 15);
      cap.lineTo(33, 15);
      cap.closeSubpath();
      p.drawPath(cap);
      p.setBrush(f.trim);
      p.drawEllipse(QPointF(42, 8), 2, 2);
      break;
    }
    case 4: {  // headband
      QPainterPath hair;
      hair.moveTo(33, 16);
      hair.cubicTo(32, 5, 50, 3, 51, 12);
      hair.lineTo(36, 17);
      hair.closeSubpath();
      p.drawPath(hair);
      // The band and its loose ends go over the hair, so they must be painted after it.
      p.setBrush(QColor(0xF0, 0x20, 0x20));
      p.drawRect(QRectF(33, 10, 18, 3));
      p.drawPolygon(QPolygonF({QPointF(33, 10), QPointF(25, 9), QPointF(26, 15), QPointF(33, 13)}));
      break;
    }
    // Takes style 5 and would take any number outside 0 to 4. The shape reaches down to y 25,
    // behind the neck.
    default: {  // long hair
      QPainterPath hair;
      hair.moveTo(35, 25);
      hair.cubicTo(28, 18, 31, 3, 42, 5);
      hair.cubicTo(50, 5, 52, 9, 51, 12);
      hair.lineTo(40, 11);
      hair.lineTo(39, 24);
      hair.closeSubpath();
      p.drawPath(hair);
      break;
    }
  }
}

// Eye, mouth, cheek: looking ahead.
void DrawRunnerFace(QPainter& p) {
  // Just below pure white, the same value FlattenOnWhite would give, so the eye survives when
  // white is made transparent.
  p.setBrush(QColor(0xFE, 0xFE, 0xFE));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(46, 15.5), 2.2, 2.6);
  p.setBrush(QColor(0x18, 0x18, 0x30));
  p.drawEllipse(QPointF(47, 15.8), 1.3, 1.7);
  p.setBrush(QColor(0xFF, 0x90, 0x90));
  p.drawEllipse(QPointF(45, 20), 1.8, 1.2);
  p.setPen(QPen(QColor(0x70, 0x20, 0x20), 1.1));
  p.drawLine(QPointF(48, 21.5), QPointF(50, 21));
}

// One running figure facing right in a 70 x 70 cell; frame 0 in full
// stride, frame 1 with the legs passing.
void DrawRunner(QPainter& p, const Figure& f, int frame, qreal ox) {
  p.save();
  // The passing frame sits 2 pixels higher, which makes the runner bob when the frames alternate.
  // The save and restore around it keep the offsets of successive cells from adding up.
  p.translate(ox, frame == 1 ? -2 : 0);
  DrawRunnerBody(p, f, frame);
  // The order matters: the head covers the collar, the hair covers the head, and the face comes
  // last so that no hair hides the eye.
  DrawRunnerHead(p, f);
  DrawRunnerHair(p, f);
  DrawRunnerFace(p);
  p.restore();
}

QImage DrawTeamSheet(int team) {
  // Nine players x 2 frames x 70 pixels = 1260. Player k has cells 2k and 2k + 1: player 2 starts
  // at x 280 and 350.
  QImage canvas = TransparentCanvas(1260, 70);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  for (int k = 0; k < 9; ++k) {
    const Figure f = TeamFigure(team, k);
    DrawRunner(p, f, 0, 140 * k);
    DrawRunner(p, f, 1, 140 * k + 70);
  }
  // Painting has to be finished before the canvas is read.
  p.end();
  return FlattenOnWhite(canvas);
}

QImage DrawGoal() {
  QImage canvas = TransparentCanvas(320, 200);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  // Rays behind the word.
  for (int i = 0; i < 16; ++i) {
    // Sixteen rays, 22.5 degrees apart and about 8 degrees wide. The even count lets the two
    // colours alternate all the way round without equal neighbours.
    const double a = i * 3.14159265 / 8;
    QPolygonF ray;
    ray << QPointF(160, 100) << QPointF(160 + 170 * std::cos(a - 0.07), 100 + 110 * std::sin(a - 0.07))
        << QPointF(160 + 170 * std::cos(a + 0.07), 100 + 110 * std::sin(a + 0.07));
    p.setPen(Qt::NoPen);
    p.setBrush(i % 2 ? QColor(0xFF, 0xE0, 0x40) : QColor(0xFF, 0xB0, 0x20));
    p.drawPolygon(ray);
  }
  QFont font("DejaVu Sans");
  font.setPixelSize(104);
  font.setBold(true);
  font.setItalic(true);
  QPainterPath text;
  text.addText(0, 0, font, "GOAL");
  const QRectF box = text.boundingRect();
  // The text was added with its baseline at the origin; centring its real bounding box on (160,
  // 100) makes the place independent of the font's metrics.
  text.translate(160 - box.center().x(), 100 - box.center().y());
  // A pen is centred on the outline, so this one reaches 6 pixels outwards and the yellow one
  // below only 2. That leaves a dark rim of 4 pixels, provided the wide one is drawn first.
  p.setPen(QPen(QColor(0x20, 0x10, 0x60), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(text);
  // The gradient runs in canvas coordinates, from y 50 to 150, not relative to the letters.
  QLinearGradient fill(0, 50, 0, 150);
  fill.setColorAt(0, QColor(0xFF, 0x40, 0x30));
  fill.setColorAt(1, QColor(0xC0, 0x10, 0x60));
  p.setPen(QPen(QColor(0xFF, 0xF0, 0x60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPath(text);
  p.end();
  return FlattenOnWhite(canvas);
}

// Ten corners, 36 degrees apart, alternate between r and 0.45 r: a star of radius 6 has its inner
// corners at 2.7. The start at minus a quarter turn points it upwards, as y grows downwards.
void DrawStar(QPainter& p, QPointF c, qreal r, const QColor& color) {
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const double a = -3.14159265 / 2 + i * 3.14159265 / 5;
    const qreal rr = i % 2 ? r * 0.45 : r;
    star << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
  }
  p.setPen(QPen(color.darker(150), 1));
  p.setBrush(color);
  p.drawPolygon(star);
}

QImage DrawEffects() {
  // Two cells of 20 x 30: the drop must stay left of x 20 and the notes right of it, or they would
  // show in each other's frame.
  QImage canvas = TransparentCanvas(40, 30);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  // Frame 0: a drop of disappointment.
  QPainterPath drop;
  drop.moveTo(10, 3);
  drop.cubicTo(13, 11, 18, 15, 18, 20);
  drop.cubicTo(18, 26, 2, 26, 2, 20);
  drop.cubicTo(2, 15, 7, 11, 10, 3);
  p.setPen(QPen(QColor(0x20, 0x50, 0xB0), 1.2));
  p.setBrush(QColor(0x70, 0xB8, 0xF8));
  p.drawPath(drop);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xE0, 0xF4, 0xFE));
  p.drawEllipse(QPointF(7, 19), 2, 3);
  // Frame 1: musical notes of joy.
  p.setPen(QPen(QColor(0xC0, 0x20, 0x80), 1.6));
  p.setBrush(QColor(0xE8, 0x30, 0xA0));
  p.drawEllipse(QPointF(24.5, 24), 3.2, 2.4);
  p.drawEllipse(QPointF(34.5, 20), 3.2, 2.4);
  // The stems stand at the right edge of the note heads, 3 pixels from their centres, and the
  // thicker beam joins their tops.
  p.drawLine(QPointF(27.5, 24), QPointF(27.5, 6));
  p.drawLine(QPointF(37.5, 20), QPointF(37.5, 3));
  p.setPen(QPen(QColor(0xC0, 0x20, 0x80), 3));
  p.drawLine(QPointF(27.5, 7), QPointF(37.5, 4));
  p.end();
  return FlattenOnWhite(canvas);
}

void DrawFlame(QPainter& p, qreal ox, int frame) {
  // The outer tip and the inner one lean opposite ways: in frame 0 they are at 12.5 and 17.5
  // within the cell, in frame 1 the reverse. The base stays put, so alternating the frames
  // flickers without a jump.
  const qreal sway = frame ? 2.5 : -2.5;
  QPainterPath outer;
  outer.moveTo(ox + 15 + sway, 1);
  outer.cubicTo(ox + 22, 9, ox + 28, 14, ox + 27, 21);
  outer.cubicTo(ox + 26, 28, ox + 4, 28, ox + 3, 21);
  outer.cubicTo(ox + 3, 15, ox + 9, 12, ox + 10, 6);
  outer.cubicTo(ox + 12, 9, ox + 13, 6, ox + 15 + sway, 1);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xE8, 0x30, 0x10));
  p.drawPath(outer);
  QPainterPath mid;
  mid.moveTo(ox + 15 - sway, 8);
  mid.cubicTo(ox + 20, 14, ox + 23, 18, ox + 22, 22);
  mid.cubicTo(ox + 21, 27, ox + 9, 27, ox + 8, 22);
  mid.cubicTo(ox + 8, 17, ox + 13, 14, ox + 15 - sway, 8);
  p.setBrush(QColor(0xFF, 0x98, 0x10));
  p.drawPath(mid);
  p.setBrush(QColor(0xFF, 0xE8, 0x60));
  p.drawEllipse(QPointF(ox + 15, 22), 4, 4);
}

QImage DrawFire() {
  QImage canvas = TransparentCanvas(60, 30);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  DrawFlame(p, 0, 0);
  DrawFlame(p, 30, 1);
  p.end();
  return FlattenOnWhite(canvas);
}

QImage DrawStars() {
  QImage canvas = TransparentCanvas(30, 30);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xE0, 0x40, 0x10), 1.5));
  p.setBrush(Qt::NoBrush);
  // The ring goes first so that the stars lie on top of it.
  p.drawEllipse(QRectF(3, 8, 24, 12));
  DrawStar(p, {7, 11}, 6, QColor(0xFF, 0xE0, 0x20));
  DrawStar(p, {22, 9}, 5, QColor(0xFF, 0xA0, 0x20));
  DrawStar(p, {16, 21}, 6, QColor(0xFF, 0xD0, 0x10));
  p.end();
  return FlattenOnWhite(canvas);
}

void DrawPuffs(QPainter& p, qreal ox, bool behindRight) {
  // Dust rises behind the runner: on the left of a runner facing right.
  const qreal dir = behindRight ? 1 : -1;
  // The offsets below are negative, so dir 1 trails to the left, with centres at 24, 17, 10 and 5
  // in the cell. With dir -1 they are 6, 13, 20 and 25, the exact mirror image in a cell 30 wide.
  const qreal base = behindRight ? ox + 24 : ox + 6;
  const std::array<QPointF, 4> puffs{QPointF(0, 24), QPointF(-7, 20), QPointF(-14, 16), QPointF(-19, 21)};
  const std::array<qreal, 4> radius{5, 4.5, 3.5, 3};
  for (std::size_t i = 0; i < puffs.size(); ++i) {
    p.setPen(QPen(QColor(0x90, 0x70, 0x50), 1));
    p.setBrush(QColor(0xD8, 0xC0, 0x98));
    p.drawEllipse(QPointF(base + dir * puffs[i].x(), puffs[i].y()), radius[i], radius[i] * 0.85);
  }
}

QImage DrawDust() {
  QImage canvas = TransparentCanvas(60, 30);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  DrawPuffs(p, 0, true);
  DrawPuffs(p, 30, false);
  p.end();
  return FlattenOnWhite(canvas);
}

// Everything is measured back from the toe tip toeX and up from the sole y, so a caller places the
// toe exactly. The sock is drawn first and reaches 2 pixels into the shoe, which hides its lower
// edge.
void DrawShoe(QPainter& p, qreal toeX, qreal y, const QColor& shoe, const QColor& sock) {
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.5));
  p.setBrush(sock);
  p.drawRect(QRectF(toeX - 44, y - 34, 16, 22));
  QPainterPath s;
  s.moveTo(toeX - 50, y - 14);
  s.lineTo(toeX - 20, y - 14);
  s.cubicTo(toeX - 6, y - 12, toeX, y - 6, toeX, y);
  s.lineTo(toeX - 52, y);
  s.closeSubpath();
  p.setBrush(shoe);
  p.drawPath(s);
  p.setPen(QPen(QColor(0xF8, 0xF8, 0xF0), 2));
  for (int i = 0; i < 3; ++i)
    p.drawLine(QPointF(toeX - 36 + 7 * i, y - 12), QPointF(toeX - 32 + 7 * i, y - 6));
}

// A photo of the finish line: the foot of the winner of the photo finish
// across the line, the other one just behind it.
QImage DrawFinishPhoto(bool playerAhead) {
  // RGB32 has no alpha to flatten, and the fill below covers the whole area, so no undefined pixel
  // remains.
  QImage img(160, 100, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(img.rect(), QColor(0xC8, 0x50, 0x38));
  p.setPen(QPen(QColor(0xE8, 0xE8, 0xE0), 2));
  p.drawLine(0, 48, 160, 48);
  // The finish line.
  p.fillRect(QRectF(96, 0, 8, 100), QColor(0xF4, 0xF4, 0xF4));
  // The shoes repeat the team colours of TeamFigure, as do the socks with each team's first shirt;
  // keep them in step.
  const QColor playerShoe(0xE0, 0x30, 0x30), opponentShoe(0x20, 0x60, 0xE0);
  // The line covers x 96 to 104: a toe at 128 is well across it, one at 94 stops 2 pixels short.
  // Only these places swap; the player keeps the upper lane either way.
  const qreal ahead = 128, behind = 94;
  DrawShoe(p, playerAhead ? ahead : behind, 42, playerShoe, QColor(0x1E, 0x5A, 0xD8));
  DrawShoe(p, playerAhead ? behind : ahead, 92, opponentShoe, QColor(0xD8, 0x24, 0x24));
  // The photo's frame and its label.
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 4));
  p.setBrush(Qt::NoBrush);
  // Half of the 4-pixel pen falls on each side, so the frame covers exactly the outer 4 pixels of
  // the picture.
  p.drawRect(QRectF(2, 2, 156, 96));
  QFont font("DejaVu Sans");
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  p.fillRect(QRectF(6, 6, 44, 14), QColor(0x20, 0x20, 0x20));
  p.setPen(QColor(0xFF, 0xE0, 0x40));
  p.drawText(QRectF(6, 6, 44, 14), Qt::AlignCenter, "PHOTO");
  p.end();
  return img;
}

}  // namespace

// Names are compared exactly, including case; an unknown one gives a null image.
QImage GameBuiltinPicture(const std::string& name) {
  if (name == "PLAYER0") return DrawTeamSheet(0);
  if (name == "PLAYER1") return DrawTeamSheet(1);
  if (name == "GOALBMP") return DrawGoal();
  if (name == "GAME_EFFECT") return DrawEffects();
  if (name == "GAME_FIRE") return DrawFire();
  if (name == "GAME_STARS") return DrawStars();
  if (name == "GAME_DUST") return DrawDust();
  if (name == "ASIMOTOABMP") return DrawFinishPhoto(true);
  if (name == "ASIMOTOBBMP") return DrawFinishPhoto(false);
  return {};
}

void AddGamePictureProvider() { AddBuiltinPictureProvider("games", GameBuiltinPicture); }

QImage GamePictureOrResource(const std::string& resourceName) {
  // Registering here spares callers a set-up step of their own before the first picture.
  AddGamePictureProvider();
  return LoadPictureOrResource(OverridePath(resourceName + ".bmp"), resourceName, false);
}

std::vector<QImage> CutStrip(const QImage& strip, int width) {
  std::vector<QImage> cells;
  // A width of 0 would never advance the loop below.
  if (width <= 0) return cells;
  // Only whole cells are cut: 1260 at width 70 gives 18, while 100 at width 30 gives 3 and drops
  // the last 10 columns. A null strip gives an empty list.
  for (int x = 0; x + width <= strip.width(); x += width)
    cells.push_back(strip.copy(x, 0, width, strip.height()));
  return cells;
}

}  // namespace pm::games
