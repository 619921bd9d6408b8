#pragma once
// Walks over wide text (one char32_t a character) that look for a few ASCII
// characters sixteen characters at a time.
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pm {

#if defined(__SSE2__)
// The sixteen characters from block on as sixteen bytes, for comparing with
// ASCII characters: a character above 255 becomes 255, which is none of
// them (one above 0x7FFFFFFF becomes 0).
inline __m128i SixteenAsBytes(const char32_t* block) {
  const auto* p = reinterpret_cast<const __m128i*>(block);
  return _mm_packus_epi16(_mm_packs_epi32(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                          _mm_packs_epi32(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
}
#endif

// Calls visit(i) for every position i of text[0, size) whose character a
// walk looks for, left to right. blockMask(p) gives the characters looked for
// among the sixteen from p on, one bit each (with SSE2); isLookedFor(c) tells
// of one character. The last characters are read as the sixteen that end
// the text, or with readsAhead (the fifteen characters after the end may be
// read) as a block of their own; a text shorter than sixteen without it is
// looked at one character at a time. visit may change the character it is
// handed and those before it, never one after it.
template <typename BlockMask, typename IsLookedFor, typename Visit>
void ForEachLookedFor(const char32_t* text, std::size_t size, bool readsAhead, BlockMask&& blockMask,
                      IsLookedFor&& isLookedFor, Visit&& visit) {
  for (std::size_t base = 0; base < size; base += 16) {
    const std::size_t left = size - base;
    unsigned mask = 0;
#if defined(__SSE2__)
    if (left >= 16 || readsAhead) {
      mask = blockMask(text + base);
      if (left < 16) mask &= (1u << left) - 1;  // past the end nothing is looked for
    } else if (size >= 16) {
      mask = blockMask(text + size - 16) >> (16 - left);  // those already walked left out
    } else
#endif
    {
      for (std::size_t k = 0; k < left; ++k)
        if (isLookedFor(text[base + k])) mask |= 1u << k;
    }
    for (; mask != 0; mask &= mask - 1) visit(base + static_cast<std::size_t>(__builtin_ctz(mask)));
  }
}

}  // namespace pm
