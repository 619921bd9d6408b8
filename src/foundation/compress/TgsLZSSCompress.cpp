#include "foundation/compress/TgsLZSSCompress.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace pm {
namespace {

// Finds matches exactly as the plain scan of the format does (every earlier
// start of the block tried in order, the earliest of equal lengths kept), but
// walks only the starts whose first three bytes hash like those at the
// position: any other start gives less than three bytes and can never be
// chosen. One matcher serves every block of a run, so that its tables are
// made once.
class BlockMatcher {
 public:
  static constexpr int kHashBits = 13;
  static constexpr int kHashSize = 1 << kHashBits;

  BlockMatcher() { head_.fill(-1); }

  void Load(const std::uint8_t* data, int n) {
    data_ = data;
    n_ = n;
    // Forward chains in increasing position order, built back to front.
    for (int c = n - 3; c >= 0; --c) {
      const int h = Hash(c);
      hash_[c] = static_cast<std::uint16_t>(h);
      next_[c] = head_[h];
      head_[h] = c;
    }
  }

  // Empties the chains of the loaded block (only the slots it used).
  void Unload() {
    for (int c = 0; c <= n_ - 3; ++c) head_[hash_[c]] = -1;
  }

  // Best match at p: length (0 when none of at least 3) and start.
  void Find(int p, int& bestLength, int& bestStart) const {
    bestLength = 0;
    bestStart = 0;
    if (n_ - p < 3 || p < 3) return;
    // The block's last byte is never part of a match.
    const int tailLimit = n_ - 1 - p;
    if (tailLimit < TgsLZSSCompress::kMinMatch) return;
    const std::uint8_t* here = data_ + p;
    for (int c = head_[hash_[p]]; c >= 0 && c <= p - 3; c = next_[c]) {
      // A match never reaches into the bytes being coded.
      const int limit = std::min({TgsLZSSCompress::kMaxMatch, p - c, tailLimit});
      if (limit <= bestLength) continue;
      const std::uint8_t* there = data_ + c;
      // Only a start that also agrees one byte past the best so far can
      // give a longer match.
      if (there[bestLength] != here[bestLength]) continue;
      const int k = MatchLength(there, here, limit);
      if (k > bestLength) {
        bestLength = k;
        bestStart = c;
        if (k == TgsLZSSCompress::kMaxMatch) break;
      }
    }
    if (bestLength < TgsLZSSCompress::kMinMatch) bestLength = 0;
  }

 private:
  // Number of equal leading bytes of a and b, at most limit; both ranges lie
  // inside the block.
  static int MatchLength(const std::uint8_t* a, const std::uint8_t* b, int limit) {
    int k = 0;
    while (k + 8 <= limit) {
      std::uint64_t x, y;
      std::memcpy(&x, a + k, 8);
      std::memcpy(&y, b + k, 8);
      if (const std::uint64_t diff = x ^ y) return k + (LittleEndianFirstSetByte(diff));
      k += 8;
    }
    while (k < limit && a[k] == b[k]) ++k;
    return k;
  }

  static int LittleEndianFirstSetByte(std::uint64_t diff) {
    if constexpr (std::endian::native == std::endian::little)
      return std::countr_zero(diff) / 8;
    else
      return std::countl_zero(diff) / 8;
  }

  int Hash(int i) const {
    const unsigned v = (unsigned(data_[i]) << 16) | (unsigned(data_[i + 1]) << 8) | unsigned(data_[i + 2]);
    return static_cast<int>((v * 2654435761u) >> (32 - kHashBits));
  }

  const std::uint8_t* data_ = nullptr;
  int n_ = 0;
  std::array<int, kHashSize> head_{};
  std::array<int, TgsLZSSCompress::kBlockSize> next_{};
  std::array<std::uint16_t, TgsLZSSCompress::kBlockSize> hash_{};
};

void CompressBlock(BlockMatcher& matcher, const std::uint8_t* data, int n, TgsBitWriter& writer) {
  matcher.Load(data, n);
  int p = 0;
  while (p < n) {
    int length = 0, start = 0;
    matcher.Find(p, length, start);
    if (length < TgsLZSSCompress::kMinMatch) {
      writer.WriteBits(data[p], 9);  // flag bit 0, then the byte
      ++p;
    } else {
      // Flag bit 1, length - 3 in 6 bits, the start in 12 bits.
      const auto token = (1u << 18) |
                         (static_cast<std::uint32_t>(length - TgsLZSSCompress::kMinMatch) << 12) |
                         static_cast<std::uint32_t>(start);
      writer.WriteBits(token, 19);
      p += length;
    }
  }
  matcher.Unload();
}

// Copies a match of `length` bytes from `from` to `to` in 16-byte steps. The
// match lies wholly before its destination within the block, so the bytes
// that count are never overwritten while copied; the steps may write up to
// 15 bytes past the match, which the caller's buffer has room for and which
// later tokens overwrite.
constexpr int kCopySlack = 16;

inline void CopyMatch(std::uint8_t* to, const std::uint8_t* from, int length) {
  for (int i = 0; i < length; i += 16) std::memcpy(to + i, from + i, 16);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Sixteen literal tokens (144 bits: eighteen whole bytes) at a time with the
// 256-bit integer instructions of processors that have them (asked once at
// start). Eight tokens fill nine bytes exactly, so the two halves of a step
// start at the same bit of their byte, and so does every step of a run: the
// byte moves and the multipliers of a token's place in its two bytes depend
// only on the bit the run starts at.
//   Each 16-bit lane takes the two bytes that hold its token, the first one
// high; multiplied by 2^(bit of the token in the first byte) its flag comes
// to the lane's top bit and its byte just below.
namespace wide {

struct LiteralLanes {
  alignas(32) std::uint8_t pick[8][32];
  alignas(32) std::uint16_t scale[8][16];
};

constexpr LiteralLanes MakeLiteralLanes() {
  LiteralLanes lanes{};
  for (int first = 0; first < 8; ++first)
    for (int half = 0; half < 2; ++half)
      for (int token = 0; token < 8; ++token) {
        const int bit = first + 9 * token;
        const int lane = half * 8 + token;
        // Little-endian lanes: the low byte is the second of the two.
        lanes.pick[first][2 * lane] = static_cast<std::uint8_t>((bit >> 3) + 1);
        lanes.pick[first][2 * lane + 1] = static_cast<std::uint8_t>(bit >> 3);
        lanes.scale[first][lane] = static_cast<std::uint16_t>(1u << (bit & 7));
      }
  return lanes;
}

constexpr LiteralLanes kLiteralLanes = MakeLiteralLanes();

const bool kHaveWideLiterals = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

bool wideLiteralsAllowed = true;

// Literals from `bit` of the `size` bytes at `data` into `to` while the next
// sixteen tokens are all literals and at most `most` are taken; `bit` moves
// past them. How many were taken.
__attribute__((target("avx2"))) int TakeLiterals(const std::uint8_t* data, std::size_t size,
                                                 std::uint64_t& bit, std::uint8_t* to, int most) {
  const int first = static_cast<int>(bit & 7);
  const __m256i pick = _mm256_load_si256(reinterpret_cast<const __m256i*>(kLiteralLanes.pick[first]));
  const __m256i scale = _mm256_load_si256(reinterpret_cast<const __m256i*>(kLiteralLanes.scale[first]));
  std::size_t at = bit >> 3;
  int taken = 0;
  // A step reads 16 bytes at `at` and 16 at `at + 9`.
  while (taken + 16 <= most && at + 25 <= size) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 9));
    const __m256i bytes = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    const __m256i tokens = _mm256_mullo_epi16(_mm256_shuffle_epi8(bytes, pick), scale);
    // The flags are the top bits of the lanes' high bytes.
    if (static_cast<std::uint32_t>(_mm256_movemask_epi8(tokens)) & 0xAAAAAAAAu) break;
    const __m256i literals = _mm256_srli_epi16(tokens, 7);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(literals, literals), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + taken), _mm256_castsi256_si128(packed));
    taken += 16;
    at += 18;
  }
  bit = (static_cast<std::uint64_t>(at) << 3) | static_cast<std::uint64_t>(first);
  return taken;
}

}  // namespace wide
#endif

// A bit reader over compressed data in memory.
class SpanBitReader {
 public:
  explicit SpanBitReader(std::string_view data)
      : begin_(reinterpret_cast<const std::uint8_t*>(data.data())), p_(begin_), end_(p_ + data.size()) {}

  std::uint32_t ReadBits(int count) {
    if (bits_ < count) Refill(count);
    const auto value = static_cast<std::uint32_t>(cache_ >> (64 - count));
    cache_ <<= count;
    bits_ -= count;
    return value;
  }

  // Literal tokens (a 0 flag and eight bits each) into `to`, many at a time
  // while the next tokens are all literals, at most `most` bytes; how many
  // were taken. Data that does not compress is all literals: they are taken
  // straight from the bytes, without a branch per token.
  int TakeLiterals(std::uint8_t* to, int most) {
    // The cached bits end where p_ points.
    std::uint64_t bit = static_cast<std::uint64_t>(p_ - begin_) * 8 - static_cast<std::uint64_t>(bits_);
#if defined(__x86_64__) && defined(__GNUC__)
    const int taken = wide::kHaveWideLiterals && wide::wideLiteralsAllowed
                          ? wide::TakeLiterals(begin_, static_cast<std::size_t>(end_ - begin_), bit, to, most)
                          : TakeLiteralsByWords(bit, to, most);
#else
    const int taken = TakeLiteralsByWords(bit, to, most);
#endif
    if (taken == 0) return 0;
    // The cache starts again at the bit after them.
    p_ = begin_ + (bit >> 3);
    const int skip = static_cast<int>(bit & 7);
    cache_ = static_cast<std::uint64_t>(*p_++) << (56 + skip);
    bits_ = 8 - skip;
    return taken;
  }

 private:
  // TakeLiterals on any processor: eighteen at a time, from three words read
  // straight from the bytes; `bit` moves past them.
  int TakeLiteralsByWords(std::uint64_t& bit, std::uint8_t* to, int most) const {
    constexpr std::uint64_t kSixFlags =
        (1ull << 63) | (1ull << 54) | (1ull << 45) | (1ull << 36) | (1ull << 27) | (1ull << 18);
    const std::uint64_t lastStart = static_cast<std::uint64_t>(end_ - begin_) * 8;
    int taken = 0;
    while (taken + 18 <= most && bit + 108 + 64 <= lastStart) {
      const std::uint64_t first = WordAt(bit);
      const std::uint64_t second = WordAt(bit + 54);
      const std::uint64_t third = WordAt(bit + 108);
      if ((first | second | third) & kSixFlags) break;
      SixLiterals(first, to + taken);
      SixLiterals(second, to + taken + 6);
      SixLiterals(third, to + taken + 12);
      taken += 18;
      bit += 162;
    }
    return taken;
  }

  // The six literals of a word, written as one 8-byte store where the
  // processor is little-endian (its last two bytes are past them: the next
  // literals or the buffer's slack take them).
  static void SixLiterals(std::uint64_t word, std::uint8_t* to) {
    if constexpr (std::endian::native == std::endian::little) {
      // The six 9-bit tokens, flag bits zero, are packed into 48 bits by
      // moving the bytes right by 5, 4, 3, 2, 1 and 0 bits, in three steps
      // of 1, 2 and 4 (byte i sits at bit 45 - 9i, and after the steps at
      // 40 - 8i); the first byte then goes first in memory.
      constexpr auto byteAt = [](int bit) { return std::uint64_t{0xFF} << bit; };
      constexpr std::uint64_t byOne = byteAt(45) | byteAt(27) | byteAt(9);
      constexpr std::uint64_t byTwo = byteAt(26) | byteAt(18);
      constexpr std::uint64_t byFour = byteAt(44) | byteAt(36);
      std::uint64_t packed = word >> 10;
      packed = (packed & ~byOne) | ((packed & byOne) >> 1);
      packed = (packed & ~byTwo) | ((packed & byTwo) >> 2);
      packed = (packed & ~byFour) | ((packed & byFour) >> 4);
      const std::uint64_t bytes = __builtin_bswap64(packed << 16);
      std::memcpy(to, &bytes, 8);
      return;
    }
    to[0] = static_cast<std::uint8_t>(word >> 55);
    to[1] = static_cast<std::uint8_t>(word >> 46);
    to[2] = static_cast<std::uint8_t>(word >> 37);
    to[3] = static_cast<std::uint8_t>(word >> 28);
    to[4] = static_cast<std::uint8_t>(word >> 19);
    to[5] = static_cast<std::uint8_t>(word >> 10);
  }

  // The bits from `bit` on, left-aligned: at least 57 of them are the
  // stream's (eight bytes must be there).
  std::uint64_t WordAt(std::uint64_t bit) const {
    std::uint64_t word;
    std::memcpy(&word, begin_ + (bit >> 3), 8);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word << (bit & 7);
  }

  void Refill(int count) {
    if (end_ - p_ >= 8) {
      // Eight bytes at once; the bits past the whole bytes taken are the
      // stream's own following bits, so taking them again later changes
      // nothing.
      std::uint64_t word;
      std::memcpy(&word, p_, 8);
      if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
      cache_ |= word >> bits_;
      p_ += (63 - bits_) >> 3;
      bits_ |= 56;
      return;
    }
    while (bits_ <= 56 && p_ < end_) {
      cache_ |= static_cast<std::uint64_t>(*p_++) << (56 - bits_);
      bits_ += 8;
    }
    if (bits_ < count) throw TgsDamagedEntry("the compressed data ends too early");
  }

  const std::uint8_t* begin_;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  std::uint64_t cache_ = 0;  // left-aligned
  int bits_ = 0;
};

// Expands `size` bytes token by token. `output` gives the buffer of the
// current block (room for the block and kCopySlack more bytes), is told when
// a block is full and after every match (the progress of a long run);
// returns the position reached in the last block.
template <class Reader, class Output>
int ExpandTokens(Reader& reader, std::int64_t size, Output& output) {
  constexpr int kBlockSize = TgsLZSSCompress::kBlockSize;
  std::uint8_t* block = output.Block();
  int q = 0;
  [[maybe_unused]] int literalRun = 0;
  while (size > 0) {
    const std::uint32_t flag = reader.ReadBits(1);
    if (flag) {
      literalRun = 0;
      const std::uint32_t token = reader.ReadBits(18);
      const int length = static_cast<int>(token >> 12) + TgsLZSSCompress::kMinMatch;
      const int position = static_cast<int>(token & 0xFFF);
      // Only bytes of this block that are already there may be copied, and
      // the copy must stay inside the block and inside the requested size.
      if (position + length > q || q + length > kBlockSize || length > size)
        throw TgsDamagedEntry("a match of the compressed data points outside its block");
      CopyMatch(block + q, block + position, length);
      q += length;
      size -= length;
      output.Matched(size, q);
    } else {
      block[q++] = static_cast<std::uint8_t>(reader.ReadBits(8));
      --size;
      // Data that does not compress is all literals: after a run of eight,
      // the next are taken many at a time (text, whose runs are short, is
      // not slowed by the look).
      if constexpr (requires { reader.TakeLiterals(block, 0); }) {
        if (++literalRun >= 8) {
          const int taken =
              reader.TakeLiterals(block + q, static_cast<int>(std::min<std::int64_t>(size, kBlockSize - q)));
          q += taken;
          size -= taken;
          literalRun = 0;
        }
      }
    }
    if (q == kBlockSize) {
      block = output.BlockFull();
      q = 0;
    }
  }
  return q;
}

}  // namespace

std::int64_t TgsLZSSCompress::Compress(QIODevice& in, QIODevice& out, std::int64_t size) {
  TgsBitWriter writer(out);
  bytesDone_ = 0;
  Report(0, size);
  std::array<std::uint8_t, kBlockSize> block{};
  auto matcher = std::make_unique<BlockMatcher>();
  std::int64_t remaining = size;
  while (remaining > 0) {
    const int want = static_cast<int>(std::min<std::int64_t>(remaining, kBlockSize));
    const qint64 got = in.read(reinterpret_cast<char*>(block.data()), want);
    if (got != want) throw TgsStreamError("the data to compress ends early");
    CompressBlock(*matcher, block.data(), want, writer);
    remaining -= want;
    Report(size - remaining, size);
  }
  writer.Flush();
  return size;
}

int TgsLZSSCompress::Decompress(QIODevice& in, QIODevice& out, std::int64_t size) {
  // Each block is written out whole once it is full, the last one at the end.
  struct StreamOutput {
    TgsLZSSCompress& codec;
    QIODevice& out;
    std::int64_t total;
    std::array<std::uint8_t, kBlockSize + kCopySlack> block{};
    void Write(int count) {
      if (count > 0 && out.write(reinterpret_cast<const char*>(block.data()), count) != count)
        throw TgsStreamError("the expanded data could not be written");
    }
    std::uint8_t* Block() { return block.data(); }
    std::uint8_t* BlockFull() {
      Write(kBlockSize);
      return block.data();
    }
    void Matched(std::int64_t remaining, int) { codec.Report(total - remaining, total); }
  };
  TgsBitReader reader(in);
  auto output = std::make_unique<StreamOutput>(StreamOutput{*this, out, size});
  bytesDone_ = 0;
  Report(0, size);
  const int q = ExpandTokens(reader, size, *output);
  output->Write(q);
  bytesDone_ = size;
  return q;
}

std::string LzssCompress(std::string_view data, const TgsProgress& progress) {
  QByteArray input = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
  QBuffer in(&input);
  in.open(QIODevice::ReadOnly);
  QByteArray output;
  QBuffer out(&output);
  out.open(QIODevice::WriteOnly);
  TgsLZSSCompress codec;
  codec.SetProgress(progress);
  codec.Compress(in, out, static_cast<std::int64_t>(data.size()));
  out.close();
  return output.toStdString();
}

bool LzssExpand(std::string_view compressed, std::int64_t size, std::string& out,
                const TgsProgress& progress) {
  if (size < 0) {
    out.clear();
    return false;
  }
  // Expanded straight into the result, block after block.
  struct MemoryOutput {
    std::string& out;
    const TgsProgress& progress;
    std::int64_t total;
    std::int64_t blockStart = 0;
    std::uint8_t* Block() { return reinterpret_cast<std::uint8_t*>(out.data()) + blockStart; }
    std::uint8_t* BlockFull() {
      blockStart += TgsLZSSCompress::kBlockSize;
      return Block();
    }
    void Matched(std::int64_t remaining, int) {
      if (progress) progress(total - remaining, total);
    }
  };
  // A token of 19 bits gives at most 66 bytes: more than that from the
  // compressed bytes at hand can only end in running out of bits.
  if (size / 28 > static_cast<std::int64_t>(compressed.size()) + 3) {
    out.clear();
    return false;
  }
  // Every byte up to `size` is written by the expansion: the room a reused
  // buffer already has is not filled with zeros first (only what it grows by).
  out.resize(static_cast<std::size_t>(size) + kCopySlack);
  SpanBitReader reader(compressed);
  MemoryOutput output{out, progress, size};
  if (progress) progress(0, size);
  try {
    ExpandTokens(reader, size, output);
  } catch (const TgsDamagedEntry&) {
    out.clear();
    return false;
  }
  out.resize(static_cast<std::size_t>(size));
  return true;
}

void SetWideLiteralUnpacking(bool allowed) {
#if defined(__x86_64__) && defined(__GNUC__)
  wide::wideLiteralsAllowed = allowed;
#else
  (void)allowed;
#endif
}

}  // namespace pm
