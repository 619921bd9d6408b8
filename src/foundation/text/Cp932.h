#pragma once
// CP932 (Shift-JIS) at the file and wire boundary, and the Shift-JIS measures
// that data lines are counted in. Inside the program text is UTF-8.
#include <string>
#include <string_view>

namespace pm {

// UTF-8 -> CP932 bytes. A character CP932 cannot hold becomes "?".
std::string Utf8ToCp932(std::string_view utf8);
// CP932 bytes -> UTF-8. A byte sequence that is not CP932 becomes U+30FB "・".
std::string Cp932ToUtf8(std::string_view sjis);

// Number of CP932 bytes of a UTF-8 text (half-width katakana count 1).
std::size_t SjisByteLength(std::string_view utf8);

// The longest prefix of a UTF-8 text whose CP932 form is at most maxBytes,
// cut at a character boundary.
std::string CutToSjisBytes(std::string_view utf8, std::size_t maxBytes);

// True for the first byte of a two-byte CP932 character.
inline bool IsSjisLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace pm
