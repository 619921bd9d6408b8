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
  // Writes out the bits still buffered (the partly filled last byte with its
  // unused low bits clear). Errors at this point cannot be reported; call
  // Flush first where they matter.
  ~TgsBitWriter();
  TgsBitWriter(const TgsBitWriter&) = delete;
  TgsBitWriter& operator=(const TgsBitWriter&) = delete;

  void WriteBit(bool bit);
  void WriteBits8(std::uint8_t byte);
  // The low `count` bits of value, most significant first.
  void WriteBits(std::uint32_t value, int count);
  // Writes the buffered bytes, the partly filled one included; later bits go
  // on in a fresh buffer. Throws TgsStreamError when the stream refuses.
  void Flush();
  std::int64_t BitsWritten() const { return bitsWritten_; }

 private:
  void WriteBuffer(int bytes);
  QIODevice& out_;
  std::array<std::uint8_t, kBufferSize> buffer_{};
  int byteIndex_ = 0;
  int bitIndex_ = 0;
  std::int64_t bitsWritten_ = 0;
  bool flushed_ = false;
};

class TgsBitReader {
 public:
  static constexpr int kBufferSize = 4096;
  // Reads the first 4096 bytes (or as many as the stream has).
  explicit TgsBitReader(QIODevice& in);
  TgsBitReader(const TgsBitReader&) = delete;
  TgsBitReader& operator=(const TgsBitReader&) = delete;

  // Throws TgsDamagedEntry when the stream has no more bits.
  bool ReadBit();
  std::uint8_t ReadBits8();
  std::uint32_t ReadBits(int count);
  std::int64_t BitsRead() const { return bitsRead_; }

 private:
  void Fill();
  QIODevice& in_;
  std::array<std::uint8_t, kBufferSize> buffer_{};
  int available_ = 0;  // valid bytes in buffer_
  int byteIndex_ = 0;
  int bitIndex_ = 0;
  std::int64_t bitsRead_ = 0;
};

}  // namespace pm
