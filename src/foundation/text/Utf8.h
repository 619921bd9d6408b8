#pragma once
// Small UTF-8 helpers for the program's own text (std::string holds UTF-8).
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
// UTF-8 of one code point.
std::string CodePointToUtf8(char32_t cp);

}  // namespace pm
