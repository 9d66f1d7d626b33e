#include "preview/block_parser.h"

#include <gtest/gtest.h>

#include <random>

#include "bit_string.h"
#include "preview/decode_errors.h"
#include "preview/picture_tables.h"
#include "reference/block_parse.h"
#include "reference/dequantize.h"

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

// A block's bits: random codes, escapes with any run and level (0 and -2048 included), or random
// bits that end in any way the parser knows.
std::string RandomBlockBits(std::mt19937& rng, bool tableOne) {
  std::string bits;
  const auto append = [&](uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i) bits += ((value >> i) & 1) != 0 ? '1' : '0';
  };
  bits += "0";  // DC size 1 (luma "00", chroma "01") or the first non-intra code's prefix
  bits += rng() % 2 == 0 ? "0" : "1";
  const int kind = static_cast<int>(rng() % 3);
  if (kind == 2) {
    for (int i = 0; i < 160; ++i) bits += rng() % 2 == 0 ? '0' : '1';
    return bits;
  }
  const int codes = static_cast<int>(rng() % (kind == 0 ? 70 : 12));
  for (int i = 0; i < codes; ++i) {
    if (rng() % 3 == 0) {
      append(1, 6);  // escape
      append(static_cast<uint32_t>(rng() % (kind == 0 ? 2 : 64)), 6);
      const uint32_t level = rng() % 8 == 0 ? (rng() % 2 == 0 ? 0u : 2048u) : static_cast<uint32_t>(rng() % 4096);
      append(level, 12);
    } else {
      append(tableOne ? 2 : 3, tableOne ? 2 : 2);  // "10s" (one) or "11s" (zero): run 0, level 1
      append(rng() % 2, 1);
    }
  }
  bits += tableOne ? "0110" : "10";
  return bits;
}

TEST(BlockParserTest, DequantisingWhileParsingGivesParseThenDequantise) {
  std::mt19937 rng(2718);
  std::uniform_int_distribution<int32_t> weight(1, 255);
  std::uniform_int_distribution<int> code(1, 31);
  for (int trial = 0; trial < 20000; ++trial) {
    int32_t weights[64];
    for (int32_t& w : weights) w = trial % 5 == 0 ? 16 : weight(rng);
    DequantParams p;
    p.intra = trial % 2 == 0;
    p.intraDcPrecision = (trial / 2) % 4;
    p.alternateScan = (trial / 8) % 2 == 1;
    p.quantiserScale = kQuantiserScale[(trial / 16) % 2][code(rng)];
    p.weights = weights;
    const BlockCoding coding{p.intra, (trial / 32) % 2 == 1, p.intra && (trial / 64) % 2 == 1};
    const auto s = testing::MakeBits(RandomBlockBits(rng, coding.intraVlcTable));
    // Predictors at the limits drive the DC to saturation either way.
    const int32_t start = trial % 3 == 0 ? static_cast<int32_t>(rng() % 131073) - 65536 : 1024;
    BitReader slowReader(s.bytes.data(), s.size), fastReader(s.bytes.data(), s.size);
    int32_t slowPredictor = start, fastPredictor = start;
    int32_t scan[64] = {}, slow[64];
    int16_t fast[64] = {};
    uint64_t written = 0;
    const int32_t slowResult = ParseBlock(slowReader, coding, slowPredictor, scan);
    const int32_t fastResult = ParseDequantizedBlock(fastReader, coding, p, fastPredictor, fast, written);
    ASSERT_EQ(fastResult, slowResult) << "trial " << trial;
    ASSERT_EQ(fastReader.BitPosition(), slowReader.BitPosition()) << "trial " << trial;
    ASSERT_EQ(fastPredictor, slowPredictor) << "trial " << trial;
    if (slowResult != 0) continue;  // a failed block is not reconstructed
    DequantizeBlock(scan, p, slow);
    for (int pos = 0; pos < 64; ++pos) {
      ASSERT_EQ(fast[pos], slow[pos]) << "trial " << trial << ", position " << pos;
      // The transform trusts a clear bit to be a 0.
      ASSERT_TRUE(slow[pos] == 0 || ((written >> pos) & 1) != 0) << "trial " << trial << ", position " << pos;
    }
  }
}

}  // namespace
}  // namespace nemra
