/*
 * Swaps the label's WindowText palette colour as the mouse enters and leaves, with LeaveColor
 * captured by the constructor and again by each call of Loaded.
 */
#include "foundation/controls/ColumnLabel.h"

namespace pm {

ColumnLabel::ColumnLabel(QWidget* parent) : QLabel(parent) { Loaded(); }

void ColumnLabel::Loaded() { LeaveColor = FontColor(); }

QColor ColumnLabel::FontColor() const { return palette().color(QPalette::WindowText); }

void ColumnLabel::SetFontColor(const QColor& colour) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, colour);
  setPalette(p);
  update();
}

void ColumnLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  // Skips the palette write and the repaint when the colour already matches.
  if (EnterColor != FontColor()) SetFontColor(EnterColor);
}

void ColumnLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  if (LeaveColor != FontColor()) SetFontColor(LeaveColor);
}

}  // namespace pm
