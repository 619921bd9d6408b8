/*
 * Paints titles and outlined text straight onto the caller's QImage and counts the visible
 * characters of marked-up UTF-8 text. The drawing functions take y as the top of the text and add
 * the font's ascent, because QPainter::drawText places text by its baseline. Nothing is kept
 * between calls.
 */
#include "testrun/RunPictures.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <cmath>

#include "foundation/text/Utf8.h"
#include "markup/calc/StripFunctionMarks.h"

namespace pm {

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

int DrawFramedTitle(QImage& picture, const std::string& fontName, int size, const std::string& text,
                    std::uint32_t background, std::uint32_t box, std::uint32_t textColour, int top) {
  QPainter painter(&picture);
  QFont font(QString::fromStdString(fontName));
  // Qt needs a point size above 0, so other values fall back to 12.
  font.setPointSize(size > 0 ? size : 12);
  painter.setFont(font);
  // The fill covers the whole picture, so anything that has to stay visible must be drawn after
  // this call.
  painter.fillRect(picture.rect(), QColor::fromRgb(background));
  const QString caption = QString::fromStdString(text);
  const QFontMetrics metrics(font);
  const int w = metrics.horizontalAdvance(caption);
  const int h = metrics.height();
  const int x = (picture.width() - w) / 2;
  // At size 20 the box reaches 18 pixels out at the sides and 10 above and below, with a pen 4
  // wide.
  const int padX = RoundHalfEven(size * 0.9);
  const int padY = RoundHalfEven(size * 0.5);
  QPen pen(QColor(0x00, 0x80, 0x00));
  pen.setWidth(std::max(1, RoundHalfEven(size * 0.2)));
  painter.setPen(pen);
  painter.setBrush(QColor::fromRgb(box));
  // A QRect built from two points includes both corners, hence the - 1 at the right and bottom.
  painter.drawRect(QRect(QPoint(x - padX, top - padY), QPoint(x + w + padX - 1, top + h + padY - 1)));
  painter.setPen(QColor::fromRgb(textColour));
  painter.drawText(x, top + metrics.ascent(), caption);
  return top + h + padY;
}

void DrawOutlinedText(QImage& picture, const QFont& font, int x, int y, const std::string& text,
                      const QColor& outline, const QColor& textColour) {
  // These are the points at most two steps from the centre, counted along the axes, without the
  // centre itself. The text colour has to come last, or the outline would cover it.
  static const int kOffsets[12][2] = {{-2, 0}, {-1, 0}, {-1, -1}, {-1, 1}, {0, -1}, {0, -2},
                                      {0, 1},  {0, 2},  {1, 0},   {1, -1}, {1, 1},  {2, 0}};
  QPainter painter(&picture);
  painter.setFont(font);
  const QString caption = QString::fromStdString(text);
  const int baseline = y + QFontMetrics(font).ascent();
  painter.setPen(outline);
  for (const auto& o : kOffsets) painter.drawText(x + o[0], baseline + o[1], caption);
  painter.setPen(textColour);
  painter.drawText(x, baseline, caption);
}

int PlainTextLength(std::string_view text) {
  std::string flat;
  flat.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') flat.push_back(c);
  std::string plain = StripFunctionMarks(flat, false);
  int length = 0;
  for (std::size_t i = 0; i < plain.size();) {
    const unsigned char c = static_cast<unsigned char>(plain[i]);
    // The lead byte gives the length of the UTF-8 sequence, so a character counts once however
    // many bytes it has: a stripped text "a[あ]" comes to 2.
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (plain[i] != '[' && plain[i] != ']') ++length;
    i += n;
  }
  return length;
}

}  // namespace pm
