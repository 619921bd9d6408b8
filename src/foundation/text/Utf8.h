#pragma once
// Small UTF-8 helpers for the program's own text (std::string holds UTF-8).
#include <initializer_list>
#include <string>
#include <string_view>

namespace pm {

// Byte length of the UTF-8 character that starts at s[i]; 1 for a byte that
// does not start a well-formed sequence.
std::size_t Utf8CharLength(std::string_view s, std::size_t i);

// Code points of a UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string Utf8ToCodePoints(std::string_view utf8);
// The code points of a UTF-8 text as Utf8ToCodePoints gives them, written
// from out on (room for utf8.size() characters: never more characters than
// bytes); returns the end of what was written.
char32_t* DecodeUtf8(std::string_view utf8, char32_t* out);
// UTF-8 of code points (a value that is not a Unicode scalar becomes U+FFFD).
std::string CodePointsToUtf8(std::u32string_view cps);
// CodePointsToUtf8 that also tells whether the text holds any of the ASCII
// characters of `watched` (bit c of the set for the character c below 0x80),
// found in the same walk.
struct AsciiSet {
  unsigned long long bits[2] = {0, 0};
  constexpr AsciiSet(std::initializer_list<char> chars) {
    for (char c : chars)
      bits[static_cast<unsigned char>(c) >> 6] |= 1ull << (static_cast<unsigned char>(c) & 63);
  }
  constexpr bool Has(char32_t c) const { return c < 0x80 && (bits[c >> 6] >> (c & 63) & 1u) != 0; }
};
std::string CodePointsToUtf8(std::u32string_view cps, const AsciiSet& watched, bool& holdsWatched);
// That UTF-8 written from out on, in room for four bytes a character and
// one byte more (the walk may write one byte after the end); returns the
// end of the text written.
char* WriteUtf8(std::u32string_view cps, char* out, const AsciiSet& watched, bool& holdsWatched);
// UTF-8 of one code point.
std::string CodePointToUtf8(char32_t cp);

}  // namespace pm
