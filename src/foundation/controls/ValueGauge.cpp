/*
 * Draws a horizontal gauge of unit cells into an image and shows that image as the widget's face.
 * The setters store a position, range or mark and ask for a repaint, upon which Render lays
 * background, range, position bar, scale lines and mark over one another. Render also remembers
 * the last bar that lay inside the range, so its picture can depend on earlier calls.
 */
#include "foundation/controls/ValueGauge.h"

#include <QPainter>
#include <algorithm>

namespace pm {
namespace {
// A rectangle as the classic toolkit draws it: the outline with the pen on
// x1..x2-1 and y1..y2-1, the inside with the brush.
void DrawBox(QPainter& p, int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  // A box one pixel thick has no inside left, so it is drawn as a plain line.
  if (x2 - x1 == 1 || y2 - y1 == 1) {
    p.drawLine(x1, y1, x2 - 1, y2 - 1);
    return;
  }
  p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}
}  // namespace

ValueGauge::ValueGauge(QWidget* parent) : QWidget(parent) {
  ColorBack = palette().color(QPalette::Button);
  ColorRange = palette().color(QPalette::Dark);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(300, 30);
}

void ValueGauge::SetValuePos(int value) {
  // The inner max keeps the upper bound from falling below the lower one, where std::clamp is
  // undefined.
  value = std::clamp(value, ValueMin, std::max(ValueMin, ValueMax));
  if (value == valuePos_) return;
  valuePos_ = value;
  update();
}

void ValueGauge::SetValueRangeMin(int value) {
  if (value == rangeMin_) return;
  rangeMin_ = std::max(value, ValueMin);
  if (valuePos_ < ValueMin) valuePos_ = ValueMin;
  update();
}

void ValueGauge::SetValueRangeMax(int value) {
  if (value == rangeMax_) return;
  rangeMax_ = std::min(value, ValueMax);
  if (valuePos_ > ValueMax) valuePos_ = ValueMax;
  update();
}

void ValueGauge::SetShowParam(bool show) {
  showParam_ = show;
  update();
}
void ValueGauge::SetShowScale(bool show) {
  showScale_ = show;
  update();
}

int ValueGauge::ValueAtX(int x) const {
  if (width() <= 0) return 0;
  return static_cast<int>(static_cast<double>(x) / width() * ValueMax);
}

void ValueGauge::ShowMarkAt(int value) {
  mark_ = value + 1;
  update();
}
void ValueGauge::HideMark() {
  mark_ = -1;
  update();
}

QImage ValueGauge::Render() {
  const int w = std::max(1, width()), h = std::max(1, height());
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  const double e = ValueMin < ValueMax ? static_cast<double>(w) / (ValueMax - ValueMin) : 0.0;
  auto at = [e](double v) { return static_cast<int>(v * e); };
  const int b = at(rangeMin_);
  const int c = std::min(at(rangeMax_), w - 1);
  int a = std::min(at(valuePos_), w);
  // With 300 pixels for 0 to 10 and position 5, a is 150: Progress fills from the range's left
  // edge up to pixel 149, the other kind only 120 to 149.
  int start = DisplayKind == GaugeDisplayKind::Progress ? b : at(valuePos_ - 1);
  start = std::max(start, 0);

  p.setPen(QPen(ColorBorder, 1));
  p.setBrush(QBrush(ColorBack, StyleBack));
  DrawBox(p, 0, 0, w, h);

  if (showParam_) {
    p.setBrush(QBrush(ColorRange, StyleRange));
    DrawBox(p, b, 0, c + 1, h);
    // The range excludes its minimum and includes its maximum: with 3 to 6, position 3 is outside,
    // 4 and 6 are inside.
    const bool outside = valuePos_ <= rangeMin_ || valuePos_ > rangeMax_;
    if (outside) {
      if (ValuePosKeep >= 0) {
        p.setBrush(QBrush(ColorFore, StyleFore));
        DrawBox(p, keptLeft_, 0, keptRight_ + 1, h);
      }
      p.setBrush(QBrush(ColorForeOut, StyleFore));
    } else {
      p.setBrush(QBrush(ColorFore, StyleFore));
      keptLeft_ = start;
      keptRight_ = a;
    }
    DrawBox(p, start, 0, a, h);
  }
  if (showScale_) {
    for (int k = 1; k <= ValueMax - ValueMin - 1; ++k) p.drawLine(at(k), 0, at(k), h - 1);
  }
  if (mark_ > 0) {
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::red);
    // mark_ is the marked cell plus one, so cell 3 at 30 pixels a unit fills 91 to 119, between
    // the scale lines at 90 and 120.
    DrawBox(p, at(mark_ - 1) + 1, 1, std::min(at(mark_), w - 1), h - 1);
  }
  p.end();
  return image;
}

void ValueGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Render());
}

}  // namespace pm
