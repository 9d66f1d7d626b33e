// MSB-first bit reader over the elementary-stream buffer. Peeks load a big-endian 32-bit word at
// the current byte, so a buffer handed to it must carry kBitReaderPadding readable bytes behind
// its last valid one; beyond valid + padding it yields zero bits and never touches memory, so a
// truncated or damaged stream runs into a run of zeros (which ends every slice) instead of an
// overrun.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

constexpr size_t kBitReaderPadding = 8;  // bytes behind the valid data that peeks may read

class BitReader {
 public:
  // data[0 .. size + kBitReaderPadding) must be readable.
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // The next n bits (1 … 25) without consuming them.
  uint32_t Peek(int n) const {
    const size_t byte = pos_ >> 3;
    uint32_t word = 0;
    if (byte + 4 <= size_ + kBitReaderPadding) {
      const uint8_t* p = data_ + byte;
      word = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
    } else {
      for (size_t i = 0; i < 4; ++i) {
        const size_t b = byte + i;
        word = (word << 8) | (b < size_ + kBitReaderPadding ? uint32_t{data_[b]} : 0u);
      }
    }
    return (word << (pos_ & 7)) >> (32 - n);
  }
  void Skip(int n) { pos_ += static_cast<size_t>(n); }
  uint32_t Get(int n) {
    const uint32_t v = Peek(n);
    Skip(n);
    return v;
  }
  // Up to 32 bits, in two reads.
  uint32_t GetLong(int n) {
    if (n <= 16) return Get(n);
    const uint32_t hi = Get(n - 16);
    return (hi << 16) | Get(16);
  }
  bool GetFlag() { return Get(1) != 0; }
  void AlignToByte() { pos_ = (pos_ + 7) & ~size_t{7}; }

  size_t BitPosition() const { return pos_; }
  size_t BytePosition() const { return (pos_ + 7) >> 3; }
  // True once the reader has consumed bits beyond the valid data.
  bool Overrun() const { return pos_ > size_ * 8; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace nemra
