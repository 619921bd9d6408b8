#include "foundation/text/Utf8.h"

#include <cstdint>

namespace pm {

std::size_t Utf8CharLength(std::string_view s, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t n;
  char32_t min;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) n = 2, min = 0x80;
  else if ((c >> 4) == 0xE) n = 3, min = 0x800;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, min = 0x10000;
  else return 1;
  if (i + n > s.size()) return 1;
  char32_t cp = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    unsigned char b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 1;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 1;
  return n;
}

char32_t* DecodeUtf8(std::string_view utf8, char32_t* o) {
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      *o++ = c;
      ++i;
      continue;
    }
    if (i + 2 < utf8.size()) {
      // Three bytes (most Japanese characters): what Utf8CharLength checks,
      // the lead and both continuation bytes at once.
      const unsigned char b1 = static_cast<unsigned char>(utf8[i + 1]);
      const unsigned char b2 = static_cast<unsigned char>(utf8[i + 2]);
      const std::uint32_t bytes = c | (std::uint32_t{b1} << 8) | (std::uint32_t{b2} << 16);
      const char32_t cp = ((c & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
      if ((bytes & 0xC0C0F0) == 0x8080E0 && cp >= 0x800 && cp - 0xD800 >= 0x800) {
        *o++ = cp;
        i += 3;
        continue;
      }
    }
    const std::size_t n = Utf8CharLength(utf8, i);
    if (n == 1) {
      *o++ = 0xFFFD;
    } else {
      char32_t cp = c & (0x7F >> n);
      for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      *o++ = cp;
    }
    i += n;
  }
  return o;
}

std::u32string Utf8ToCodePoints(std::string_view utf8) {
  // Never more characters than bytes: written in place, then cut to length.
  std::u32string out(utf8.size(), U'\0');
  out.resize(static_cast<std::size_t>(DecodeUtf8(utf8, out.data()) - out.data()));
  return out;
}

namespace {

// Appends the UTF-8 bytes of one code point; a surrogate or a value above
// U+10FFFF is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
    return;
  }
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x800) {
    const char bytes[] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 2);
  } else if (cp < 0x10000) {
    const char bytes[] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 3);
  } else {
    const char bytes[] = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                          static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 4);
  }
}

}  // namespace

std::string CodePointToUtf8(char32_t cp) {
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

namespace {

// Writes the UTF-8 bytes of the code points from o on (at most four bytes
// each); returns the end of what was written. With kWatch, holdsWatched
// tells whether a character of `watched` was among them.
template <bool kWatch>
char* EncodeUtf8(std::u32string_view cps, char* o, const AsciiSet& watched, bool& holdsWatched) {
  // The set and the finding are the walk's own: a byte written through o
  // may be any object to the compiler, so what stands behind a reference
  // would be read and written again at each character.
  const AsciiSet set = watched;
  bool held = false;
  for (char32_t cp : cps) {
    if (cp < 0x80) {
      if constexpr (kWatch) held |= set.Has(cp);
      *o++ = static_cast<char>(cp);
      continue;
    }
    if (cp - 0x800 < 0xD800 - 0x800) {
      // Three bytes below the surrogates (kana and kanji).
      *o++ = static_cast<char>(0xE0 | (cp >> 12));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
      continue;
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x800) {
      *o++ = static_cast<char>(0xC0 | (cp >> 6));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *o++ = static_cast<char>(0xE0 | (cp >> 12));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *o++ = static_cast<char>(0xF0 | (cp >> 18));
      *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  holdsWatched = held;
  return o;
}

// A text up to this long is written on the stack in one walk and then
// copied; a longer one is measured first, then written in place.
constexpr std::size_t kShortText = 512;

// The UTF-8 length of the code points (a character that is written as
// U+FFFD takes three bytes).
std::size_t Utf8Length(std::u32string_view cps) {
  std::size_t length = 0;
  for (char32_t cp : cps) length += cp < 0x80 ? 1 : cp < 0x800 ? 2 : (cp < 0x10000 || cp > 0x10FFFF) ? 3 : 4;
  return length;
}

template <bool kWatch>
std::string EncodedUtf8(std::u32string_view cps, const AsciiSet& watched, bool& holdsWatched) {
  if (cps.size() <= kShortText) {
    char bytes[4 * kShortText];
    return std::string(bytes, EncodeUtf8<kWatch>(cps, bytes, watched, holdsWatched));
  }
  std::string out(Utf8Length(cps), '\0');
  EncodeUtf8<kWatch>(cps, out.data(), watched, holdsWatched);
  return out;
}

}  // namespace

std::string CodePointsToUtf8(std::u32string_view cps) {
  bool unused;
  return EncodedUtf8<false>(cps, AsciiSet{}, unused);
}

std::string CodePointsToUtf8(std::u32string_view cps, const AsciiSet& watched, bool& holdsWatched) {
  return EncodedUtf8<true>(cps, watched, holdsWatched);
}

void AssignUtf8(std::string& out, std::u32string_view cps, const AsciiSet& watched, bool& holdsWatched) {
  if (cps.size() <= kShortText) {
    char bytes[4 * kShortText];
    out.assign(bytes, EncodeUtf8<true>(cps, bytes, watched, holdsWatched));
    return;
  }
  out.resize(Utf8Length(cps));
  EncodeUtf8<true>(cps, out.data(), watched, holdsWatched);
}

}  // namespace pm
