#pragma once
// Text measures of the typesetter: the font of the canvas at a point size,
// TextWidth and TextHeight as the layout takes them.
//
// Sizes are font points at 96 pixels per inch, as on the screen the program
// was made for: a point size p is a pixel height of round(p * 96 / 72). The
// pixel size is set on the font directly, so a measure does not depend on
// the resolution of the device the text is later painted on. Metrics are
// cached per family and size, and so is the width of each text measured
// (a passage measures the same few characters thousands of times); one
// canvas serves a whole layout.
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace pm {

// Pixel height of a font of `pointSize` points on a 96-dpi canvas.
int PointSizeToPixels(int pointSize);

class TypesetCanvas {
 public:
  explicit TypesetCanvas(QString family = QStringLiteral("ＭＳ ゴシック"), int pointSize = 24);
  // Not copied; a move takes the cache along and forgets the entry asked
  // for last (which points into it).
  TypesetCanvas(const TypesetCanvas&) = delete;
  TypesetCanvas& operator=(const TypesetCanvas&) = delete;
  TypesetCanvas(TypesetCanvas&& other) noexcept;
  TypesetCanvas& operator=(TypesetCanvas&& other) noexcept;

  void setFamily(const QString& family) { family_ = family; }
  const QString& family() const { return family_; }
  void setSize(int pointSize) { size_ = pointSize; }
  int size() const { return size_; }

  // The font the canvas draws with now.
  QFont font() const { return fontOf(family_, size_); }
  static QFont fontOf(const QString& family, int pointSize);

  int TextWidth(const std::string& utf8) const { return widthIn(family_, size_, utf8); }
  int TextHeight(const std::string& utf8) const;
  int ascent() const { return metrics(family_, size_).ascent(); }

  // Width of a text in another family at the current size.
  int widthIn(const QString& family, int pointSize, const std::string& utf8) const;
  const QFontMetrics& metrics(const QString& family, int pointSize) const;

 private:
  struct Font {
    std::unique_ptr<QFontMetrics> metrics;
    std::unordered_map<std::string, int> widths;  // by the text measured
  };
  Font& fontEntry(const QString& family, int pointSize) const;

  QString family_;
  int size_;
  mutable std::map<std::pair<QString, int>, Font> fonts_;
  // The entry asked for last (entries of a map stay where they are).
  mutable Font* lastFont_ = nullptr;
  mutable QString lastFamily_;
  mutable int lastSize_ = 0;
};

}  // namespace pm
