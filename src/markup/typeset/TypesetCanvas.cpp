#include "markup/typeset/TypesetCanvas.h"

namespace pm {

int PointSizeToPixels(int pointSize) { return (pointSize * 96 + 36) / 72; }

TypesetCanvas::TypesetCanvas(QString family, int pointSize) : family_(std::move(family)), size_(pointSize) {}

TypesetCanvas::TypesetCanvas(TypesetCanvas&& other) noexcept
    : family_(std::move(other.family_)), size_(other.size_), fonts_(std::move(other.fonts_)) {
  other.lastFont_ = nullptr;
}

TypesetCanvas& TypesetCanvas::operator=(TypesetCanvas&& other) noexcept {
  if (this == &other) return *this;
  family_ = std::move(other.family_);
  size_ = other.size_;
  fonts_ = std::move(other.fonts_);
  lastFont_ = other.lastFont_ = nullptr;
  return *this;
}

QFont TypesetCanvas::fontOf(const QString& family, int pointSize) {
  QFont font(family);
  font.setPixelSize(std::max(1, PointSizeToPixels(pointSize)));
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

namespace {
// Texts whose widths a font keeps; beyond it the widths start again (a
// hostile text may hold thousands of different terms).
constexpr std::size_t kKeptWidths = 4096;
}  // namespace

TypesetCanvas::Font& TypesetCanvas::fontEntry(const QString& family, int pointSize) const {
  if (lastFont_ && lastSize_ == pointSize && lastFamily_ == family) return *lastFont_;
  Font& entry = fonts_[{family, pointSize}];
  if (!entry.metrics) entry.metrics = std::make_unique<QFontMetrics>(fontOf(family, pointSize));
  lastFont_ = &entry;
  lastFamily_ = family;
  lastSize_ = pointSize;
  return entry;
}

const QFontMetrics& TypesetCanvas::metrics(const QString& family, int pointSize) const {
  return *fontEntry(family, pointSize).metrics;
}

int TypesetCanvas::widthIn(const QString& family, int pointSize, const std::string& utf8) const {
  if (utf8.empty()) return 0;
  Font& font = fontEntry(family, pointSize);
  if (const auto kept = font.widths.find(utf8); kept != font.widths.end()) return kept->second;
  QString text = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
  int width = 0;
  // Marker characters have no glyph; they are measured as a blank, so that
  // an answer frame keeps a little room around its text.
  // The reading markers take no room: a reading group reads as its word.
  if (!(text.size() == 1 && (text[0] == QChar(0x06) || text[0] == QChar(0x07)))) {
    for (QChar& c : text) {
      if (c.unicode() < 0x20) c = QLatin1Char(' ');
    }
    width = font.metrics->horizontalAdvance(text);
  }
  if (font.widths.size() >= kKeptWidths) font.widths.clear();
  font.widths.emplace(utf8, width);
  return width;
}

int TypesetCanvas::TextHeight(const std::string&) const {
  // The cell height of the font, whatever the text (as the platform's text
  // extent reports it).
  const QFontMetrics& m = metrics(family_, size_);
  return m.ascent() + m.descent();
}

}  // namespace pm
