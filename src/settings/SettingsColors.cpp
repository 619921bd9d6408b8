/*
 * Turns hexadecimal colour texts into QColor values and back, and inverts colours. ParseColorText
 * decides validity for both directions, so reading and saving agree on which texts fall back to a
 * given colour.
 */
#include "settings/SettingsColors.h"

#include <cstdio>

namespace pm {

std::optional<std::uint32_t> ParseColorText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    v = v * 16 + static_cast<std::uint64_t>(d);
    // Checked after each digit, so v stays within 32 bits and the next multiplication by 16 cannot
    // overflow. Leading zeros are harmless.
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  if (v == 0xFFFFFFFFull) return std::nullopt;
  // Drops the top byte: "1FF8000" gives 0xFF8000.
  return static_cast<std::uint32_t>(v & 0xFFFFFF);
}

QColor SettingTextToColor(std::string_view text, const QColor& fallback) {
  auto rgb = ParseColorText(text);
  if (!rgb) return fallback;
  return QColor(static_cast<int>((*rgb >> 16) & 0xFF), static_cast<int>((*rgb >> 8) & 0xFF),
                static_cast<int>(*rgb & 0xFF));
}

std::string ColorToSettingText(std::string_view text, const QColor& colour) {
  std::uint32_t rgb;
  // A valid text wins over the colour argument, so "ff" is saved as "0000FF" whatever colour
  // holds.
  if (auto parsed = ParseColorText(text)) {
    rgb = *parsed;
  } else {
    rgb = (static_cast<std::uint32_t>(colour.red()) << 16) |
          (static_cast<std::uint32_t>(colour.green()) << 8) | static_cast<std::uint32_t>(colour.blue());
  }
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(rgb));
  return buf;
}

QColor InvertColor(const QColor& colour) {
  return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

}  // namespace pm
