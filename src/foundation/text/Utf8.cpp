#include "foundation/text/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pm {

std::size_t Utf8CharLength(std::string_view s, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t n;
  char32_t min;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF)
    n = 2, min = 0x80;
  else if ((c >> 4) == 0xE)
    n = 3, min = 0x800;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, min = 0x10000;
  else
    return 1;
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
                          static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (cp & 0x3F))};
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

// Writes the UTF-8 bytes of one character above 0x7F from o on; returns the
// end of what was written. A surrogate or a value above U+10FFFF is written
// as U+FFFD.
[[gnu::always_inline]] inline char* EncodeWide(char32_t cp, char* o) {
  if (cp - 0x800 < 0xD800 - 0x800) {
    // Three bytes below the surrogates (kana and kanji).
    *o++ = static_cast<char>(0xE0 | (cp >> 12));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    return o;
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
  return o;
}

// EncodeWide where one byte more may be written after the character (it is
// written over by what comes next, or stands past the end): a character of
// three bytes, the usual one, is written with one store.
[[gnu::always_inline]] inline char* EncodeWideWithSlack(char32_t cp, char* o) {
  if (cp - 0x800 < 0xD800 - 0x800) {
    const std::uint32_t bytes =
        (0xE0 | (cp >> 12)) | (0x80 | ((cp >> 6) & 0x3F)) << 8 | (0x80 | (cp & 0x3F)) << 16;
    std::memcpy(o, &bytes, 4);
    return o + 3;
  }
  return EncodeWide(cp, o);
}

// Writes the UTF-8 bytes of the code points from o on (at most four bytes
// each); returns the end of what was written. With kWatch, holdsWatched
// tells whether a character of `watched` was among them, and the room
// holds four bytes a character (one byte more may be written after the
// end).
template <bool kWatch>
char* EncodeUtf8(std::u32string_view cps, char* o, const AsciiSet& watched, bool& holdsWatched) {
  if constexpr (kWatch) {
    // The set and the finding are the walk's own: a byte written through o
    // may be any object to the compiler, so what stands behind a reference
    // would be read and written again at each character.
    const AsciiSet set = watched;
    bool held = false;
    for (char32_t cp : cps) {
      if (cp < 0x80) {
        held |= set.Has(cp);
        *o++ = static_cast<char>(cp);
        continue;
      }
      o = EncodeWideWithSlack(cp, o);
    }
    holdsWatched = held;
  } else {
    const char32_t* p = cps.data();
    const char32_t* const end = p + cps.size();
    while (p != end) {
      const char32_t cp = *p++;
      if (cp >= 0x80) {
        o = EncodeWide(cp, o);
        continue;
      }
      *o++ = static_cast<char>(cp);
#if defined(__SSE2__)
      // A run of ASCII goes on four characters at a time, each block
      // narrowed to its bytes (a character met alone, as in kana and kanji,
      // is not held up by it).
      while (end - p >= 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i wide = _mm_and_si128(four, _mm_set1_epi32(~0x7F));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(wide, _mm_setzero_si128())) != 0xFFFF) break;
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(four, four), four));
        std::memcpy(o, &bytes, 4);
        o += 4;
        p += 4;
      }
#endif
    }
    holdsWatched = false;
  }
  return o;
}

// A text up to this long is written in one walk into room for its longest
// UTF-8; a longer one is measured first, then written in place.
constexpr std::size_t kShortText = 512;

// The UTF-8 length of the code points (a character that is written as
// U+FFFD takes three bytes).
std::size_t Utf8Length(std::u32string_view cps) {
  // A character takes one byte, and one more for each bound it reaches:
  // 0x80, 0x800, and 0x10000 unless it is above 0x10FFFF.
  std::size_t length = cps.size();
  std::size_t k = 0;
#if defined(__SSE2__)
  // Four characters at a time, compared as unsigned numbers (the top bit
  // flipped for the signed comparison); each lane counts its extra bytes.
  const __m128i flip = _mm_set1_epi32(INT32_MIN);
  auto bound = [&flip](std::int32_t below) { return _mm_xor_si128(_mm_set1_epi32(below), flip); };
  const __m128i from80 = bound(0x7F), from800 = bound(0x7FF), from10000 = bound(0xFFFF),
                above = bound(0x10FFFF);
  // A lane counts at most three a block: its count is taken out before it
  // could overflow.
  constexpr std::size_t kBlocksAtOnce = std::size_t{1} << 28;
  const std::size_t whole = cps.size() - cps.size() % 4;
  while (k < whole) {
    __m128i extra = _mm_setzero_si128();
    for (const std::size_t stop = std::min(whole, k + 4 * kBlocksAtOnce); k < stop; k += 4) {
      const __m128i v =
          _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cps.data() + k)), flip);
      const __m128i four = _mm_andnot_si128(_mm_cmpgt_epi32(v, above), _mm_cmpgt_epi32(v, from10000));
      extra = _mm_sub_epi32(
          extra, _mm_add_epi32(_mm_add_epi32(_mm_cmpgt_epi32(v, from80), _mm_cmpgt_epi32(v, from800)), four));
    }
    alignas(16) std::uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), extra);
    length += std::size_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
  }
#endif
  for (; k < cps.size(); ++k) {
    const char32_t cp = cps[k];
    length += (cp >= 0x80) + (cp >= 0x800) + (cp >= 0x10000 && cp <= 0x10FFFF);
  }
  return length;
}

// The UTF-8 of a long text written over out: measured first, then written
// in place (with the byte a walk with kWatch may write after the end).
template <bool kWatch>
void AssignMeasured(std::string& out, std::u32string_view cps, const AsciiSet& watched, bool& holdsWatched) {
  const std::size_t length = Utf8Length(cps);
  out.resize(length + (kWatch ? 1 : 0));
  EncodeUtf8<kWatch>(cps, out.data(), watched, holdsWatched);
  out.resize(length);
}

// The UTF-8 of the code points: a short text written on the stack in one
// walk, a longer one measured first.
template <bool kWatch>
std::string EncodedUtf8(std::u32string_view cps, const AsciiSet& watched, bool& holdsWatched) {
  if (cps.size() <= kShortText) {
    char bytes[4 * kShortText];
    return std::string(bytes, EncodeUtf8<kWatch>(cps, bytes, watched, holdsWatched));
  }
  std::string out;
  AssignMeasured<kWatch>(out, cps, watched, holdsWatched);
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

char* WriteUtf8(std::u32string_view cps, char* out, const AsciiSet& watched, bool& holdsWatched) {
  return EncodeUtf8<true>(cps, out, watched, holdsWatched);
}

}  // namespace pm
