#pragma once
// Numbers, codes and texts that every game shares: the 16-bit result code,
// its hexadecimal short form, the contest start tag and the eight-digit
// statistics fields. The games themselves are listed in GameKinds.h.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "games/GameKinds.h"

namespace pm::games {

// Bits of a GameResultCode.
inline constexpr int kResultWon = 0x2000;
inline constexpr int kResultLost = 0x1000;
inline constexpr int kResultNotManual = 0x0800;
inline constexpr int kResultOptionMask = 0x0700;
inline constexpr int kResultBits = 0xF000;

// The code of a finished game: mode bits + 0x2000 (won) or 0x1000 (lost) +
// the kind.
inline int GameResultCode(int modeBits, bool won, int kind) {
  return modeBits + (won ? kResultWon : kResultLost) + kind;
}
inline bool IsWonCode(int code) { return (code & kResultWon) != 0; }

// Three hexadecimal numbers of at least `digits` digits each: bit 13, bit 11
// and bits 8-10 of the code. (0x2B03, 1) gives "113".
std::string ResultCodeToHex(int code, int digits);

// "GAME" + kind (two upper-case hexadecimal digits) + "_" + option index
// (one hexadecimal digit) + "1" (automatic, manualPlay 0) or "0" (by hand).
std::string ContestStartTag(int kind, int optionIndex, int manualPlay);

// One field of GameResultDigits: "%.8d" of the value clamped to
// 0 .. 99999999, so that every field keeps exactly eight digits.
std::string DigitsField(long long value);
// The fields one after another.
std::string DigitsFields(std::initializer_list<long long> values);
// Field n (1-based) of a digits text; 0 when the text is shorter or the
// field is not a number.
long long DigitsFieldValue(std::string_view digits, int n);

}  // namespace pm::games
