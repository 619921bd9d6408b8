#include "foundation/text/Cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>
#include <stdexcept>

#include "foundation/text/Utf8.h"

namespace pm {
namespace {

// The conversion tables are built once from the C library's CP932 converter:
// code -> character for every CP932 code, and character -> code for every
// character of the Basic Multilingual Plane (CP932 holds nothing beyond it).
class Cp932Tables {
 public:
  Cp932Tables() {
    iconv_t toUtf32 = iconv_open("UTF-32LE", "CP932");
    iconv_t fromUtf32 = iconv_open("CP932", "UTF-32LE");
    if (toUtf32 == reinterpret_cast<iconv_t>(-1) || fromUtf32 == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error("the CP932 converter is not available");
    toChar_.fill(kNone);
    toCode_.fill(kNoCode);
    for (unsigned b = 0; b < 0x100; ++b) {
      if (IsSjisLeadByte(static_cast<unsigned char>(b))) continue;
      char in[1] = {static_cast<char>(b)};
      toChar_[b] = Decode(toUtf32, in, 1);
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsSjisLeadByte(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        toChar_[lead * 256 + trail] = Decode(toUtf32, in, 2);
      }
    }
    // Character -> code as the converter chooses it (it picks one code where
    // several codes share a character, and accepts some neighbouring forms).
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      toCode_[cp] = Encode(fromUtf32, cp);
    }
    toCode_[0] = 0;
    toChar_[0] = 0;
    iconv_close(toUtf32);
    iconv_close(fromUtf32);
  }

  char32_t CharOf(std::uint16_t code) const { return toChar_[code]; }
  int CodeOf(char32_t cp) const {
    if (cp >= 0x10000) return -1;
    std::uint16_t c = toCode_[cp];
    return c == kNoCode ? -1 : c;
  }

 private:
  static constexpr char32_t kNone = kNoCp932Char;
  static constexpr std::uint16_t kNoCode = 0xFFFF;  // 0xFFFF is no CP932 code

  static char32_t Decode(iconv_t cd, char* in, std::size_t len) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    unsigned char out[8];
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    std::size_t srcLeft = len, dstLeft = sizeof out;
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0 ||
        sizeof out - dstLeft != 4)
      return kNone;
    char32_t cp = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    return cp == 0 ? kNone : cp;
  }

  static std::uint16_t Encode(iconv_t cd, char32_t cp) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    unsigned char in[4] = {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
                           static_cast<unsigned char>(cp >> 16), 0};
    char out[4];
    char* src = reinterpret_cast<char*>(in);
    char* dst = out;
    std::size_t srcLeft = 4, dstLeft = sizeof out;
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
      return kNoCode;
    std::size_t n = sizeof out - dstLeft;
    if (n == 1) return static_cast<unsigned char>(out[0]);
    if (n == 2) return static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 | static_cast<unsigned char>(out[1]));
    return kNoCode;
  }

  std::array<char32_t, 0x10000> toChar_;
  std::array<std::uint16_t, 0x10000> toCode_;
};

const Cp932Tables& Tables() {
  static const std::unique_ptr<Cp932Tables> tables = std::make_unique<Cp932Tables>();
  return *tables;
}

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
      cp = c & (0x7F >> n);
      for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    f(cp, i, n);
    i += n;
  }
}

}  // namespace

void PrepareCp932Tables() { Tables(); }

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

std::string Cp932ToUtf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() * 3 / 2);
  for (std::size_t i = 0; i < sjis.size();) {
    unsigned char c = static_cast<unsigned char>(sjis[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    char32_t cp;
    if (IsSjisLeadByte(c) && i + 1 < sjis.size()) {
      cp = Tables().CharOf(static_cast<std::uint16_t>(c << 8 | static_cast<unsigned char>(sjis[i + 1])));
      i += 2;
    } else {
      cp = Tables().CharOf(c);
      ++i;
    }
    out += CodePointToUtf8(cp == kNoCp932Char ? U'\u30FB' : cp);
  }
  return out;
}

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
      result = at;
    }
    pos += w;
  });
  return result;
}

std::string SjisSubstr(std::string_view utf8, std::size_t sjisPos, std::size_t sjisCount) {
  std::string out;
  std::size_t pos = 0;
  const std::size_t end = sjisCount > SIZE_MAX - sjisPos ? SIZE_MAX : sjisPos + sjisCount;
  ForEachChar(utf8, [&](char32_t cp, std::size_t at, std::size_t len) {
    std::size_t w = static_cast<std::size_t>(SjisCharBytes(cp));
    if (pos >= sjisPos && pos + w <= end) out.append(utf8.substr(at, len));
    pos += w;
  });
  return out;
}

}  // namespace pm
