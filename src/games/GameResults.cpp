/*
 * Packs a game's mode, result and statistics into fixed-width codes and texts, and reads the
 * statistics back. DigitsField writes the eight-character fields that DigitsFieldValue later finds
 * by position alone, so both depend on that width.
 */
#include "games/GameResults.h"

#include <algorithm>
#include <cstdio>

#include "games/GameHubState.h"

namespace pm::games {

int GameModeBits(const GameHubState& hub) {
  // The mask keeps the option inside bits 8-10: option 3 in automatic play gives 0x800 + 0x300 =
  // 0xB00.
  return (hub.ManualPlay == 0 ? kResultNotManual : 0) + (hub.OptionIndex & 7) * 256;
}

std::string ResultCodeToHex(int code, int digits) {
  int width = std::clamp(digits, 1, 8);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%0*X%0*X%0*X", width, (code >> 13) & 1, width, (code >> 11) & 1, width,
                (code >> 8) & 7);
  return buf;
}

std::string ContestStartTag(int kind, int optionIndex, int manualPlay) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "GAME%02X_%X%c", kind & 0xFF, optionIndex & 0xF,
                manualPlay == 0 ? '1' : '0');
  return buf;
}

std::string DigitsField(long long value) {
  // Without the clamp a minus sign or a ninth digit would shift every later field.
  value = std::clamp(value, 0LL, 99999999LL);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.8lld", value);
  return buf;
}

std::string DigitsFields(std::initializer_list<long long> values) {
  std::string out;
  for (long long v : values) out += DigitsField(v);
  return out;
}

long long DigitsFieldValue(std::string_view digits, int n) {
  if (n < 1) return 0;
  // Field 2 starts at character 8.
  std::size_t start = static_cast<std::size_t>(n - 1) * 8;
  if (start + 8 > digits.size()) return 0;
  long long value = 0;
  for (std::size_t i = start; i < start + 8; ++i) {
    char c = digits[i];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace pm::games
