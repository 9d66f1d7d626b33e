// MSB-first bit reader over the elementary-stream buffer. Peeks read from a big-endian 64-bit
// window loaded at a byte boundary, so a buffer handed to it must carry kBitReaderPadding
// readable bytes behind its last valid one; beyond valid + padding it yields zero bits and never
// touches memory, so a truncated or damaged stream runs into a run of zeros (which ends every
// slice) instead of an overrun. A reader may instead be given only the bytes read so far and a
// source that supplies more when it reaches their end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nemra {

constexpr size_t kBitReaderPadding = 8;  // bytes behind the valid data that peeks may read

class BitReader {
 public:
  // Supplies more of the data once the reader reaches the end of what it was given.
  class Source {
   public:
    // Called when the reader needs bytes [0, bytes) of its data; answers with Supply or Settle.
    virtual void Extend(BitReader& br, size_t bytes) = 0;

   protected:
    ~Source() = default;
  };

  // data[0 .. size + kBitReaderPadding) must be readable.
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size), limit_(size + kBitReaderPadding) { Load(0); }
  // data[0 .. known) is readable and valid; source supplies what lies behind it.
  BitReader(const uint8_t* data, size_t known, Source* source)
      : data_(data), size_(known), limit_(known), source_(source) {
    Load(0);
  }

  // For a source: data[0 .. known) is now readable and valid, and more may follow.
  void Supply(const uint8_t* data, size_t known) {
    data_ = data;
    size_ = known;
    limit_ = known;
  }
  // For a source: the data end after size bytes, as for the two-argument constructor.
  void Settle(const uint8_t* data, size_t size) {
    data_ = data;
    size_ = size;
    limit_ = size + kBitReaderPadding;
    source_ = nullptr;
  }

  // The next n bits (1 … 25) without consuming them. They come from a 64-bit window loaded at a
  // byte boundary and reloaded only when it no longer holds them, so that a peek in a decoding
  // loop is two shifts rather than a load.
  uint32_t Peek(int n) {
    size_t offset = pos_ - windowStart_;
    if (offset + static_cast<size_t>(n) > 64) [[unlikely]] {
      Load(pos_ >> 3);
      offset = pos_ & 7;
    }
    return static_cast<uint32_t>((window_ << offset) >> (64 - n));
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
  bool Overrun() {
    if (pos_ > size_ * 8 && source_ != nullptr) [[unlikely]]
      source_->Extend(*this, (pos_ + 7) >> 3);
    return pos_ > size_ * 8;
  }

 private:
  friend class LocalBits;

  // The window: the eight bytes from byte on, big-endian; those at or beyond valid + padding
  // read as 0.
  void Load(size_t byte) {
    if (byte + 8 > limit_ && source_ != nullptr) [[unlikely]]
      source_->Extend(*this, byte + 8);
    uint64_t word = 0;
    if (byte + 8 <= limit_) [[likely]] {
      std::memcpy(&word, data_ + byte, sizeof word);
      if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    } else {
      for (size_t i = 0; i < 8; ++i) {
        const size_t b = byte + i;
        word = (word << 8) | (b < limit_ ? uint64_t{data_[b]} : 0u);
      }
    }
    window_ = word;
    windowStart_ = byte * 8;
  }

  const uint8_t* data_;
  size_t size_;   // valid bytes
  size_t limit_;  // readable bytes
  Source* source_ = nullptr;
  size_t pos_ = 0;
  uint64_t window_ = 0;
  size_t windowStart_ = 0;  // bit position of the window's first bit
};

// A reader's position held in locals for a decoding loop, so that consuming a code is one shift
// of a register instead of a store and reload of the reader. Bits() holds the next bits
// left-aligned, at least kValid of them valid after Fill(); the bits are those the
// reader's own peeks give. Commit() hands the position back before the reader is used again.
class LocalBits {
 public:
  static constexpr int kValid = 25;

  explicit LocalBits(BitReader& br) : br_(br), start_(br.windowStart_), offset_(br.pos_ - br.windowStart_) {
    bits_ = offset_ < 64 ? br.window_ << offset_ : 0;
    Fill();
  }

  // Reloads the window when fewer than kValid of its bits are left.
  void Fill() {
    if (offset_ > 64 - kValid) [[unlikely]] {
      const size_t pos = start_ + offset_;
      br_.Load(pos >> 3);
      start_ = br_.windowStart_;
      offset_ = pos & 7;
      bits_ = br_.window_ << offset_;
    }
  }
  uint64_t Bits() const { return bits_; }
  // n of at most kValid bits, after a Fill.
  void Skip(int n) {
    bits_ <<= n;
    offset_ += static_cast<size_t>(n);
  }
  void Commit() { br_.pos_ = start_ + offset_; }

 private:
  BitReader& br_;
  uint64_t bits_;  // the window from the next bit on
  size_t start_;   // the window's bit position, as the reader holds it
  size_t offset_;  // bits of the window consumed
};

}  // namespace nemra
