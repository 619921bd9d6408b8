#pragma once
// The LZSS codec of parcel entries.
//
// The data is coded in blocks of 4096 bytes, each on its own (no token refers
// to an earlier block), as one continuous bit stream without header:
//   literal: bit 0, then the byte (8 bits)
//   match:   bit 1, then length - 3 (6 bits, lengths 3..66), then the
//            position of the first byte to copy within the current block
//            (12 bits).
// The caller stores the uncompressed size (and the compressed size where it
// needs it). Readers ignore the unused low bits of the last byte (see
// TgsBitWriter::Flush for what they hold).
#include <QIODevice>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/compress/TgsBitStream.h"

namespace pm {

// Progress of a long run: bytes done out of the total. The parcel code hands
// in a function that moves its progress window and lets window messages run.
using TgsProgress = std::function<void(std::int64_t done, std::int64_t total)>;

class TgsCompress {
 public:
  virtual ~TgsCompress() = default;
  // Codes `size` bytes of `in` into `out`; returns the number of input bytes.
  virtual std::int64_t Compress(QIODevice& in, QIODevice& out, std::int64_t size) = 0;
  // Produces `size` bytes from the compressed data at the position of `in`;
  // returns the position within the last block reached. The reader takes
  // whole 4096-byte buffers, so `in` may be left past the end of the
  // compressed data: the caller positions it for whatever follows.
  virtual int Decompress(QIODevice& in, QIODevice& out, std::int64_t size) = 0;

  void SetProgress(TgsProgress progress) { progress_ = std::move(progress); }
  std::int64_t BytesDone() const { return bytesDone_; }

 protected:
  void Report(std::int64_t done, std::int64_t total) {
    bytesDone_ = done;
    if (progress_) progress_(done, total);
  }
  std::int64_t bytesDone_ = 0;
  TgsProgress progress_;
};

class TgsLZSSCompress : public TgsCompress {
 public:
  static constexpr int kBlockSize = 4096;
  static constexpr int kMinMatch = 3;
  static constexpr int kMaxMatch = 66;

  // Throws TgsStreamError when the input ends before `size` bytes or the
  // output refuses a write.
  std::int64_t Compress(QIODevice& in, QIODevice& out, std::int64_t size) override;
  // Throws TgsDamagedEntry for a token that would copy from outside the bytes
  // of its block produced so far, write past the block or past `size`, or
  // when the input ends first; nothing is ever written outside the block
  // buffer. Throws TgsStreamError when the output refuses a write.
  int Decompress(QIODevice& in, QIODevice& out, std::int64_t size) override;
};

// In-memory forms for callers that hold the whole entry.
std::string LzssCompress(std::string_view data, const TgsProgress& progress = {});
// False (and `out` unspecified) when the compressed data is damaged.
bool LzssExpand(std::string_view compressed, std::int64_t size, std::string& out,
                const TgsProgress& progress = {});

// Long runs of literals are unpacked with the processor's wide instructions
// where it has them. Turned off, every processor's path is taken: tests use it
// to check that path on a processor that would never take it.
void SetWideLiteralUnpacking(bool allowed);

}  // namespace pm
