/*
 * Switches a label's text colour as the mouse enters and leaves, by way of the palette.
 */
#include "foundation/controls/TColLabel.h"

namespace pm {

TColLabel::TColLabel(QWidget* parent) : QLabel(parent) { Loaded(); }

// Takes the colour current at construction. SetFontColor does not update LeaveColor, so a new
// resting colour has to be stored there too.
void TColLabel::Loaded() { LeaveColor = FontColor(); }

QColor TColLabel::FontColor() const { return palette().color(QPalette::WindowText); }

void TColLabel::SetFontColor(const QColor& colour) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, colour);
  setPalette(p);
  update();
}

void TColLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  if (EnterColor != FontColor()) SetFontColor(EnterColor);
}

void TColLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  if (LeaveColor != FontColor()) SetFontColor(LeaveColor);
}

}  // namespace pm
