#pragma once
// Bit streams of the LZSS codec: fields are written most significant bit
// first, and bits fill each byte from its most significant bit down. Both
// sides move whole 4096-byte buffers to and from their stream.
#include <QIODevice>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace pm {

// A compressed entry that cannot be expanded: a token points outside its
// block or past the requested size, or the input ends too early. Parcels come
// from the network, so this is an ordinary outcome, not a program fault.
class TgsDamagedEntry : public std::runtime_error {
 public:
  explicit TgsDamagedEntry(const std::string& what) : std::runtime_error(what) {}
};

// The stream refused a read or a write.
class TgsStreamError : public std::runtime_error {
 public:
  explicit TgsStreamError(const std::string& what) : std::runtime_error(what) {}
};

class TgsBitWriter {
 public:
  static constexpr int kBufferSize = 4096;
  explicit TgsBitWriter(QIODevice& out);
  // Writes out the bits still buffered, as Flush does. Errors at this point cannot be reported; call
  // Flush first where they matter.
  ~TgsBitWriter();
  TgsBitWriter(const TgsBitWriter&) = delete;
  TgsBitWriter& operator=(const TgsBitWriter&) = delete;

  void WriteBit(bool bit) { WriteBits(bit ? 1u : 0u, 1); }
  void WriteBits8(std::uint8_t byte) { WriteBits(byte, 8); }
  // The low `count` bits of value (count 1 to 32), most significant first.
  void WriteBits(std::uint32_t value, int count) {
    pending_ = (pending_ << count) | (value & (0xFFFFFFFFu >> (32 - count)));
    pendingBits_ += count;
    bitsWritten_ += count;
    if (pendingBits_ >= 32) PutWord();
  }
  // Writes the buffered bytes, the partly filled one included (its unused
  // low bits as the buffer held them: zero unless the buffer has already
  // been written out whole once); later bits go on in a fresh buffer. Throws TgsStreamError when the stream
  // refuses.
  void Flush();
  std::int64_t BitsWritten() const { return bitsWritten_; }

 private:
  void WriteBuffer(int bytes);
  // Moves the oldest 32 pending bits into the buffer.
  void PutWord();
  QIODevice& out_;
  std::array<std::uint8_t, kBufferSize> buffer_{};
  int byteIndex_ = 0;  // whole bytes in buffer_ (a multiple of 4 between flushes)
  // Bits not yet in the buffer, right-aligned: fewer than 32 between calls.
  std::uint64_t pending_ = 0;
  int pendingBits_ = 0;
  std::int64_t bitsWritten_ = 0;
};

class TgsBitReader {
 public:
  static constexpr int kBufferSize = 4096;
  // Reads the first 4096 bytes (or as many as the stream has).
  explicit TgsBitReader(QIODevice& in);
  TgsBitReader(const TgsBitReader&) = delete;
  TgsBitReader& operator=(const TgsBitReader&) = delete;

  // Throws TgsDamagedEntry when the stream has no more bits.
  bool ReadBit() { return ReadBits(1) != 0; }
  std::uint8_t ReadBits8() { return static_cast<std::uint8_t>(ReadBits(8)); }
  // `count` bits (1 to 32), the first read the most significant.
  std::uint32_t ReadBits(int count) {
    if (cachedBits_ < count) Refill(count);
    const std::uint32_t value = static_cast<std::uint32_t>(cache_ >> (64 - count));
    cache_ <<= count;
    cachedBits_ -= count;
    bitsRead_ += count;
    return value;
  }
  std::int64_t BitsRead() const { return bitsRead_; }

 private:
  void Fill();
  // Brings at least `count` bits into the cache, taking the next buffer from
  // the stream only once a bit of it is needed.
  void Refill(int count);
  QIODevice& in_;
  std::array<std::uint8_t, kBufferSize> buffer_{};
  int available_ = 0;  // valid bytes in buffer_
  int byteIndex_ = 0;  // next byte of buffer_ not yet in the cache
  // Bits taken from the buffer but not yet read, left-aligned.
  std::uint64_t cache_ = 0;
  int cachedBits_ = 0;
  std::int64_t bitsRead_ = 0;
};

}  // namespace pm
