#pragma once
// Small drawing routines that the run shares with other windows: the framed
// title, the outlined text, and the plain length of a test text.
#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>

class QColor;

namespace pm {

// Draws the title centred in a framed box (pen green, width [S × 0.2]; the
// box reaches [S × 0.9] beyond the text at the sides and [S × 0.5] above and
// below) after filling the whole picture with the background. Colours are
// 0xRRGGBB; the font is `fontName` at `size` points. Returns the y below the
// frame.
int DrawFramedTitle(QImage& picture, const std::string& fontName, int size, const std::string& text,
                    std::uint32_t background, std::uint32_t box, std::uint32_t textColour, int top);

// Draws the text in the outline colour at the 12 offsets around (x, y), then
// once in the text colour at (x, y), in the font set on the picture's
// painter `font` (transparent background).
void DrawOutlinedText(QImage& picture, const QFont& font, int x, int y, const std::string& text,
                      const QColor& outline, const QColor& textColour);

// The length in characters of a test text after removing its line breaks,
// its function marks and every "[" and "]".
int PlainTextLength(std::string_view text);

// Rounds halves to the even neighbour, as the pictures' sizes are rounded.
int RoundHalfEven(double value);

}  // namespace pm
