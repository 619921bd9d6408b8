#include "foundation/compress/TgsLZSSCompress.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <vector>

namespace pm {
namespace {

// Finds matches exactly as the plain scan of the format does (every earlier
// start of the block tried in order, the earliest of equal lengths kept), but
// walks only the starts whose first three bytes equal those at the position:
// any other start gives less than three bytes and can never be chosen.
class BlockMatcher {
 public:
  static constexpr int kHashSize = 1 << 13;

  BlockMatcher(const std::uint8_t* data, int n) : data_(data), n_(n), next_(static_cast<std::size_t>(n), -1) {
    head_.fill(-1);
    std::array<int, kHashSize> last;
    last.fill(-1);
    // Forward chains in increasing position order, built back to front.
    for (int c = n - 3; c >= 0; --c) {
      const int h = Hash(c);
      next_[c] = last[h];
      last[h] = c;
    }
    head_ = last;
  }

  // Best match at p: length (0 when none of at least 3) and start.
  void Find(int p, int& bestLength, int& bestStart) const {
    bestLength = 0;
    bestStart = 0;
    if (n_ - p < 3 || p < 3) return;
    // The block's last byte is never part of a match.
    const int tailLimit = n_ - 1 - p;
    if (tailLimit < TgsLZSSCompress::kMinMatch) return;
    for (int c = head_[Hash(p)]; c >= 0 && c <= p - 3; c = next_[c]) {
      // A match never reaches into the bytes being coded.
      const int limit = std::min({TgsLZSSCompress::kMaxMatch, p - c, tailLimit});
      if (limit <= bestLength) continue;
      int k = 0;
      while (k < limit && data_[c + k] == data_[p + k]) ++k;
      if (k > bestLength) {
        bestLength = k;
        bestStart = c;
        if (k == TgsLZSSCompress::kMaxMatch) break;
      }
    }
    if (bestLength < TgsLZSSCompress::kMinMatch) bestLength = 0;
  }

 private:
  int Hash(int i) const {
    const unsigned v = (unsigned(data_[i]) << 16) | (unsigned(data_[i + 1]) << 8) | unsigned(data_[i + 2]);
    return static_cast<int>((v * 2654435761u) >> (32 - 13));
  }
  const std::uint8_t* data_;
  int n_;
  std::vector<int> next_;
  std::array<int, kHashSize> head_{};
};

void CompressBlock(const std::uint8_t* data, int n, TgsBitWriter& writer) {
  BlockMatcher matcher(data, n);
  int p = 0;
  while (p < n) {
    int length = 0, start = 0;
    matcher.Find(p, length, start);
    if (length < TgsLZSSCompress::kMinMatch) {
      writer.WriteBit(false);
      writer.WriteBits8(data[p]);
      ++p;
    } else {
      writer.WriteBit(true);
      writer.WriteBits(static_cast<std::uint32_t>(length - TgsLZSSCompress::kMinMatch), 6);
      writer.WriteBits(static_cast<std::uint32_t>(start), 12);
      p += length;
    }
  }
}

}  // namespace

std::int64_t TgsLZSSCompress::Compress(QIODevice& in, QIODevice& out, std::int64_t size) {
  TgsBitWriter writer(out);
  bytesDone_ = 0;
  Report(0, size);
  std::array<std::uint8_t, kBlockSize> block{};
  std::int64_t remaining = size;
  while (remaining > 0) {
    const int want = static_cast<int>(std::min<std::int64_t>(remaining, kBlockSize));
    const qint64 got = in.read(reinterpret_cast<char*>(block.data()), want);
    if (got != want) throw TgsStreamError("the data to compress ends early");
    CompressBlock(block.data(), want, writer);
    remaining -= want;
    Report(size - remaining, size);
  }
  writer.Flush();
  return size;
}

int TgsLZSSCompress::Decompress(QIODevice& in, QIODevice& out, std::int64_t size) {
  TgsBitReader reader(in);
  std::array<std::uint8_t, kBlockSize> block{};
  const std::int64_t total = size;
  bytesDone_ = 0;
  Report(0, total);
  int q = 0;
  int written = 0;  // bytes of the block already handed to `out`
  auto writeOut = [&] {
    const int count = q - written;
    if (count > 0 && out.write(reinterpret_cast<const char*>(block.data() + written), count) != count)
      throw TgsStreamError("the expanded data could not be written");
    written = q;
  };
  while (size > 0) {
    if (reader.ReadBit()) {
      const int length = static_cast<int>(reader.ReadBits(6)) + kMinMatch;
      const int position = static_cast<int>(reader.ReadBits(12));
      // Only bytes of this block that are already there may be copied, and
      // the copy must stay inside the block and inside the requested size.
      if (position + length > q || q + length > kBlockSize || length > size)
        throw TgsDamagedEntry("a match of the compressed data points outside its block");
      std::copy_n(block.data() + position, length, block.data() + q);
      q += length;
      size -= length;
      writeOut();
      Report(total - size, total);
    } else {
      block[q++] = reader.ReadBits8();
      --size;
    }
    if (q == kBlockSize) {
      writeOut();
      q = 0;
      written = 0;
    }
  }
  writeOut();
  bytesDone_ = total;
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
  out.clear();
  if (size < 0) return false;
  QByteArray input = QByteArray::fromRawData(compressed.data(), static_cast<qsizetype>(compressed.size()));
  QBuffer in(&input);
  in.open(QIODevice::ReadOnly);
  QByteArray output;
  QBuffer sink(&output);
  sink.open(QIODevice::WriteOnly);
  TgsLZSSCompress codec;
  codec.SetProgress(progress);
  try {
    codec.Decompress(in, sink, size);
  } catch (const TgsDamagedEntry&) {
    return false;
  }
  out = output.toStdString();
  return true;
}

}  // namespace pm
