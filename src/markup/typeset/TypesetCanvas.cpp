#include "markup/typeset/TypesetCanvas.h"

namespace pm {

int PointSizeToPixels(int pointSize) { return (pointSize * 96 + 36) / 72; }

TypesetCanvas::TypesetCanvas(QString family, int pointSize) : family_(std::move(family)), size_(pointSize) {}

QFont TypesetCanvas::fontOf(const QString& family, int pointSize) {
  QFont font(family);
  font.setPixelSize(std::max(1, PointSizeToPixels(pointSize)));
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

const QFontMetrics& TypesetCanvas::metrics(const QString& family, int pointSize) const {
  auto& slot = metrics_[{family, pointSize}];
  if (!slot) slot = std::make_unique<QFontMetrics>(fontOf(family, pointSize));
  return *slot;
}

int TypesetCanvas::widthIn(const QString& family, int pointSize, const std::string& utf8) const {
  if (utf8.empty()) return 0;
  QString text = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
  // Marker characters have no glyph; they are measured as a blank, so that
  // an answer frame keeps a little room around its text.
  // The reading markers take no room: a reading group reads as its word.
  if (text.size() == 1 && (text[0] == QChar(0x06) || text[0] == QChar(0x07))) return 0;
  for (QChar& c : text) {
    if (c.unicode() < 0x20) c = QLatin1Char(' ');
  }
  return metrics(family, pointSize).horizontalAdvance(text);
}

int TypesetCanvas::TextHeight(const std::string&) const {
  // The cell height of the font, whatever the text (as the platform's text
  // extent reports it).
  const QFontMetrics& m = metrics(family_, size_);
  return m.ascent() + m.descent();
}

}  // namespace pm
