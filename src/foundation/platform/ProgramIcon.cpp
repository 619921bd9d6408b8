/*
 * Paints the icon in code with QPainter instead of loading picture files. DrawProgramIcon sets up
 * a transparent image whose painter is scaled to the grid, then hands it to the bare face or to
 * the full scene according to the size. The icon engine at the end calls it whenever Qt needs the
 * icon, and its pixmaps are kept in a table by side length. The drawing functions paint back to
 * front and pass pen and brush along in the painter, so the order of their steps decides what
 * covers what.
 */
#include "foundation/platform/ProgramIcon.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace pm {

namespace {

// Drawn on a 256 x 256 grid, scaled to the size asked for.
constexpr double kGrid = 256.0;

const QColor kFur(0xF0, 0x80, 0x40);  // the splash's first character
const QColor kFurLight(0xFF, 0xB0, 0x70);
const QColor kFurDark(0xD8, 0x62, 0x28);
const QColor kLine(0x7A, 0x38, 0x18);
const QColor kInnerEar(0xFF, 0xB8, 0xA8);
// Alpha 150 of 255 lets the fur's gradient show through the blush.
const QColor kCheek(0xFF, 0x70, 0x90, 150);
const QColor kEye(0x2A, 0x18, 0x10);
const QColor kFlowerRed(0xE8, 0x30, 0x38);

// Must come before the head, which covers the ear's lower part. It leaves the painter without a
// pen and with the inner ear's brush, so the caller sets both again.
void DrawEar(QPainter& p, const QRectF& outer, const QRectF& inner, double line) {
  p.setPen(QPen(kLine, line));
  p.setBrush(kFur);
  p.drawEllipse(outer);
  p.setPen(Qt::NoPen);
  p.setBrush(kInnerEar);
  p.drawEllipse(inner);
}

// The face alone, filling the square: the small sizes.
void DrawSmallFace(QPainter& p, int size) {
  // One pixel of outline whatever the size.
  const double px = kGrid / size;
  DrawEar(p, QRectF(22, 10, 70, 84), QRectF(40, 30, 34, 44), 1.2 * px);
  DrawEar(p, QRectF(164, 10, 70, 84), QRectF(182, 30, 34, 44), 1.2 * px);
  // The gradient's centre lies up and left of the head's centre (128, 146), so the light seems to
  // come from there.
  QRadialGradient fur(QPointF(100, 110), 170);
  fur.setColorAt(0, kFurLight);
  fur.setColorAt(0.55, kFur);
  fur.setColorAt(1, kFurDark);
  p.setPen(QPen(kLine, 1.2 * px));
  p.setBrush(fur);
  p.drawEllipse(QRectF(8, 46, 240, 200));
  p.setPen(Qt::NoPen);
  // At 22 pixels a cheek is about 3.8 x 2.4 pixels; at 16 it would be under 3 x 2, so it is left
  // out.
  if (size >= 22) {
    p.setBrush(kCheek);
    p.drawEllipse(QRectF(30, 166, 44, 28));
    p.drawEllipse(QRectF(182, 166, 44, 28));
  }
  p.setBrush(kEye);
  // The eyes are sized in device pixels, not grid units. The left one grows rightwards from 68 and
  // the right one leftwards from 188, which keeps them mirrored about 128: at size 16 they span 68
  // to 103.2 and 152.8 to 188.
  p.drawEllipse(QRectF(68, 112, 2.2 * px, 3 * px));
  p.drawEllipse(QRectF(188 - 2.2 * px, 112, 2.2 * px, 3 * px));
  p.setPen(QPen(kEye, 1.3 * px, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath smile(QPointF(96, 184));
  smile.quadTo(QPointF(128, 224), QPointF(160, 184));
  p.drawPath(smile);
}

// The red flower circle: a spiral inside a ring of petals.
void DrawFlowerCircle(QPainter& p, QPointF centre, double radius) {
  QPainterPath petals;
  constexpr int kPetals = 7;
  const double petal = radius * 0.36;
  for (int i = 0; i < kPetals; ++i) {
    // The first petal points straight up, since y grows downwards. Centres lie at radius - petal,
    // so the petals' outer edges just reach the radius: for 40, petals of 14.4 around centres 25.6
    // out.
    const double a = 2 * std::numbers::pi * i / kPetals - std::numbers::pi / 2;
    const QPointF c = centre + QPointF(std::cos(a), std::sin(a)) * (radius - petal);
    petals.addEllipse(c, petal, petal);
  }
  petals.addEllipse(centre, radius - petal, radius - petal);
  petals = petals.simplified();
  p.setPen(QPen(kFlowerRed, radius * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0xFF, 0xFF, 0xF4));
  p.drawPath(petals);
  // One and a half turns, widening outwards from near the centre.
  QPainterPath spiral;
  constexpr int kSteps = 90;
  const double turns = 1.6;
  // Both ends are included, so 90 segments join 91 points, each 6.4 degrees on from the last. For
  // radius 40 the distance grows from 3.2 to 20, which stays inside the petals.
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps;
    const double a = -std::numbers::pi / 2 + t * turns * 2 * std::numbers::pi;
    const double r = radius * (0.08 + 0.42 * t);
    const QPointF point = centre + QPointF(std::cos(a), std::sin(a)) * r;
    if (i == 0)
      spiral.moveTo(point);
    else
      spiral.lineTo(point);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kFlowerRed, radius * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(spiral);
}

// The tile, the hill, the character and (from 48 pixels) the flower circle.
void DrawFullIcon(QPainter& p, int size) {
  const double px = kGrid / size;
  QPainterPath tile;
  tile.addRoundedRect(QRectF(8, 8, 240, 240), 52, 52);
  QLinearGradient sky(0, 8, 0, 248);
  sky.setColorAt(0, QColor(0xA8, 0xE4, 0xFF));
  sky.setColorAt(1, QColor(0x48, 0xAC, 0xF0));
  p.fillPath(tile, sky);

  // The hill's ellipse runs far beyond the tile (x from -72 to 328), so it is cut to the tile's
  // shape. The restore afterwards lifts the clip for the character.
  p.save();
  p.setClipPath(tile);
  // A cloud at the upper left.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 220));
  p.drawEllipse(QRectF(24, 36, 40, 28));
  p.drawEllipse(QRectF(44, 26, 40, 36));
  p.drawEllipse(QRectF(66, 38, 34, 26));
  // The hill.
  QLinearGradient grass(0, 190, 0, 250);
  grass.setColorAt(0, QColor(0x9A, 0xE0, 0x70));
  grass.setColorAt(1, QColor(0x58, 0xB0, 0x48));
  p.setPen(QPen(QColor(0x3E, 0x8E, 0x38), 4));
  p.setBrush(grass);
  p.drawEllipse(QPointF(128, 290), 200, 96);
  p.restore();

  const double line = std::max(5.0, 1.2 * px);
  // The character, standing on the hill.
  DrawEar(p, QRectF(56, 64, 58, 70), QRectF(70, 80, 30, 38), line);
  DrawEar(p, QRectF(142, 64, 58, 70), QRectF(156, 80, 30, 38), line);
  QRadialGradient fur(QPointF(104, 128), 150);
  fur.setColorAt(0, kFurLight);
  fur.setColorAt(0.5, kFur);
  fur.setColorAt(1, kFurDark);
  p.setPen(QPen(kLine, line));
  p.setBrush(fur);
  p.drawEllipse(QRectF(44, 92, 168, 146));
  // The muzzle, lighter.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0xDC, 0xB8));
  p.drawEllipse(QRectF(92, 170, 72, 50));
  // Cheeks.
  p.setBrush(kCheek);
  p.drawEllipse(QRectF(56, 176, 32, 20));
  p.drawEllipse(QRectF(168, 176, 32, 20));
  // Eyes: whites, pupils looking up a little, a shine in each; below 48
  // pixels the whites would blur into grey, so the pupils are drawn larger
  // without them.
  if (size >= 48) {
    p.setPen(QPen(kLine, line * 0.6));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(76, 122, 40, 46));
    p.drawEllipse(QRectF(140, 122, 40, 46));
    p.setPen(Qt::NoPen);
    p.setBrush(kEye);
    // Each pupil sits 2 units towards the nose from the middle of its white.
    p.drawEllipse(QRectF(86, 130, 24, 30));
    p.drawEllipse(QRectF(146, 130, 24, 30));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(94, 134, 9, 9));
    p.drawEllipse(QRectF(154, 134, 9, 9));
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(kEye);
    p.drawEllipse(QRectF(82, 126, 28, 38));
    p.drawEllipse(QRectF(146, 126, 28, 38));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(90, 132, 10, 10));
    p.drawEllipse(QRectF(154, 132, 10, 10));
  }
  // Nose and an open smile.
  p.setBrush(kEye);
  p.drawEllipse(QRectF(118, 170, 20, 13));
  QPainterPath mouth(QPointF(106, 192));
  mouth.quadTo(QPointF(128, 200), QPointF(150, 192));
  mouth.quadTo(QPointF(146, 222), QPointF(128, 222));
  mouth.quadTo(QPointF(110, 222), QPointF(106, 192));
  p.setPen(QPen(kLine, line * 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0x9A, 0x24, 0x30));
  p.drawPath(mouth);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0x80, 0x88));
  p.drawEllipse(QRectF(116, 206, 24, 14));

  // With half its pen the circle reaches x = 246.4 and y = 11.6, just within the tile's sides at
  // 248 and 8.
  if (size >= 48) DrawFlowerCircle(p, QPointF(204, 54), 40);

  // The tile's edge over everything, so that nothing pokes out of it.
  p.setPen(QPen(QColor(0x2A, 0x78, 0xC0), std::max(4.0, px)));
  // Below 48 pixels the brush is still the tongue's pink here, and drawPath would fill the whole
  // tile with it.
  p.setBrush(Qt::NoBrush);
  p.drawPath(tile);
}

// Holds no data of its own, so a clone is simply a new engine. Mode and state are ignored: a
// disabled or selected icon looks like the normal one.
class ProgramIconEngine : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    const int side = std::min(rect.width(), rect.height());
    if (side <= 0) return;
    const QImage image = DrawProgramIcon(side);
    // Centres the square in the longer direction: in a 100 x 40 rectangle the icon is 40 wide and
    // starts 30 in.
    painter->drawImage(QPoint(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2),
                       image);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    if (side <= 0) return {};
    // Every window asks for the same few sizes.
    static QHash<int, QPixmap> drawn;
    // The table is shared by all engines and is never emptied. A request for 48 x 32 is looked up
    // under 32 and gets a 32 x 32 pixmap, as actualSize tells.
    auto found = drawn.find(side);
    if (found == drawn.end()) found = drawn.insert(side, QPixmap::fromImage(DrawProgramIcon(side)));
    return *found;
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    return {side, side};
  }
  QIconEngine* clone() const override { return new ProgramIconEngine; }
  QString key() const override { return QStringLiteral("pelmora-program-icon"); }
};

}  // namespace

// The size must be positive; the engine returns early for anything else.
QImage DrawProgramIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage's pixels are uninitialised, so the ground has to be cleared.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / kGrid, size / kGrid);
  if (size < 32)
    DrawSmallFace(p, size);
  else
    DrawFullIcon(p, size);
  p.end();
  return image;
}

// The QIcon takes ownership of the engine.
QIcon ProgramIcon() { return QIcon(new ProgramIconEngine); }

}  // namespace pm
