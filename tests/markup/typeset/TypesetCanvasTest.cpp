// Text measures of the typesetter's canvas, which keeps the widths it has
// measured: a kept width is the one of its own font and size, however the
// measures of different fonts follow each other.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <string>
#include <vector>

#include "markup/typeset/TypesetCanvas.h"

namespace pm {
namespace {

int FreshWidth(const QString& family, int size, const std::string& text) {
  return QFontMetrics(TypesetCanvas::fontOf(family, size)).horizontalAdvance(QString::fromStdString(text));
}

TEST(TypesetCanvas, KeptWidthsBelongToTheirFontAndSize) {
  const QString gothic = QStringLiteral("ＭＳ ゴシック");
  const QString proportional = QStringLiteral("ＭＳ Ｐゴシック");
  struct Measure {
    const QString* family;
    int size;
    std::string text;
  };
  // The same texts in turn at other sizes and in the other family, twice
  // over (the second time from what the canvas kept).
  const std::vector<Measure> measures = {
      {&gothic, 24, "あ"}, {&gothic, 12, "あ"},       {&proportional, 24, "あ"}, {&proportional, 24, "il"},
      {&gothic, 24, "il"}, {&gothic, 24, "12345"},    {&gothic, 48, "12345"},    {&proportional, 12, "12345"},
      {&gothic, 12, "il"}, {&proportional, 48, "あ"},
  };
  TypesetCanvas canvas;
  for (int round = 0; round < 2; ++round) {
    for (const Measure& m : measures) {
      SCOPED_TRACE(m.family->toStdString() + " " + std::to_string(m.size) + " " + m.text);
      EXPECT_EQ(canvas.widthIn(*m.family, m.size, m.text), FreshWidth(*m.family, m.size, m.text));
      canvas.setFamily(*m.family);
      canvas.setSize(m.size);
      EXPECT_EQ(canvas.TextWidth(m.text), FreshWidth(*m.family, m.size, m.text));
    }
  }
  // Markers: the reading markers take no room, the others a blank's.
  canvas.setFamily(gothic);
  canvas.setSize(24);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(canvas.TextWidth("\x06"), 0);
    EXPECT_EQ(canvas.TextWidth("\x07"), 0);
    EXPECT_EQ(canvas.TextWidth("\x01"), FreshWidth(gothic, 24, " "));
  }
  // Past the number of widths a font keeps, the widths are still right.
  for (int k = 0; k < 5000; ++k) {
    const std::string text = std::to_string(k);
    ASSERT_EQ(canvas.TextWidth(text), FreshWidth(gothic, 24, text)) << text;
  }
  EXPECT_EQ(canvas.TextWidth("あ"), FreshWidth(gothic, 24, "あ"));

  // A canvas moved on (a typesetter is moved with its owner) measures with
  // its own cache, not with the one it was moved from or had before.
  TypesetCanvas other(proportional, 48);
  EXPECT_EQ(other.TextWidth("il"), FreshWidth(proportional, 48, "il"));
  other = std::move(canvas);
  EXPECT_EQ(other.TextWidth("il"), FreshWidth(gothic, 24, "il"));
  TypesetCanvas moved(std::move(other));
  EXPECT_EQ(moved.TextWidth("12345"), FreshWidth(gothic, 24, "12345"));
  EXPECT_EQ(moved.widthIn(proportional, 12, "あ"), FreshWidth(proportional, 12, "あ"));
}

}  // namespace
}  // namespace pm
