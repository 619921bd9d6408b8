/*
 * Paints small button pictures with QPainter on a transparent 24 x 24 pixmap and hands each back
 * as a QIcon. MaterialGlyph sets up the painter, then one switch case per kind draws straight in
 * pixel coordinates. The three edit kinds share the two helpers: Paper lays down the sheet in a
 * tint that tells the kinds apart, and Pencil goes over it. Shapes drawn later cover earlier ones,
 * so the order of the draw calls is part of each picture.
 */
#include "materials/MaterialGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pm {

namespace {

// The outline cuts the top right corner from (15, 2) to (20, 7); the two short lines meeting at
// (15, 7) turn that cut into a folded corner.
void Paper(QPainter& p, const QColor& fill) {
  QPainterPath sheet;
  sheet.moveTo(5, 2);
  sheet.lineTo(15, 2);
  sheet.lineTo(20, 7);
  sheet.lineTo(20, 22);
  sheet.lineTo(5, 22);
  sheet.closeSubpath();
  p.setPen(QPen(QColor(70, 70, 90), 1.2));
  p.setBrush(fill);
  p.drawPath(sheet);
  p.drawLine(QPointF(15, 2), QPointF(15, 7));
  p.drawLine(QPointF(15, 7), QPointF(20, 7));
  p.setPen(QPen(QColor(120, 140, 190), 1));
  // Gives three ruled lines, at y = 11, 14 and 17; the next step, 20, is past the limit.
  for (int y = 11; y <= 19; y += 3) p.drawLine(8, y, 17, y);
}

// Drawn upright around its own origin, then turned 45 degrees counterclockwise about (15, 17). The
// tip at (0, 5) lands near (18.5, 20.5) and the pink end near (5.5, 7.5). The save and restore
// pair keeps the turned axes from reaching later drawing.
void Pencil(QPainter& p) {
  p.save();
  p.translate(15, 17);
  p.rotate(-45);
  p.setPen(QPen(QColor(60, 40, 20), 1));
  p.setBrush(QColor(250, 200, 40));
  p.drawRect(QRectF(-2.5, -11, 5, 11));
  p.setBrush(QColor(240, 120, 140));
  p.drawRect(QRectF(-2.5, -13.5, 5, 2.5));
  QPainterPath tip;
  tip.moveTo(-2.5, 0);
  tip.lineTo(2.5, 0);
  tip.lineTo(0, 5);
  tip.closeSubpath();
  p.setBrush(QColor(240, 215, 170));
  p.drawPath(tip);
  p.restore();
}

}  // namespace

QIcon MaterialGlyph(MaterialGlyphKind kind) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (kind) {
    case MaterialGlyphKind::ShowFile: {
      Paper(p, QColor(255, 255, 250));
      p.setPen(QPen(QColor(30, 90, 180), 2));
      // The alpha of 200 lets the ruled lines show through the lens.
      p.setBrush(QColor(210, 235, 255, 200));
      p.drawEllipse(QPointF(14, 14), 4.5, 4.5);
      p.drawLine(QPointF(17.5, 17.5), QPointF(22, 22));
      break;
    }
    case MaterialGlyphKind::Folder: {
      p.setPen(QPen(QColor(150, 110, 20), 1.2));
      p.setBrush(QColor(250, 215, 100));
      QPainterPath back;
      back.moveTo(2, 6);
      back.lineTo(9, 6);
      back.lineTo(11, 8);
      back.lineTo(22, 8);
      back.lineTo(22, 20);
      back.lineTo(2, 20);
      back.closeSubpath();
      p.drawPath(back);
      p.setBrush(QColor(255, 232, 140));
      QPainterPath front;
      front.moveTo(2, 20);
      front.lineTo(5, 11);
      front.lineTo(23, 11);
      front.lineTo(21, 20);
      front.closeSubpath();
      p.drawPath(front);
      break;
    }
    case MaterialGlyphKind::Web: {
      p.setPen(QPen(QColor(20, 100, 60), 1.3));
      p.setBrush(QColor(170, 225, 255));
      p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
      p.setBrush(QColor(90, 190, 90));
      p.drawEllipse(QPointF(9, 9), 4, 3);
      p.drawEllipse(QPointF(15, 15), 4, 3.5);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(20, 80, 140, 140), 1));
      p.drawEllipse(QPointF(12, 12), 4, 9.5);
      p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
      break;
    }
    case MaterialGlyphKind::Undo: {
      p.setPen(QPen(QColor(30, 110, 200), 2.6, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, and a negative span runs clockwise: from
      // the top, 240 degrees round to the lower left. The arrow head sits at the starting end.
      p.drawArc(QRectF(5, 6, 15, 13), 90 * 16, -240 * 16);
      p.setBrush(QColor(30, 110, 200));
      p.setPen(Qt::NoPen);
      QPainterPath head;
      head.moveTo(2, 7);
      head.lineTo(10, 2);
      head.lineTo(10, 12);
      head.closeSubpath();
      p.drawPath(head);
      break;
    }
    case MaterialGlyphKind::Close: {
      p.setPen(QPen(QColor(30, 140, 60), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      // The picture for Close is a green tick, not a cross.
      p.drawPolyline(QPolygonF({QPointF(4, 12), QPointF(10, 18), QPointF(20, 5)}));
      break;
    }
    case MaterialGlyphKind::EditTest:
    case MaterialGlyphKind::EditDraftTest:
    case MaterialGlyphKind::EditScratchPage: {
      const QColor fills[] = {QColor(255, 255, 245), QColor(255, 235, 200), QColor(225, 245, 225)};
      // The index is the distance from EditTest, 0 to 2, so the three edit kinds must stay
      // consecutive in the enum and in the order of the tints.
      Paper(p, fills[static_cast<int>(kind) - static_cast<int>(MaterialGlyphKind::EditTest)]);
      Pencil(p);
      break;
    }
  }
  return QIcon(pm);
}

}  // namespace pm
