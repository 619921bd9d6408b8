#include "foundation/compress/TgsBitStream.h"

namespace pm {

TgsBitWriter::TgsBitWriter(QIODevice& out) : out_(out) {}

TgsBitWriter::~TgsBitWriter() {
  try {
    if (byteIndex_ > 0 || bitIndex_ > 0) Flush();
  } catch (...) {
    // A destructor cannot report; callers that care call Flush themselves.
  }
}

void TgsBitWriter::WriteBuffer(int bytes) {
  if (bytes <= 0) return;
  if (out_.write(reinterpret_cast<const char*>(buffer_.data()), bytes) != bytes)
    throw TgsStreamError("the compressed data could not be written");
}

void TgsBitWriter::WriteBit(bool bit) {
  const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> bitIndex_);
  if (bit)
    buffer_[byteIndex_] |= mask;
  else
    buffer_[byteIndex_] &= static_cast<std::uint8_t>(~mask);
  ++bitsWritten_;
  if (++bitIndex_ == 8) {
    bitIndex_ = 0;
    if (++byteIndex_ == kBufferSize) {
      WriteBuffer(kBufferSize);
      byteIndex_ = 0;
    }
  }
}

void TgsBitWriter::WriteBits8(std::uint8_t byte) { WriteBits(byte, 8); }

void TgsBitWriter::WriteBits(std::uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) WriteBit(((value >> i) & 1u) != 0);
}

void TgsBitWriter::Flush() {
  const int bytes = byteIndex_ + (bitIndex_ > 0 ? 1 : 0);
  WriteBuffer(bytes);
  // Later bits start a new byte; clearing keeps the padding bits at zero.
  buffer_.fill(0);
  byteIndex_ = 0;
  bitIndex_ = 0;
}

TgsBitReader::TgsBitReader(QIODevice& in) : in_(in) { Fill(); }

void TgsBitReader::Fill() {
  const qint64 got = in_.read(reinterpret_cast<char*>(buffer_.data()), kBufferSize);
  available_ = got > 0 ? static_cast<int>(got) : 0;
  byteIndex_ = 0;
  bitIndex_ = 0;
}

bool TgsBitReader::ReadBit() {
  if (byteIndex_ >= available_) throw TgsDamagedEntry("the compressed data ends too early");
  const bool bit = (buffer_[byteIndex_] & (0x80u >> bitIndex_)) != 0;
  ++bitsRead_;
  if (++bitIndex_ == 8) {
    bitIndex_ = 0;
    if (++byteIndex_ == kBufferSize) Fill();
  }
  return bit;
}

std::uint8_t TgsBitReader::ReadBits8() { return static_cast<std::uint8_t>(ReadBits(8)); }

std::uint32_t TgsBitReader::ReadBits(int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 1) | (ReadBit() ? 1u : 0u);
  return value;
}

}  // namespace pm
