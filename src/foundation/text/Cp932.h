#pragma once
// CP932 (Shift-JIS) at the file and wire boundary, and the Shift-JIS measures
// that data lines are counted in. Inside the program text is UTF-8.
//
// Every "byte count", "byte position" and "one-byte/two-byte character" of a
// data format is a Shift-JIS measure: use SjisByteLength, SjisCharBytes,
// SjisByteTypeAt and the cutting helpers below, never the UTF-8 length (a
// half-width katakana is one byte in Shift-JIS and three in UTF-8).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pm {

// UTF-8 -> CP932 bytes. A character CP932 cannot hold, and a malformed UTF-8
// byte, become "?".
std::string Utf8ToCp932(std::string_view utf8);
// CP932 bytes -> UTF-8. A byte sequence that is not CP932 becomes U+30FB "・".
std::string Cp932ToUtf8(std::string_view sjis);
// Cp932ToUtf8 of bytes that are plain CP932 text: no NUL byte, every byte a
// character of its own (0x01-0x7F, 0xA1-0xDF) or the first of two (0x81-0x9F,
// 0xE0-0xFC) followed by a second (0x40-0xFC but 0x7F). False, with out
// left unspecified, for any other bytes (the scrambled part of a stored test
// practically never is plain CP932).
bool PlainCp932ToUtf8(std::string_view sjis, std::string& out);

// The CP932 code of one character: a one-byte code 0x00-0xFF or a two-byte
// code lead*256+trail; -1 when CP932 has no form for it. Characters that
// CP932 holds only in a neighbouring form (U+301C WAVE DASH is stored as
// U+FF5E's code) give that code.
int Cp932CodeOf(char32_t cp);
// The character of a CP932 code (one-byte code 0x00-0xFF or two-byte code);
// U+0000 only for code 0, and 0xFFFFFFFF when the code is unassigned.
char32_t CharOfCp932Code(std::uint16_t code);
inline constexpr char32_t kNoCp932Char = 0xFFFFFFFF;

// Number of CP932 bytes of a UTF-8 text (half-width katakana count 1; a
// character without a CP932 form counts 1, as its "?" does).
std::size_t SjisByteLength(std::string_view utf8);
// 1 or 2: the Shift-JIS width of one character.
int SjisCharBytes(char32_t cp);

// The longest prefix of a UTF-8 text whose CP932 form is at most maxBytes,
// cut at a character boundary.
std::string CutToSjisBytes(std::string_view utf8, std::size_t maxBytes);

// What the Shift-JIS byte at position sjisPos (0-based) of a UTF-8 text is:
// a one-byte character, or the first or second byte of a two-byte
// character. Positions at or beyond the end count as Single.
enum class SjisByteType { Single, Lead, Trail };
SjisByteType SjisByteTypeAt(std::string_view utf8, std::size_t sjisPos);

// UTF-8 offset of the character that holds the Shift-JIS byte sjisPos (the
// text's size when sjisPos is at or beyond its Shift-JIS end).
std::size_t Utf8OffsetOfSjisPos(std::string_view utf8, std::size_t sjisPos);

// The characters lying wholly inside the Shift-JIS byte range
// [sjisPos, sjisPos + sjisCount) of a UTF-8 text.
std::string SjisSubstr(std::string_view utf8, std::size_t sjisPos, std::size_t sjisCount);

// True for the first byte of a two-byte CP932 character.
inline bool IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The character of every CP932 code (one-byte code, or lead * 256 + trail)
// as the conversions take it; kNoCp932Char where the code is unassigned.
const char32_t* Cp932CharTable();

// Whether each byte may follow the first byte of a two-byte character in
// plain CP932 (0x40-0xFC but 0x7F): one table read in the reader's walk.
inline constexpr std::array<bool, 256> kPlainSjisTrailBytes = [] {
  std::array<bool, 256> plain{};
  for (int b = 0x40; b <= 0xFC; ++b) plain[b] = b != 0x7F;
  return plain;
}();

// The characters of CP932 bytes one at a time, exactly as Cp932ToUtf8 decodes
// them (U+30FB for bytes that are no CP932), for a walk that does more with
// each character than write it out (a loader that finds its line ends in the
// same walk). With plainOnly, the reader stops at the first bytes that are
// not plain CP932 (see PlainCp932ToUtf8): Next gives false and failed() is
// true.
class Cp932Reader {
 public:
  Cp932Reader(std::string_view bytes, bool plainOnly)
      : at_(bytes.data()),
        end_(bytes.data() + bytes.size()),
        table_(Cp932CharTable()),
        plainOnly_(plainOnly) {}
  // The next character; false at the end of the bytes (or at bytes that are
  // not plain, with plainOnly).
  bool Next(char32_t& c) {
    if (at_ == end_) return false;
    const auto b = static_cast<unsigned char>(*at_);
    if (b < 0x80) {
      if (plainOnly_ && b == 0) return Fail();
      c = b;
      ++at_;
      return true;
    }
    if (IsSjisLeadByte(b) && at_ + 1 != end_) {
      const auto trail = static_cast<unsigned char>(at_[1]);
      if (plainOnly_ && !kPlainSjisTrailBytes[trail]) return Fail();
      c = table_[b << 8 | trail];
      at_ += 2;
    } else {
      if (plainOnly_ && (IsSjisLeadByte(b) || b == 0x80 || b == 0xA0 || b >= 0xFD)) return Fail();
      c = table_[b];
      ++at_;
    }
    if (c == kNoCp932Char) c = U'\u30FB';
    return true;
  }
  // True when the next character is the byte b (below 0x80: a byte there is
  // always a character of its own).
  bool NextIs(char b) const { return at_ != end_ && *at_ == b; }
  void Skip() { ++at_; }  // passes the byte NextIs saw
  bool AtEnd() const { return at_ == end_; }
  std::size_t Remaining() const { return static_cast<std::size_t>(end_ - at_); }  // bytes
  bool failed() const { return failed_; }
  // Where the reader stands, to come back to it.
  const char* Position() const { return at_; }
  void Seek(const char* position) { at_ = position; }

 private:
  bool Fail() {
    failed_ = true;
    at_ = end_;
    return false;
  }
  const char* at_;
  const char* end_;
  const char32_t* table_;
  bool plainOnly_;
  bool failed_ = false;
};

}  // namespace pm
