/*
 * Draws the hide-and-seek pictures with QPainter on transparent canvases and reads the seeker
 * sheet and the bird back from files. Those two pass through OnWhite, which trades alpha for an
 * exact-white background that a plain bitmap can hold; the flowers and the warp mark keep their
 * soft edges. WriteHideAndSeekPictures stores the sheet and the bird, and the loaders answer a
 * null image on failure instead of raising an error.
 */
#include "games/hideseek/KakurePictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "games/TeamSheets.h"

namespace pm::games {
namespace {

// Smooth drawing put on exact white: pixels at least half covered keep their
// colour (never exact white), the rest become white.
QImage OnWhite(const QImage& canvas) {
  // RGB32 has no usable alpha, so from here on only exact white marks the background.
  QImage out(canvas.size(), QImage::Format_RGB32);
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      const QRgb p = src[x];
      // The canvas holds unmultiplied colour, so a half-covered edge pixel keeps the full colour
      // of its shape and leaves no pale fringe.
      QRgb rgb = p & 0xFFFFFF;
      // White that belongs to the drawing, such as the bird's eye, moves one step off white;
      // otherwise it would count as background.
      if (rgb == 0xFFFFFF) rgb = 0xFEFEFE;
      // The cut is hard: alpha 127 becomes white, alpha 128 becomes fully opaque.
      dst[x] = qAlpha(p) < 128 ? 0xFFFFFFFFu : (0xFF000000u | rgb);
    }
  }
  return out;
}

// A new QImage holds undefined pixels, so the fill is needed before anything is painted. OnWhite
// reads this format directly as unmultiplied 32-bit pixels.
QImage Canvas(int w, int h) {
  QImage c(w, h, QImage::Format_ARGB32);
  c.fill(Qt::transparent);
  return c;
}

// One seeker frame: a child with a cap and a magnifying glass, legs apart in
// frame 0 and together in frame 1.
void DrawSeeker(QPainter& p, QPointF o, int frame, QColor shirt, QColor cap) {
  const QColor skin(0xF6, 0xD0, 0xA8), outline(0x30, 0x20, 0x18);
  p.setPen(QPen(outline, 1.2));
  // Legs.
  p.setBrush(QColor(0x30, 0x48, 0x90));
  // With 7 the legs start at x 22 and 41 and leave a gap of 12 pixels; with 2 they start at 27 and
  // 36 and leave 2.
  const double spread = frame == 0 ? 7 : 2;
  p.drawRoundedRect(QRectF(o.x() + 29 - spread, o.y() + 46, 7, 16), 3, 3);
  p.drawRoundedRect(QRectF(o.x() + 34 + spread, o.y() + 46, 7, 16), 3, 3);
  p.setBrush(QColor(0xE0, 0x40, 0x30));
  p.drawEllipse(QRectF(o.x() + 26 - spread, o.y() + 60, 11, 6));
  p.drawEllipse(QRectF(o.x() + 33 + spread, o.y() + 60, 11, 6));
  // Body.
  p.setBrush(shirt);
  p.drawRoundedRect(QRectF(o.x() + 24, o.y() + 28, 22, 22), 7, 7);
  // Arm holding the glass forward.
  p.setBrush(skin);
  // The arm drops two pixels in frame 1 while the glass stays where it is.
  p.drawRoundedRect(QRectF(o.x() + 40, o.y() + 32 + (frame ? 2 : 0), 14, 6), 3, 3);
  p.setPen(QPen(QColor(0x70, 0x48, 0x20), 3));
  p.drawLine(QPointF(o.x() + 53, o.y() + 36), QPointF(o.x() + 58, o.y() + 30));
  p.setPen(QPen(QColor(0x50, 0x50, 0x60), 2));
  p.setBrush(QColor(0xC8, 0xE8, 0xFF, 200));
  // The rim ends at 61 + 6 plus half the pen, x 68, so it stays inside the 70-pixel cell and does
  // not spill into the next frame.
  p.drawEllipse(QPointF(o.x() + 61, o.y() + 25), 6, 6);
  // Head, eyes, cap.
  p.setPen(QPen(outline, 1.2));
  p.setBrush(skin);
  p.drawEllipse(QPointF(o.x() + 35, o.y() + 19), 12, 12);
  p.setBrush(outline);
  p.drawEllipse(QPointF(o.x() + 39, o.y() + 19), 1.6, 2.2);
  p.drawEllipse(QPointF(o.x() + 44, o.y() + 19), 1.6, 2.2);
  p.setBrush(QColor(0xF0, 0x90, 0x90));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(o.x() + 45, o.y() + 24), 2.5, 1.5);
  p.setPen(QPen(outline, 1.2));
  p.setBrush(cap);
  // Painted after the head so that it hides the top of it. The peak runs to x 55, past the face's
  // edge at 47, which makes the figure face right.
  QPainterPath c;
  c.moveTo(o.x() + 23, o.y() + 15);
  c.cubicTo(o.x() + 24, o.y() + 2, o.x() + 46, o.y() + 2, o.x() + 47, o.y() + 15);
  c.lineTo(o.x() + 55, o.y() + 15);
  c.lineTo(o.x() + 55, o.y() + 17);
  c.lineTo(o.x() + 23, o.y() + 17);
  c.closeSubpath();
  p.drawPath(c);
}

}  // namespace

QImage HideAndSeekSeekerSheet() {
  QImage canvas = Canvas(560, 70);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor shirts[] = {QColor(0xFF, 0x98, 0x20), QColor(0x9A, 0x50, 0xD0), QColor(0x20, 0xA8, 0x90),
                           QColor(0xE0, 0x48, 0x80)};
  const QColor caps[] = {QColor(0x28, 0x90, 0x38), QColor(0xF0, 0xC0, 0x20), QColor(0xD0, 0x30, 0x30),
                         QColor(0x30, 0x60, 0xD0)};
  // Each character takes 140 pixels, two cells of 70: character 2 has its frames at x 280 and 350,
  // and the last frame ends at 560.
  for (int c = 0; c < 4; ++c)
    for (int f = 0; f < 2; ++f) DrawSeeker(p, QPointF(140 * c + 70 * f, 0), f, shirts[c], caps[c]);
  // Painting must be finished before OnWhite reads the pixels.
  p.end();
  return OnWhite(canvas);
}

// Later shapes cover earlier ones, so the wings come first and the body hides their roots.
QImage HideAndSeekBirdPicture() {
  QImage canvas = Canvas(140, 90);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor body(0x40, 0x80, 0xD8), wing(0x30, 0x60, 0xB8), belly(0xF8, 0xF0, 0xD8);
  p.setPen(QPen(QColor(0x18, 0x28, 0x50), 1.5));
  // Wings spread wide.
  p.setBrush(wing);
  QPainterPath left;
  left.moveTo(60, 45);
  left.cubicTo(40, 10, 15, 8, 4, 20);
  left.cubicTo(18, 26, 24, 40, 50, 56);
  left.closeSubpath();
  p.drawPath(left);
  QPainterPath right;
  right.moveTo(82, 45);
  right.cubicTo(100, 8, 126, 6, 136, 18);
  right.cubicTo(122, 26, 116, 40, 90, 56);
  right.closeSubpath();
  p.drawPath(right);
  // Body, belly, tail.
  p.setBrush(body);
  p.drawPolygon(QPolygonF({QPointF(58, 62), QPointF(50, 82), QPointF(70, 70)}));
  p.drawEllipse(QPointF(70, 52), 24, 18);
  p.setBrush(belly);
  p.drawEllipse(QPointF(72, 58), 14, 10);
  // Head with eye and beak.
  p.setBrush(body);
  p.drawEllipse(QPointF(92, 38), 13, 12);
  p.setBrush(QColor(0xF8, 0xB0, 0x20));
  p.drawPolygon(QPolygonF({QPointF(103, 36), QPointF(116, 40), QPointF(103, 44)}));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(95, 35), 4, 4);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(96, 35), 2, 2);
  // Feet ready to grip a cover.
  p.setPen(QPen(QColor(0xE0, 0x90, 0x10), 2));
  p.drawLine(QPointF(66, 69), QPointF(64, 80));
  p.drawLine(QPointF(76, 69), QPointF(78, 80));
  p.end();
  return OnWhite(canvas);
}

QImage HideAndSeekFlower(int index) {
  // Any index but 0 gives the second, smaller flower.
  const QSize size = index == 0 ? QSize(37, 47) : QSize(36, 44);
  QImage img = Canvas(size.width(), size.height());
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double cx = size.width() / 2.0, cy = 15;
  p.setPen(QPen(QColor(0x20, 0x80, 0x20), 3));
  p.drawLine(QPointF(cx, cy + 6), QPointF(cx, size.height() - 1));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0xA0, 0x30));
  p.drawEllipse(QPointF(cx - 7, size.height() - 12), 7, 3.5);
  p.drawEllipse(QPointF(cx + 7, size.height() - 16), 7, 3.5);
  const QColor petal = index == 0 ? QColor(0xFF, 0x60, 0x90) : QColor(0xFF, 0xD0, 0x20);
  p.setBrush(petal);
  for (int i = 0; i < 6; ++i) {
    // Six petals stand 60 degrees apart. Their centres lie 8 from the middle and their radius is
    // 6, so they reach 14 pixels out and stay inside the picture.
    const double a = i * 3.14159265 / 3;
    p.drawEllipse(QPointF(cx + 8 * std::cos(a), cy + 8 * std::sin(a)), 6, 6);
  }
  p.setBrush(index == 0 ? QColor(0xFF, 0xE0, 0x40) : QColor(0xC0, 0x60, 0x10));
  p.drawEllipse(QPointF(cx, cy), 5, 5);
  return img;
}

QImage HideAndSeekWarpMark() {
  QImage img = Canvas(60, 60);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(QPointF(30, 30), 30);
  g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF, 240));
  g.setColorAt(0.4, QColor(0xC0, 0x60, 0xFF, 200));
  // Alpha falls to 0 at the rim, so the disc fades out without a visible edge.
  g.setColorAt(1, QColor(0x40, 0x20, 0xC0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(QPointF(30, 30), 30, 30);
  p.setPen(QPen(QColor(0xFF, 0xF0, 0x60), 2.5));
  p.setBrush(Qt::NoBrush);
  QPainterPath spiral;
  spiral.moveTo(30, 30);
  for (int i = 1; i <= 60; ++i) {
    // Angle and radius grow together: the last point is at 19.2 radians, about three turns, and
    // radius 25.2, still inside the disc of 30.
    const double a = i * 0.32, r = i * 0.42;
    spiral.lineTo(30 + r * std::cos(a), 30 + r * std::sin(a));
  }
  p.drawPath(spiral);
  p.setBrush(QColor(0xFF, 0xFF, 0xA0));
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    const double a = i * 3.14159265 / 2 + 0.6;
    p.drawEllipse(QPointF(30 + 24 * std::cos(a), 30 + 24 * std::sin(a)), 2.5, 2.5);
  }
  return img;
}

bool WriteHideAndSeekPictures(const QString& pictureFolder) {
  const QDir dir(pictureFolder);
  // Creates missing parent folders as well, and succeeds when the folder is already there.
  if (!dir.mkpath("ゲームの選手画像")) return false;
  // If the sheet cannot be saved, the bird is not tried. Existing files of these names are
  // overwritten.
  return HideAndSeekSeekerSheet().save(dir.filePath("ゲームの選手画像/サンプル選手画像03.bmp"), "BMP") &&
         HideAndSeekBirdPicture().save(dir.filePath("かくれんぼ_鳥.bmp"), "BMP");
}

QImage LoadSeekerSheet(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
  // The case of the suffix does not matter: "A.JPG" asks for JPG, any other suffix for BMP.
  const bool jpeg = QFileInfo(path).suffix().toLower() == "jpg";
  QImageReader reader(path, jpeg ? "JPG" : "BMP");
  QImage image = reader.read();
  if (image.isNull() || SheetPlayers(image) < 1) return {};
  // Gives callers one pixel layout whatever the colour depth of the file.
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage LoadBirdPicture(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
  QImageReader reader(path, "BMP");
  const QImage image = reader.read();
  if (image.isNull()) return {};
  // Fast scaling copies pixels without mixing them. Smooth scaling would blend white into the
  // edges, and those off-white pixels would stay visible.
  return WhiteTransparent(image.scaled(140, 90, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

}  // namespace pm::games
