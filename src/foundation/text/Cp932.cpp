/*
 * Converts text between UTF-8 and CP932 and measures or cuts UTF-8 text by its CP932 bytes. Codes
 * and characters are looked up in two constant tables, with values below 0x80 passed through
 * unchanged. The functions that take UTF-8 walk it with ForEachChar, and the measuring ones take
 * each width from SjisCharBytes, so their positions match the bytes Utf8ToCp932 writes. Both
 * decoding functions share one template and differ only in whether bytes that are not plain CP932
 * stop them.
 */
#include "foundation/text/Cp932.h"

#include <array>
#include <cerrno>
#include <memory>
#include <stdexcept>

#include "foundation/text/Cp932Converter.h"
#include "foundation/text/Utf8.h"

namespace pm {
namespace {

// The conversion tables, as the C library's converter gives them, written at
// build time (tools/cp932-tables): kCarriedCp932ToChar and
// kCarriedCp932ToCode (see foundation/text/Cp932Converter.h).
#include "Cp932Tables.inc"

struct CarriedCp932Tables {
  char32_t CharOf(std::uint16_t code) const { return kCarriedCp932ToChar[code]; }
  int CodeOf(char32_t cp) const {
    // Keeps the index within 16 bits; a character beyond U+FFFF, such as an emoji, has no code.
    if (cp >= 0x10000) return -1;
    const std::uint16_t c = kCarriedCp932ToCode[cp];
    return c == kNoCp932Code ? -1 : c;
  }
};

constexpr CarriedCp932Tables Tables() { return {}; }

// Calls f(codePoint, utf8Offset, utf8Length) for every character; a malformed
// byte is passed as U+FFFD of length 1.
template <class F>
void ForEachChar(std::string_view utf8, F f) {
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      f(static_cast<char32_t>(c), i, std::size_t{1});
      ++i;
      continue;
    }
    std::size_t n = Utf8CharLength(utf8, i);
    char32_t cp = 0xFFFD;
    if (n > 1) {
      // The mask strips the length bits of the first byte: for E3 81 82, n is 3, the mask 0x0F
      // leaves 3, and two shifts by six bits give U+3042. An n of 1 here is a malformed byte and
      // keeps U+FFFD.
      cp = c & (0x7F >> n);
      for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    f(cp, i, n);
    i += n;
  }
}

}  // namespace

const char32_t* Cp932CharTable() { return kCarriedCp932ToChar; }

int Cp932CodeOf(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  return Tables().CodeOf(cp);
}

char32_t CharOfCp932Code(std::uint16_t code) {
  if (code < 0x80) return code;
  return Tables().CharOf(code);
}

int SjisCharBytes(char32_t cp) {
  int code = Cp932CodeOf(cp);
  return code > 0xFF ? 2 : 1;
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  // Enough for any input: a two-byte code comes only from a character of at least two UTF-8 bytes.
  out.reserve(utf8.size());
  ForEachChar(utf8, [&](char32_t cp, std::size_t, std::size_t) {
    int code = Cp932CodeOf(cp);
    if (code < 0) {
      out.push_back('?');
    } else if (code > 0xFF) {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    } else {
      out.push_back(static_cast<char>(code));
    }
  });
  return out;
}

namespace {

// Cp932ToUtf8 into out (emptied first). kPlainOnly: false, as soon as the
// bytes turn out to be other than plain CP932 (PlainCp932ToUtf8).
template <bool kPlainOnly>
bool DecodeCp932(std::string_view sjis, std::string& out) {
  // Written a piece at a time into a buffer on the stack and appended from
  // there: a character costs a few stores, not a string of its own.
  out.clear();
  // Two CP932 bytes usually become three in UTF-8. Half-width katakana go from one byte to three,
  // so a text full of them makes the string grow further.
  out.reserve(sjis.size() * 3 / 2);
  constexpr std::size_t kPiece = 4096;
  char piece[kPiece + 4];
  std::size_t n = 0;
  for (std::size_t i = 0; i < sjis.size();) {
    // Tested before each character, so n is at most 4096 below, and the three bytes a character
    // can add reach 4099, within the 4100 of piece.
    if (n > kPiece) {
      out.append(piece, n);
      n = 0;
    }
    unsigned char c = static_cast<unsigned char>(sjis[i]);
    if (c < 0x80) {
      if (kPlainOnly && c == 0) return false;
      piece[n++] = static_cast<char>(c);
      ++i;
      continue;
    }
    char32_t cp;
    // A pair uses up both bytes even if its code is unassigned, giving one U+30FB. A first byte
    // that ends the input has no partner and is looked up alone.
    if (IsSjisLeadByte(c) && i + 1 < sjis.size()) {
      const unsigned char trail = static_cast<unsigned char>(sjis[i + 1]);
      if (kPlainOnly && (trail < 0x40 || trail == 0x7F || trail > 0xFC)) return false;
      cp = Tables().CharOf(static_cast<std::uint16_t>(c << 8 | trail));
      i += 2;
    } else {
      if (kPlainOnly && (IsSjisLeadByte(c) || c == 0x80 || c == 0xA0 || c >= 0xFD)) return false;
      cp = Tables().CharOf(c);
      ++i;
    }
    // Plain mode checks byte ranges, not assignment, so an unassigned pair within range is
    // replaced here and still counts as plain.
    if (cp == kNoCp932Char) cp = U'\u30FB';
    if (cp < 0x80) {
      piece[n++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
      piece[n++] = static_cast<char>(0xC0 | (cp >> 6));
      piece[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000 && (cp < 0xD800 || cp > 0xDFFF)) {
      piece[n++] = static_cast<char>(0xE0 | (cp >> 12));
      piece[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      piece[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // The bytes waiting in piece go out first, to keep the characters in order.
      out.append(piece, n);
      n = 0;
      out += CodePointToUtf8(cp);
    }
  }
  out.append(piece, n);
  return true;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view sjis) {
  std::string out;
  DecodeCp932<false>(sjis, out);
  return out;
}

bool PlainCp932ToUtf8(std::string_view sjis, std::string& out) { return DecodeCp932<true>(sjis, out); }

std::size_t SjisByteLength(std::string_view utf8) {
  std::size_t bytes = 0;
  ForEachChar(utf8, [&](char32_t cp, std::size_t, std::size_t) { bytes += SjisCharBytes(cp); });
  return bytes;
}

std::string CutToSjisBytes(std::string_view utf8, std::size_t maxBytes) {
  std::size_t bytes = 0;
  std::size_t end = 0;
  bool full = false;
  ForEachChar(utf8, [&](char32_t cp, std::size_t at, std::size_t len) {
    // ForEachChar cannot be stopped, so the flag ends the cut. Without it, "aあb" cut to 2 bytes
    // would refuse あ but then accept b, and end would move past both; with it the result is "a".
    if (full) return;
    std::size_t w = static_cast<std::size_t>(SjisCharBytes(cp));
    if (bytes + w > maxBytes) {
      full = true;
      return;
    }
    bytes += w;
    end = at + len;
  });
  return std::string(utf8.substr(0, end));
}

SjisByteType SjisByteTypeAt(std::string_view utf8, std::size_t sjisPos) {
  std::size_t pos = 0;
  SjisByteType type = SjisByteType::Single;
  bool found = false;
  ForEachChar(utf8, [&](char32_t cp, std::size_t, std::size_t) {
    if (found) return;
    std::size_t w = static_cast<std::size_t>(SjisCharBytes(cp));
    // The first character whose end lies beyond sjisPos holds the byte. In "aあ", あ starts at 1 and
    // is 2 wide, so position 1 is Lead and 2 is Trail.
    if (sjisPos < pos + w) {
      found = true;
      type = w == 1 ? SjisByteType::Single : (sjisPos == pos ? SjisByteType::Lead : SjisByteType::Trail);
    }
    pos += w;
  });
  return type;
}

std::size_t Utf8OffsetOfSjisPos(std::string_view utf8, std::size_t sjisPos) {
  std::size_t pos = 0;
  std::size_t result = utf8.size();
  bool found = false;
  ForEachChar(utf8, [&](char32_t cp, std::size_t at, std::size_t) {
    if (found) return;
    std::size_t w = static_cast<std::size_t>(SjisCharBytes(cp));
    if (sjisPos < pos + w) {
      found = true;
      // A position on a second byte gives the start of its character: in "aあb", positions 1 and 2
      // both give offset 1, and 3 gives 4.
      result = at;
    }
    pos += w;
  });
  return result;
}

std::string SjisSubstr(std::string_view utf8, std::size_t sjisPos, std::size_t sjisCount) {
  std::string out;
  std::size_t pos = 0;
  // Capped so that a huge count means "to the end" and does not wrap round.
  const std::size_t end = sjisCount > SIZE_MAX - sjisPos ? SIZE_MAX : sjisPos + sjisCount;
  ForEachChar(utf8, [&](char32_t cp, std::size_t at, std::size_t len) {
    std::size_t w = static_cast<std::size_t>(SjisCharBytes(cp));
    // A two-byte character cut by either edge is left out whole: "aあb" from 2 for 2 bytes gives
    // just "b".
    if (pos >= sjisPos && pos + w <= end) out.append(utf8.substr(at, len));
    pos += w;
  });
  return out;
}

}  // namespace pm
