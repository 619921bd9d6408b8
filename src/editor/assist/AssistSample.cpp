#include "editor/assist/AssistSample.h"

#include <QFontMetrics>
#include <QPainter>

namespace pm {

QImage DrawAssistSample(QSize size, const std::vector<SamplePiece>& pieces, const QString& defaultValue,
                        const AssistSampleLook& look, AssistSampleLayout* layout) {
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(look.background);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont font(look.fontName);
  font.setPointSize(16);
  p.setFont(font);
  p.setPen(look.textColour);
  const QFontMetrics fm(font, &image);
  // The top of the text line: the picture's height less the height of "A",
  // halved and rounded toward zero.
  const int y = (image.height() - fm.height()) / 2;
  const int baseline = y + fm.ascent();
  AssistSampleLayout out;
  out.baseline = baseline;
  int x = 8;
  for (const SamplePiece& piece : pieces) {
    const QString text = QString::fromStdString(piece.text);
    p.drawText(QPoint(x, baseline), text);
    const int width = fm.horizontalAdvance(text);
    if (piece.underlined) {
      // The underline alone is red; the argument's name keeps the text colour.
      const int thickness = std::max(2, fm.lineWidth() + 1);
      out.underline = QRect(x, baseline + fm.underlinePos(), width, thickness);
      p.fillRect(out.underline, QColor(255, 0, 0));
    }
    x += width;
  }
  if (!defaultValue.isEmpty()) {
    QFont small = font;
    small.setPointSize(12);
    p.setFont(small);
    out.defaultText = QStringLiteral("※省略時=") + defaultValue;
    out.defaultAt = QPoint(x + 30, baseline);
    p.drawText(out.defaultAt, out.defaultText);
  }
  p.end();
  if (layout) *layout = out;
  return image;
}

}  // namespace pm
