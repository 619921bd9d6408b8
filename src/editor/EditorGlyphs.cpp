/*
 * Draws the tool button pictures with QPainter on transparent pixmaps and hands them out as icons.
 * ToolGlyph looks a button name up in its table of marks and renders a hit through MarkTile; other
 * names go to Draw, which puts a picture together from shape helpers such as Paper, Disk and
 * Badge. The helpers paint into the caller's painter and leave their pen and brush set on it, so a
 * caller must choose its own before drawing more. Shapes painted later cover earlier ones. Nothing
 * is cached: a call paints a new pixmap.
 */
#include "editor/EditorGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pm {

namespace {

// Side of the square canvas in pixels. Draw places its shapes with literal coordinates fitted to
// 28, so a change here moves the tile and text rectangles but does not scale those pictures.
constexpr int kSize = 28;

// The fill is needed because a new QPixmap starts with undefined contents.
QPixmap Canvas() {
  QPixmap pm(kSize, kSize);
  pm.fill(Qt::transparent);
  return pm;
}

// A sheet of paper with a folded corner.
void Paper(QPainter& p, const QRectF& r, const QColor& fill) {
  QPainterPath path;
  // The same length is cut off along the top and down the side, so the fold runs at 45 degrees. A
  // sheet 16 wide gives 5.12.
  const qreal fold = r.width() * 0.32;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(QPen(QColor(70, 80, 100), 1.2));
  p.setBrush(fill);
  p.drawPath(path);
  // This path stays open: filling closes it by itself, and its missing side is the diagonal
  // already outlined by the sheet.
  QPainterPath corner;
  corner.moveTo(r.right() - fold, r.top());
  corner.lineTo(r.right() - fold, r.top() + fold);
  corner.lineTo(r.right(), r.top() + fold);
  p.setBrush(fill.darker(115));
  p.drawPath(corner);
  p.setPen(QPen(QColor(150, 160, 180), 1));
  // Writing starts below the fold and stops short of the lower edge. For the sheet of "tbtNew"
  // (top 3, bottom 24) the lines fall at 11.12, 14.62, 18.12 and 21.62, and 25.12 ends the loop.
  for (qreal y = r.top() + fold + 3; y < r.bottom() - 2; y += 3.5)
    p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// The outline begins 3 below the top of r, so the picture is lower than the rectangle passed in.
// The tab steps down to 6, and the lighter front panel starts at 9 and shares the bottom edge.
void Folder(QPainter& p, const QRectF& r, const QColor& fill) {
  QPainterPath path;
  path.moveTo(r.left(), r.top() + 3);
  path.lineTo(r.left() + r.width() * 0.4, r.top() + 3);
  path.lineTo(r.left() + r.width() * 0.5, r.top() + 6);
  path.lineTo(r.right(), r.top() + 6);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(QPen(fill.darker(160), 1.2));
  p.setBrush(fill);
  p.drawPath(path);
  p.setBrush(fill.lighter(120));
  p.drawRect(QRectF(r.left() + 2, r.top() + 9, r.width() - 2, r.height() - 9));
}

void Disk(QPainter& p, const QRectF& r, const QColor& fill) {
  p.setPen(QPen(fill.darker(170), 1.2));
  p.setBrush(fill);
  p.drawRoundedRect(r, 2, 2);
  p.setBrush(QColor(235, 240, 250));
  p.drawRect(QRectF(r.left() + 4, r.top() + 2, r.width() - 8, r.height() * 0.38));
  p.setBrush(QColor(60, 60, 70));
  p.drawRect(
      QRectF(r.left() + r.width() * 0.3, r.bottom() - r.height() * 0.35, r.width() * 0.4, r.height() * 0.32));
}

// The sign selects the white strokes over the disc; a string that matches no branch leaves the
// plain disc.
void Badge(QPainter& p, const QPointF& c, const QColor& colour, const QString& sign) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(c, 5.5, 5.5);
  p.setPen(QPen(Qt::white, 1.8));
  if (sign == QStringLiteral("+")) {
    p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
    p.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
  } else if (sign == QStringLiteral("r")) {
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. The arc runs 270 degrees counter-clockwise from 30,
    // leaving a quarter open at the lower right.
    p.drawArc(QRectF(c.x() - 3, c.y() - 3, 6, 6), 30 * 16, 270 * 16);
  } else if (sign == QStringLiteral("a")) {
    p.drawLine(c + QPointF(-3, 0), c + QPointF(2, 0));
    p.drawLine(c + QPointF(0, -2.5), c + QPointF(2.5, 0));
    p.drawLine(c + QPointF(0, 2.5), c + QPointF(2.5, 0));
  }
}

void Magnifier(QPainter& p, const QPointF& c, qreal r) {
  p.setPen(QPen(QColor(60, 70, 90), 2.2));
  // Partly transparent, so that a sheet painted before it shows through the lens.
  p.setBrush(QColor(200, 230, 255, 180));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(QColor(120, 80, 40), 3.2, Qt::SolidLine, Qt::RoundCap));
  // The handle starts at about 1.06 r from the centre, just outside the rim. With centre (15, 14)
  // and r 5.5 it ends at (25.45, 24.45), still on the canvas.
  p.drawLine(c + QPointF(r * 0.75, r * 0.75), c + QPointF(r * 1.9, r * 1.9));
}

void Arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour) {
  p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  // Direction of the arrow; the lower bound of 1.0 prevents a division by zero when both ends
  // coincide.
  const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
  const QPointF n(-d.y(), d.x());
  p.setBrush(colour);
  p.setPen(Qt::NoPen);
  QPolygonF head;
  // The tip lies 2 beyond the end point and the base 4 behind it. From (5, 14) to (20, 14) this
  // gives (22, 14), (16, 17.5) and (16, 10.5).
  head << to + d * 2 << to - d * 4 + n * 3.5 << to - d * 4 - n * 3.5;
  p.drawPolygon(head);
}

// A mark glyph: its text on a tinted tile.
QPixmap MarkTile(const QString& text, const QColor& ink, const QColor& tile, int pointSize = 0,
                 bool underline = false) {
  QPixmap pm = Canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(tile.darker(130), 1));
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(1.5, 3.5, kSize - 3, kSize - 7), 4, 4);
  QFont f(QStringLiteral("IPAGothic"));
  f.setBold(true);
  // A nonzero pointSize wins; otherwise shorter text gets a larger font. "CAL" has three
  // characters, so 8, which becomes 11 pixels below.
  int size = pointSize ? pointSize
                       : (text.size() <= 1   ? 13
                          : text.size() == 2 ? 10
                          : text.size() == 3 ? 8
                                             : 7);
  f.setPixelSize(size + 3);
  p.setFont(f);
  // Shrinks the font until the text fits 24 pixels. The floor of 7 ends the loop even for text
  // that never fits.
  while (QFontMetrics(f).horizontalAdvance(text) > kSize - 4 && f.pixelSize() > 7) {
    f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
  }
  // The painter holds its own copy of the font, so the underline takes effect through the setFont
  // that follows.
  f.setUnderline(underline);
  p.setFont(f);
  p.setPen(ink);
  p.drawText(QRectF(0, 3, kSize, kSize - 6), Qt::AlignCenter, text);
  return pm;
}

QPixmap Draw(const QString& name) {
  QPixmap pm = Canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor paper(255, 255, 250);
  const QColor folder(240, 200, 90);
  if (name == QStringLiteral("tbtNew")) {
    Paper(p, QRectF(5, 3, 16, 21), paper);
    Badge(p, QPointF(20, 20), QColor(40, 160, 60), QStringLiteral("+"));
  } else if (name == QStringLiteral("tbtOpen")) {
    Folder(p, QRectF(3, 6, 22, 17), folder);
  } else if (name == QStringLiteral("tbtReOpen") || name == QStringLiteral("tbtReRefer")) {
    Folder(p, QRectF(3, 6, 19, 15), name == QStringLiteral("tbtReOpen") ? folder : QColor(150, 210, 150));
    Badge(p, QPointF(20, 20), QColor(60, 110, 200), QStringLiteral("r"));
  } else if (name == QStringLiteral("tbtSave")) {
    Disk(p, QRectF(4, 4, 20, 20), QColor(60, 110, 200));
  } else if (name == QStringLiteral("tbtSaveAs")) {
    Disk(p, QRectF(3, 3, 17, 17), QColor(60, 110, 200));
    p.setPen(QPen(QColor(200, 120, 30), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 25), QPointF(25, 15));
  } else if (name == QStringLiteral("tbtINI")) {
    p.setPen(QPen(QColor(90, 90, 100), 1.4));
    p.setBrush(QColor(170, 175, 190));
    // Eight 5 by 5 teeth, 45 degrees apart with centres 9 from the middle, join a disc of radius
    // 8. The first tooth starts at (20.5, 11.5). simplified() merges them so that the outline has
    // no crossing edges.
    QPainterPath gear;
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4;
      gear.addRect(QRectF(14 + 9 * std::cos(a) - 2.5, 14 + 9 * std::sin(a) - 2.5, 5, 5));
    }
    gear.addEllipse(QPointF(14, 14), 8, 8);
    p.drawPath(gear.simplified());
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(14, 14), 3, 3);
  } else if (name == QStringLiteral("tbtFolderSeiri")) {
    Folder(p, QRectF(2, 8, 16, 13), folder);
    Folder(p, QRectF(10, 12, 16, 13), QColor(120, 190, 240));
  } else if (name == QStringLiteral("tbtTools")) {
    p.setPen(QPen(QColor(90, 90, 100), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 21), QPointF(17, 11));
    p.setPen(QPen(QColor(90, 90, 100), 1.4));
    p.setBrush(QColor(170, 175, 190));
    p.drawEllipse(QPointF(19, 9), 5, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(21, 7), 2, 2);
  } else if (name == QStringLiteral("tbtRefer")) {
    Paper(p, QRectF(4, 3, 15, 20), QColor(230, 250, 230));
    Paper(p, QRectF(9, 7, 15, 18), paper);
  } else if (name == QStringLiteral("tbtReferSave")) {
    Paper(p, QRectF(3, 2, 14, 18), QColor(230, 250, 230));
    Disk(p, QRectF(12, 12, 13, 13), QColor(60, 150, 90));
  } else if (name == QStringLiteral("tbtFind")) {
    Paper(p, QRectF(3, 2, 15, 20), paper);
    Magnifier(p, QPointF(15, 14), 5.5);
  } else if (name == QStringLiteral("tbtFindPrev")) {
    Magnifier(p, QPointF(11, 15), 5.5);
    Arrow(p, QPointF(23, 16), QPointF(23, 5), QColor(40, 140, 60));
  } else if (name == QStringLiteral("tbtFindNext")) {
    Magnifier(p, QPointF(11, 10), 5.5);
    Arrow(p, QPointF(23, 8), QPointF(23, 22), QColor(40, 140, 60));
  } else if (name == QStringLiteral("tbtJumpNum")) {
    Arrow(p, QPointF(5, 14), QPointF(20, 14), QColor(200, 80, 40));
    p.setPen(QPen(QColor(60, 60, 70), 1.4));
    p.drawLine(QPointF(24, 6), QPointF(24, 22));
  } else if (name == QStringLiteral("tbtReplace")) {
    // MarkTile makes its own canvas, so the one prepared above is dropped.
    return MarkTile(QStringLiteral("A→B"), QColor(30, 60, 140), QColor(225, 235, 255));
  } else if (name == QStringLiteral("tbtPara")) {
    Paper(p, QRectF(4, 3, 17, 22), paper);
    p.setPen(QPen(QColor(200, 60, 60), 2));
    for (int i = 0; i < 3; ++i) p.drawPoint(QPointF(8, 11 + i * 4));
    p.setPen(QPen(QColor(60, 60, 70), 1.4));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(11, 11 + i * 4), QPointF(18, 11 + i * 4));
  } else if (name == QStringLiteral("tbtCheck")) {
    QFont f(QStringLiteral("IPAGothic"));
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QColor(220, 0, 0));
    p.drawText(QRectF(0, 2, kSize, 12), Qt::AlignCenter, QStringLiteral("{ }"));
    p.setPen(QColor(0, 0, 230));
    p.drawText(QRectF(0, 14, kSize, 12), Qt::AlignCenter, QStringLiteral("[ ]"));
  } else {
    p.end();
    // The null pixmap tells ToolGlyph that this name has no picture.
    return {};
  }
  return pm;
}

}  // namespace

QIcon ToolGlyph(const QString& name) {
  // The mark buttons: their mark as a coloured tile.
  struct Tile {
    const char* name;
    const char* text;
    // Written as 0xRRGGBB without alpha; QColor::fromRgb ignores the alpha byte and gives an
    // opaque colour.
    QRgb ink;
    QRgb tile;
  };
  static const Tile kTiles[] = {
      {"tbtCAL", "CAL", 0xc00000, 0xffe8e0},     {"tbtRND", "RND", 0xc00000, 0xffe8e0},
      {"tbtPIC", "PIC", 0xc00000, 0xfff3d0},     {"tbtSND", "SND", 0xc00000, 0xfff3d0},
      {"tbtFuri", "ふり", 0x8000a0, 0xf4e6ff},   {"tbtUetuki", "x²", 0x204080, 0xe6f0ff},
      {"tbtSitatuki", "x₂", 0x204080, 0xe6f0ff}, {"tbtRET", "RET", 0xc00000, 0xffe8e0},
      {"tbtKaitou", "[ ]", 0x0000e0, 0xe4ecff},  {"tbtBekkai", "；", 0x0000e0, 0xe4ecff},
      {"tbtHittou", "必", 0xc00000, 0xffe8e0},   {"tbtJunfudou", "順", 0xc00000, 0xffe8e0},
      {"tbtJisuu", "ヒ", 0xc00000, 0xffe8e0},    {"tbtNarabe", "並", 0xc00000, 0xffe8e0},
      {"tbtTyping", "タ", 0xc00000, 0xffe8e0},
  };
  for (const Tile& t : kTiles)
    if (name == QString::fromUtf8(t.name))
      return QIcon(MarkTile(QString::fromUtf8(t.text), QColor::fromRgb(t.ink), QColor::fromRgb(t.tile)));
  const QPixmap pm = Draw(name);
  return pm.isNull() ? QIcon() : QIcon(pm);
}

// Uses the colours of the "tbtFuri" row above, so change both together. Size 0 lets MarkTile
// choose by length: two characters start at 13 pixels.
QIcon FuriganaGlyph(const QString& caption, bool underline) {
  return QIcon(MarkTile(caption, QColor::fromRgb(0x8000a0), QColor::fromRgb(0xf4e6ff), 0, underline));
}

QIcon DropGlyph() {
  // Narrow, but as tall as the other pictures, with the triangle near the middle of the height.
  QPixmap pm(10, kSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(50, 50, 60));
  QPolygonF tri;
  tri << QPointF(1.5, 12) << QPointF(8.5, 12) << QPointF(5, 17);
  p.drawPolygon(tri);
  return QIcon(pm);
}

}  // namespace pm
