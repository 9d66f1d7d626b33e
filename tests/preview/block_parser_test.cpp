#include "preview/block_parser.h"

#include <gtest/gtest.h>

#include "bit_string.h"
#include "preview/decode_errors.h"

namespace nemra {
namespace {

struct Parsed {
  int32_t result;
  int32_t scan[64];
  int32_t predictor;
  size_t bitsRead;
};

Parsed Parse(const std::string& bits, BlockCoding coding, int32_t predictor = 128) {
  const auto s = testing::MakeBits(bits);
  BitReader br(s.bytes.data(), s.size);
  Parsed p{};
  p.predictor = predictor;
  p.result = ParseBlock(br, coding, p.predictor, p.scan);
  p.bitsRead = br.BitPosition();
  return p;
}

constexpr BlockCoding kIntraLuma{true, false, false};
constexpr BlockCoding kNonIntra{false, false, false};

TEST(BlockParserTest, EscapeLevelsOf2048AndAboveAreNegative) {
  struct Case {
    const char* level12;
    int32_t level;
  };
  for (const Case& c : {Case{"1000 0000 0000", -2048}, Case{"1111 1111 1111", -1}, Case{"0111 1111 1111", 2047},
                        Case{"0000 0000 0101", 5}}) {
    // DC size 0, escape with run 2 and the level, end of block.
    const Parsed p = Parse(std::string("100 000001 000010 ") + c.level12 + " 10", kIntraLuma);
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.scan[0], 128);
    EXPECT_EQ(p.scan[1], 0);
    EXPECT_EQ(p.scan[2], 0);
    EXPECT_EQ(p.scan[3], c.level) << c.level12;
    EXPECT_EQ(p.bitsRead, 3u + 6 + 6 + 12 + 2);
  }
}

TEST(BlockParserTest, FirstNonIntraCodeIsNeverEndOfBlock) {
  Parsed p = Parse("10 10", kNonIntra);
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.scan[0], 1);
  EXPECT_EQ(p.bitsRead, 4u);
  p = Parse("11 10", kNonIntra);
  EXPECT_EQ(p.scan[0], -1);
  EXPECT_EQ(p.bitsRead, 4u);
  // After the first coefficient "11s" is run 0, level 1 again and "10" ends the block.
  p = Parse("10 110 0111 10", kNonIntra);
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.scan[0], 1);
  EXPECT_EQ(p.scan[1], 1);
  EXPECT_EQ(p.scan[2], 0);
  EXPECT_EQ(p.scan[3], -1);  // "011 1": run 1, level -1
}

TEST(BlockParserTest, DcDifferentialUpdatesThePredictor) {
  // Luma size 3 ("101"), bits 010: below 4, so 2 - 7 = -5.
  Parsed p = Parse("101 010 10", kIntraLuma, 128);
  EXPECT_EQ(p.scan[0], 123);
  EXPECT_EQ(p.predictor, 123);
  // Chroma size 2 ("10"), bits 11: +3; table one ends with "0110".
  p = Parse("10 11 0110", BlockCoding{true, true, true}, 1024);
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.predictor, 1027);
  EXPECT_EQ(p.bitsRead, 8u);
  // Table one: "10s" is run 0, level 1 and "110s" level 2.
  p = Parse("100 100 1101 0110", BlockCoding{true, false, true});
  EXPECT_EQ(p.scan[1], 1);
  EXPECT_EQ(p.scan[2], -2);
}

TEST(BlockParserTest, DamagedCodesEndTheBlockWithTheirErrorCode) {
  // Sixteen zeros decode to nothing.
  EXPECT_EQ(Parse("100 0000 0000 0000 0000", kIntraLuma).result, kErrCoefficientCode);
  // Run 63 after the DC would pass position 63; the level is not stored.
  Parsed p = Parse("100 000001 111111 0000 0000 0001 10", kIntraLuma);
  EXPECT_EQ(p.result, kErrTooManyCoefficients);
  EXPECT_EQ(p.scan[63], 0);
  // 63 coefficients after the DC fill the block; one more is too many.
  std::string full = "100";
  for (int i = 0; i < 63; ++i) full += "110";
  EXPECT_EQ(Parse(full + "10", kIntraLuma).result, 0);
  EXPECT_EQ(Parse(full + "110", kIntraLuma).result, kErrTooManyCoefficients);
}

}  // namespace
}  // namespace nemra
