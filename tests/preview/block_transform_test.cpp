#include "preview/block_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "preview/picture_tables.h"
#include "reference/dequantize.h"

namespace nemra {
namespace {

int32_t flat16[64];
int32_t defaultIntra[64];

class BlockTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int p = 0; p < 64; ++p) {
      flat16[p] = 16;
      defaultIntra[kZigzagScan[p]] = kDefaultIntraMatrix[p];
    }
  }
};

TEST_F(BlockTransformTest, DcOnlyIntraBlockGetsMismatchControlAndTransformsTo128) {
  int32_t scan[64] = {128};  // DC 128 at intra_dc_precision 0: 1024 after dequantisation
  int32_t out[64];
  DequantizeBlock(scan, DequantParams{true, 0, false, 2, defaultIntra}, out);
  EXPECT_EQ(out[0], 1024);
  EXPECT_EQ(out[63], 1);  // the sum 1024 is even: value 63 (0, even) becomes 1
  for (int p = 1; p < 63; ++p) EXPECT_EQ(out[p], 0);
  InverseDct(out);
  for (int p = 0; p < 64; ++p) EXPECT_EQ(out[p], 128) << p;
}

TEST_F(BlockTransformTest, DequantisationScalesSaturatesAndTogglesOnEvenSums) {
  int32_t scan[64] = {};
  scan[0] = 100;    // DC at precision 2: x2
  scan[1] = 3;      // zigzag 1 = raster 1, weight 16 flat: 2*3*16*10/32 = 30
  scan[2] = -2000;  // saturates to -2048
  int32_t out[64];
  DequantizeBlock(scan, DequantParams{true, 2, false, 10, flat16}, out);
  EXPECT_EQ(out[0], 200);
  EXPECT_EQ(out[1], 30);
  EXPECT_EQ(out[8], -2048);  // zigzag index 2 is raster 8
  EXPECT_EQ(out[63], 1);     // 200 + 30 - 2048 is even
  // Non-intra: (2 QF + sign) W q / 32, truncated toward zero.
  int32_t inter[64] = {};
  inter[0] = -1;
  inter[63] = 1;
  DequantizeBlock(inter, DequantParams{false, 0, false, 3, flat16}, out);
  EXPECT_EQ(out[0], -4);  // -3 * 16 * 3 / 32 = -4.5
  EXPECT_EQ(out[63], 5);  // the sum -4 + 4 is even: value 63 (4) becomes 5
}

TEST_F(BlockTransformTest, AlternateScanTakesTheWeightOfTheZigzagPosition) {
  int32_t weights[64];
  for (int i = 0; i < 64; ++i) weights[i] = i + 1;  // by zigzag index
  int32_t scan[64] = {};
  scan[1] = 4;  // alternate scan index 1 is raster 8, whose zigzag index is 2: weight 3
  int32_t out[64];
  DequantizeBlock(scan, DequantParams{true, 0, true, 16, weights}, out);
  EXPECT_EQ(out[8], 2 * 4 * 3 * 16 / 32);
  DequantizeBlock(scan, DequantParams{true, 0, false, 16, weights}, out);
  EXPECT_EQ(out[1], 2 * 4 * 2 * 16 / 32);  // zigzag index 1 is raster 1: weight 2
}

TEST_F(BlockTransformTest, StaysWithinOneOfAFloatingPointInverseDct) {
  std::mt19937 rng(1180);
  for (int range : {256, 2048}) {
    std::uniform_int_distribution<int32_t> value(-range, range - 1);
    for (int trial = 0; trial < 2000; ++trial) {
      int32_t block[64];
      // Sparse blocks as well as full ones.
      const bool sparse = trial % 2 == 0;
      for (int32_t& v : block) v = sparse && (rng() % 8) != 0 ? 0 : value(rng);
      double exact[64];
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          double s = 0;
          for (int v = 0; v < 8; ++v) {
            for (int u = 0; u < 8; ++u) {
              const double cu = u == 0 ? std::sqrt(0.5) : 1.0, cv = v == 0 ? std::sqrt(0.5) : 1.0;
              s += cu * cv * block[8 * v + u] * std::cos((2 * x + 1) * u * M_PI / 16) *
                   std::cos((2 * y + 1) * v * M_PI / 16);
            }
          }
          exact[8 * y + x] = s / 4;
        }
      }
      InverseDct(block);
      for (int p = 0; p < 64; ++p) ASSERT_LE(std::fabs(block[p] - exact[p]), 1.0) << "trial " << trial << " pos " << p;
    }
  }
}

}  // namespace
}  // namespace nemra
