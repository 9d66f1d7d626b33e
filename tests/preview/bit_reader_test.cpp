#include "preview/bit_reader.h"

#include <gtest/gtest.h>

#include <memory>

#include "bit_string.h"

namespace nemra {
namespace {

TEST(BitReaderTest, PeekSkipAndGetAcrossByteBoundaries) {
  const auto s = testing::MakeBits("1011 0011 1100 0101 0000 1111 1010 1010 1100");
  BitReader br(s.bytes.data(), s.size);
  EXPECT_EQ(br.Peek(4), 0b1011u);
  EXPECT_EQ(br.Get(3), 0b101u);
  EXPECT_EQ(br.Peek(25), 0b1001111000101000011111010u);
  br.Skip(7);
  EXPECT_EQ(br.BitPosition(), 10u);
  EXPECT_EQ(br.Get(6), 0b000101u);
  EXPECT_EQ(br.GetLong(20), 0b00001111101010101100u);
  EXPECT_FALSE(br.Overrun());
  EXPECT_EQ(br.Get(1), 0u);  // the zero fill of the last byte
  br.AlignToByte();
  EXPECT_EQ(br.BytePosition(), 5u);
}

TEST(BitReaderTest, ReadsZerosBeyondThePaddingWithoutTouchingMemory) {
  // Exactly valid + padding bytes on the heap, so AddressSanitizer sees any read beyond them.
  constexpr size_t kValid = 3;
  auto buf = std::make_unique<uint8_t[]>(kValid + kBitReaderPadding);
  for (size_t i = 0; i < kValid + kBitReaderPadding; ++i) buf[i] = 0xFF;
  BitReader br(buf.get(), kValid);
  br.Skip(24);
  EXPECT_FALSE(br.Overrun());
  EXPECT_EQ(br.Peek(8), 0xFFu);  // padding is readable as it stands
  br.Skip(1);
  EXPECT_TRUE(br.Overrun());
  br.Skip(8 * static_cast<int>(kBitReaderPadding) - 9);  // last padding bits and beyond
  EXPECT_EQ(br.Peek(16), 0xFF00u);
  br.Skip(1000);
  EXPECT_EQ(br.Peek(25), 0u);
}

TEST(BitReaderTest, LocalBitsGiveTheReadersBitsAndHandThePositionBack) {
  // Every pair of skips from every start, across reloads, the padding and the zeros beyond it.
  constexpr size_t kValid = 5;
  auto buf = std::make_unique<uint8_t[]>(kValid + kBitReaderPadding);
  for (size_t i = 0; i < kValid + kBitReaderPadding; ++i) buf[i] = static_cast<uint8_t>(0x9D * (i + 1));
  for (int start = 0; start < 8 * static_cast<int>(kValid + kBitReaderPadding) + 40; ++start) {
    for (int step = 1; step <= LocalBits::kValid; step += 3) {
      BitReader expected(buf.get(), kValid), br(buf.get(), kValid);
      expected.Skip(start);
      br.Skip(start);
      LocalBits bits(br);
      for (int k = 0; k < 4; ++k) {
        bits.Fill();
        ASSERT_EQ(static_cast<uint32_t>(bits.Bits() >> (64 - LocalBits::kValid)), expected.Peek(LocalBits::kValid))
            << "start " << start << ", step " << step << ", skip " << k;
        bits.Skip(step);
        expected.Skip(step);
      }
      bits.Commit();
      EXPECT_EQ(br.BitPosition(), expected.BitPosition());
      EXPECT_EQ(br.Peek(25), expected.Peek(25));
    }
  }
}

// Hands the reader exactly the bytes it asks for, as long as there are any, then ends the data.
class ByteSource final : public BitReader::Source {
 public:
  ByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void Extend(BitReader& br, size_t bytes) override {
    ++calls;
    if (bytes <= size_) {
      br.Supply(data_, bytes);
    } else {
      br.Settle(data_, size_);
    }
  }
  int calls = 0;

 private:
  const uint8_t* data_;
  size_t size_;
};

TEST(BitReaderTest, ASourceGivesTheBitsAndTheEndOfTheWholeBuffer) {
  constexpr size_t kValid = 40;
  uint8_t buf[kValid + kBitReaderPadding];
  for (size_t i = 0; i < sizeof buf; ++i) buf[i] = static_cast<uint8_t>(i * 37 + 11);
  BitReader whole(buf, kValid);
  ByteSource source(buf, kValid);
  BitReader supplied(buf, 0, &source);
  // Widths that cross every byte and window boundary, and skips past the loaded window that only
  // the overrun check sees, on past the valid bytes and the padding.
  for (int step = 0; step < 60; ++step) {
    const int n = 1 + (step * 7) % 25;
    if (step % 6 == 5) {
      supplied.Skip(70);
      whole.Skip(70);
    }
    ASSERT_EQ(supplied.Overrun(), whole.Overrun()) << "step " << step;
    ASSERT_EQ(supplied.Peek(25), whole.Peek(25)) << "step " << step;
    ASSERT_EQ(supplied.Get(n), whole.Get(n)) << "step " << step;
  }
  EXPECT_TRUE(supplied.Overrun());
  EXPECT_GT(source.calls, 1);
}

}  // namespace
}  // namespace nemra
