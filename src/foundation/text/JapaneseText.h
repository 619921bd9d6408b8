#pragma once
// Width conversions of Japanese text (half-width <-> full-width letters,
// digits, symbols and kana), JIS/Shift-JIS code arithmetic, and the decoding
// of the web service's UTF-8 replies.
//
// FullWidthOf and HalfWidthOf take and give UTF-8 text; they work on the text's
// Shift-JIS form, so their rules are exactly those of the Shift-JIS codes. A
// character that CP932 cannot hold passes through unchanged. The sjis::
// variants work on raw CP932 bytes.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pm {

// JIS X 0208 code <-> Shift-JIS code (the standard arithmetic mapping).
std::uint16_t JisToSjis(std::uint16_t jis);
std::uint16_t SjisToJis(std::uint16_t sjis);

// The character of a two-byte Shift-JIS code (high byte first), as UTF-8.
std::string WordToMbChar(std::uint16_t code);
// The 16-bit code of the first two Shift-JIS bytes of a UTF-8 text (first
// byte x 256 + second byte; a missing second byte counts 0).
std::uint16_t MbCharToWord(std::string_view utf8);

// Half-width letters, digits, symbols and katakana (voiced marks joined) to
// their full-width forms.
std::string FullWidthOf(std::string_view utf8);
// Full-width letters, digits, symbols, katakana and hiragana to half-width.
std::string HalfWidthOf(std::string_view utf8);

// Raised by Utf8ToSjis on a byte that cannot start a UTF-8 character.
class Utf8UnknownCode : public std::runtime_error {
 public:
  Utf8UnknownCode() : std::runtime_error("UTF-8 Unknown code.") {}
};

// Decodes UTF-8 received from the web service into the program's text,
// keeping only what Shift-JIS can hold: a character without a Shift-JIS form
// becomes "?", and so does a malformed sequence (overlong form, bad or missing
// continuation byte, a value above U+10FFFF or a surrogate). Decoding stops at
// the first zero byte. A byte 0x80-0xBF or 0xF8-0xFF in lead position raises
// Utf8UnknownCode.
std::string Utf8ToSjis(std::string_view webUtf8);
// The same, under the name the web code calls.
std::string Utf8ToSjisText(std::string_view webUtf8);
// The same, giving the CP932 bytes.
std::string Utf8ToSjisBytes(std::string_view webUtf8);

namespace sjis {
std::string FullWidthOf(std::string_view sjisText);
std::string HalfWidthOf(std::string_view sjisText);
}  // namespace sjis

}  // namespace pm
