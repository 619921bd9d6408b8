#pragma once
// Walks over wide text that act on a few ASCII characters and pass every
// other one over: the positions of the characters acted on, one after
// another, sixteen characters looked at together.
#include <algorithm>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pm {

#if defined(__SSE2__)
// Sixteen characters from p on as bytes: every character above 0xFF becomes
// 0xFF, which is no ASCII character.
inline __m128i SixteenCharsAsBytes(const char32_t* p) {
  const auto* v = reinterpret_cast<const __m128i*>(p);
  const __m128i lo = _mm_packs_epi32(_mm_loadu_si128(v), _mm_loadu_si128(v + 1));
  const __m128i hi = _mm_packs_epi32(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3));
  return _mm_packus_epi16(lo, hi);
}
#endif

// Acts tells the characters acted on: Acts::Char(c) for one character, and
// (with SSE2) Acts::Block(bytes), one bit each, for sixteen characters as
// SixteenCharsAsBytes gives them. Both must answer alike.
template <typename Acts>
class WideCharFinder {
 public:
  static constexpr std::size_t kBlock = 16;

  explicit WideCharFinder(std::u32string_view t) : t_(t) { Load(0); }

  // The next position acted on (the text's size after the last).
  std::size_t Next() {
    while (mask_ == 0) {
      base_ += kBlock;
      if (base_ >= t_.size()) return t_.size();
      Load(base_);
    }
    const std::size_t i = base_ + static_cast<std::size_t>(__builtin_ctz(mask_));
    mask_ &= mask_ - 1;
    return i;
  }

  // Go on at position from (after a part passed over).
  void SkipTo(std::size_t from) {
    if (from >= t_.size()) {
      base_ = t_.size();
      mask_ = 0;
      return;
    }
    base_ = from;
    Load(from);
  }

 private:
  // The characters acted on among the block at from, one bit each. Near
  // the end of a text of a block or more, the block is the text's last
  // sixteen characters, less those before from.
  void Load(std::size_t from) {
#if defined(__SSE2__)
    if (t_.size() >= kBlock) {
      const std::size_t at = std::min(from, t_.size() - kBlock);
      mask_ = Acts::Block(SixteenCharsAsBytes(t_.data() + at)) >> (from - at);
      return;
    }
#endif
    mask_ = 0;
    const std::size_t n = std::min(t_.size() - from, kBlock);
    for (std::size_t k = 0; k < n; ++k)
      if (Acts::Char(t_[from + k])) mask_ |= 1u << k;
  }

  std::u32string_view t_;
  std::size_t base_ = 0;  // the first position of the block in mask_
  unsigned mask_ = 0;     // the positions not handed out yet
};

}  // namespace pm
