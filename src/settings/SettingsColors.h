#pragma once
// Colour texts of the settings file: six hexadecimal digits RRGGBB.
//
// A text is valid when "$" followed by it is a 32-bit hexadecimal number
// other than FFFFFFFF; its low 24 bits are the colour. Any other text
// (empty, not hexadecimal, FFFFFFFF) stands for the key's default colour.
#include <QColor>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pm {

// The 0xRRGGBB value of a valid colour text, else nothing.
std::optional<std::uint32_t> ParseColorText(std::string_view text);

// The colour of a colour text, or the default colour when the text is not valid.
QColor SettingTextToColor(std::string_view text, const QColor& fallback);

// A colour text for the settings file: a valid text normalised to six
// upper-case digits, else the colour as RRGGBB.
std::string ColorToSettingText(std::string_view text, const QColor& colour);

// The colour with red, green and blue each replaced by 255 minus itself.
QColor InvertColor(const QColor& colour);

}  // namespace pm
