#include "foundation/compress/TgsBitStream.h"

namespace pm {

TgsBitWriter::TgsBitWriter(QIODevice& out) : out_(out) {}

TgsBitWriter::~TgsBitWriter() {
  try {
    if (byteIndex_ > 0 || pendingBits_ > 0) Flush();
  } catch (...) {
    // A destructor cannot report; callers that care call Flush themselves.
  }
}

void TgsBitWriter::WriteBuffer(int bytes) {
  if (bytes <= 0) return;
  if (out_.write(reinterpret_cast<const char*>(buffer_.data()), bytes) != bytes)
    throw TgsStreamError("the compressed data could not be written");
}

void TgsBitWriter::PutWord() {
  pendingBits_ -= 32;
  const auto word = static_cast<std::uint32_t>(pending_ >> pendingBits_);
  buffer_[byteIndex_] = static_cast<std::uint8_t>(word >> 24);
  buffer_[byteIndex_ + 1] = static_cast<std::uint8_t>(word >> 16);
  buffer_[byteIndex_ + 2] = static_cast<std::uint8_t>(word >> 8);
  buffer_[byteIndex_ + 3] = static_cast<std::uint8_t>(word);
  byteIndex_ += 4;
  if (byteIndex_ == kBufferSize) {
    WriteBuffer(kBufferSize);
    byteIndex_ = 0;
  }
}

void TgsBitWriter::Flush() {
  // The pending bits (fewer than 32) as whole bytes; they always fit, as the
  // buffer fills in words. The unused low bits of a partly filled last byte
  // keep what the buffer held there (zero until the buffer has once been
  // written out whole), as bit-by-bit writing into the buffer leaves them.
  while (pendingBits_ > 0) {
    if (pendingBits_ >= 8) {
      pendingBits_ -= 8;
      buffer_[byteIndex_++] = static_cast<std::uint8_t>(pending_ >> pendingBits_);
    } else {
      const int unused = 8 - pendingBits_;
      const auto bits = static_cast<std::uint8_t>(pending_ << unused);
      const auto keep = static_cast<std::uint8_t>(buffer_[byteIndex_] & ((1u << unused) - 1));
      buffer_[byteIndex_++] = static_cast<std::uint8_t>(bits | keep);
      pendingBits_ = 0;
    }
  }
  pending_ = 0;
  WriteBuffer(byteIndex_);
  // Later bits start a new byte in a clear buffer.
  buffer_.fill(0);
  byteIndex_ = 0;
}

TgsBitReader::TgsBitReader(QIODevice& in) : in_(in) { Fill(); }

void TgsBitReader::Fill() {
  const qint64 got = in_.read(reinterpret_cast<char*>(buffer_.data()), kBufferSize);
  available_ = got > 0 ? static_cast<int>(got) : 0;
  byteIndex_ = 0;
}

void TgsBitReader::Refill(int count) {
  // Whole bytes while they fit into the 64-bit cache.
  while (cachedBits_ <= 56) {
    if (byteIndex_ == available_) {
      if (cachedBits_ >= count) return;
      // The buffer is used up: a full one may be followed by more data.
      if (available_ == kBufferSize) Fill();
      if (byteIndex_ == available_) throw TgsDamagedEntry("the compressed data ends too early");
    }
    cache_ |= static_cast<std::uint64_t>(buffer_[byteIndex_++]) << (56 - cachedBits_);
    cachedBits_ += 8;
  }
}

}  // namespace pm
