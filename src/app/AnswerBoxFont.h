#pragma once
// The answer box's font at a pixel size that keeps one line whole in the box.
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace pm {

// The box holds one line: a size whose line is taller than the box would cut
// the lower half of the typed answer, so the size stops where the line still
// fits.
inline void SetAnswerBoxFont(QPlainTextEdit& box, int pixelSize) {
  QFont font = box.font();
  font.setPixelSize(pixelSize);
  const int room = box.contentsRect().height() - 2 * static_cast<int>(box.document()->documentMargin());
  while (font.pixelSize() > 8 && QFontMetrics(font).lineSpacing() + 1 > room)
    font.setPixelSize(font.pixelSize() - 1);
  box.setFont(font);
}

}  // namespace pm
