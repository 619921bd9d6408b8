/*
 * Paints the button icons and magnifier cursors with QPainter instead of loading picture files.
 * Each picture starts as a transparent image from Canvas, is painted with fixed coordinates in
 * that image's pixels, and is converted to a pixmap once its painter has ended. The magnifier is
 * shared by icons and cursors, so a change to it shows in both. QPixmap needs a running GUI
 * application, so neither public function can be used before one exists.
 */
#include "editor/viewers/ViewerGlyphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pm {

namespace {

// The fill is needed because a new QImage holds uninitialised pixels.
QImage Canvas(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// A magnifying glass with a plus or a minus.
void DrawMagnifier(QPainter& p, QRectF glass, bool plus, QColor rim) {
  // Set here as well because ZoomCursor passes a painter without this hint.
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c = glass.center();
  const double r = glass.width() / 2;
  // The handle, down to the right.
  p.setPen(QPen(QColor(0x80, 0x50, 0x20), r * 0.55, Qt::SolidLine, Qt::RoundCap));
  // Drawn before the lens, so the rim covers the handle's inner end. The start lies about 1.02 r
  // from the centre, since 0.72 r is taken on both axes.
  p.drawLine(c + QPointF(r * 0.72, r * 0.72), c + QPointF(r * 1.55, r * 1.55));
  // The lens with a light reflection.
  QRadialGradient lens(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
  lens.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
  lens.setColorAt(1, QColor(0xB8, 0xDC, 0xF8));
  p.setBrush(lens);
  p.setPen(QPen(rim, r * 0.28));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(QColor(0x20, 0x40, 0x90), r * 0.26, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c - QPointF(r * 0.5, 0), c + QPointF(r * 0.5, 0));
  if (plus) p.drawLine(c - QPointF(0, r * 0.5), c + QPointF(0, r * 0.5));
}

// Uses the painter's current pen and brush, so callers set both first.
void DrawTriangle(QPainter& p, QPointF a, QPointF b, QPointF c) {
  QPainterPath path;
  path.moveTo(a);
  path.lineTo(b);
  path.lineTo(c);
  path.closeSubpath();
  p.drawPath(path);
}

}  // namespace

QIcon ViewerGlyphIcon(ViewerGlyph glyph) {
  QImage image = Canvas(20, 20);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x20, 0x30, 0x60);
  const QColor green(0x20, 0x90, 0x40);
  switch (glyph) {
    case ViewerGlyph::ZoomIn:
    case ViewerGlyph::ZoomOut:
      DrawMagnifier(p, QRectF(1.5, 1.5, 12, 12), glyph == ViewerGlyph::ZoomIn, QColor(0x30, 0x60, 0xB0));
      break;
    case ViewerGlyph::Reset: {
      // A picture frame with a small mountain and sun.
      p.setPen(QPen(ink, 1.2));
      p.setBrush(QColor(0xE8, 0xF4, 0xFF));
      p.drawRect(QRectF(2.5, 4.5, 15, 11));
      // Without a pen the hill and the sun get no outline; the frame above keeps its own.
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x40, 0xA0, 0x50));
      DrawTriangle(p, {3, 15}, {9, 8}, {15, 15});
      p.setBrush(QColor(0xF0, 0xA0, 0x20));
      p.drawEllipse(QPointF(14, 8), 1.8, 1.8);
      break;
    }
    case ViewerGlyph::PageUp:
    case ViewerGlyph::PageDown: {
      // A sheet with an arrow to the previous or next page.
      p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 1.5, 11, 15));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x20, 0x70, 0xD0));
      if (glyph == ViewerGlyph::PageUp)
        DrawTriangle(p, {10, 4}, {5, 11}, {15, 11});
      else
        DrawTriangle(p, {10, 15}, {5, 8}, {15, 8});
      break;
    }
    case ViewerGlyph::Play:
      p.setPen(Qt::NoPen);
      p.setBrush(green);
      DrawTriangle(p, {5, 3}, {5, 17}, {17, 10});
      break;
    case ViewerGlyph::Pause:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xD0, 0x80, 0x10));
      p.drawRect(QRectF(5, 4, 4, 12));
      p.drawRect(QRectF(11, 4, 4, 12));
      break;
    case ViewerGlyph::Stop:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xC0, 0x30, 0x30));
      p.drawRect(QRectF(5, 5, 10, 10));
      break;
    case ViewerGlyph::Back:
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawRect(QRectF(3, 4, 2, 12));
      DrawTriangle(p, {5, 10}, {11, 4}, {11, 16});
      DrawTriangle(p, {11, 10}, {17, 4}, {17, 16});
      break;
    case ViewerGlyph::Step:
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      DrawTriangle(p, {3, 4}, {3, 16}, {9, 10});
      DrawTriangle(p, {9, 4}, {9, 16}, {15, 10});
      p.drawRect(QRectF(15, 4, 2, 12));
      break;
  }
  // The painter must let go of the image before the image is converted.
  p.end();
  return QIcon(QPixmap::fromImage(image));
}

QCursor ZoomCursor(bool zoomIn) {
  QImage image = Canvas(32, 32);
  QPainter p(&image);
  DrawMagnifier(p, QRectF(3, 3, 16, 16), zoomIn, QColor(0x10, 0x10, 0x10));
  p.end();
  // The glass spans 3 to 19 on both axes, so its centre is 3 + 16 / 2 = 11. Moving or resizing the
  // glass means changing the hot spot too.
  return QCursor(QPixmap::fromImage(image), 11, 11);
}

}  // namespace pm
