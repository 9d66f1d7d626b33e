// The fast paths of dequantisation, the inverse DCT and the RGB conversion against plain
// transcriptions of their formulas: the results must be the same to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "preview/block_transform.h"
#include "preview/decoder_context.h"
#include "preview/macroblock_store.h"
#include "preview/picture_tables.h"
#include "preview/rgb_conversion.h"
#include "preview/simd_level.h"
#include "reference/dequantize.h"
#include "reference/rgb_pixel.h"

namespace nemra {
namespace {

// One 8-point inverse DCT, in place, over v[0], v[stride] … v[7 * stride]. The constants are 4096
// * sqrt(2) * cos(k * pi / 16), rounded; for k = 4 that is 4096 itself, which x[0] and x[4] are
// multiplied by. The caller's shift takes the scale out again.
void ReferenceIdct8(int32_t* v, int stride, int32_t round, int shift) {
  const int32_t c1 = 5681, c2 = 5352, c3 = 4816, c5 = 3218, c6 = 2217, c7 = 1130;
  int32_t x[8];
  // The inputs are copied out first because the results overwrite the same elements.
  for (int k = 0; k < 8; ++k) x[k] = v[k * stride];
  // round goes into a alone: each e holds a once and each result holds one e, so every output is
  // rounded exactly once.
  const int32_t a = 4096 * x[0] + round, b = 4096 * x[4];
  const int32_t e[4] = {a + b + c2 * x[2] + c6 * x[6], a - b + c6 * x[2] - c2 * x[6], a - b - c6 * x[2] + c2 * x[6],
                        a + b - c2 * x[2] - c6 * x[6]};
  const int32_t o[4] = {c1 * x[1] + c3 * x[3] + c5 * x[5] + c7 * x[7], c3 * x[1] - c7 * x[3] - c1 * x[5] - c5 * x[7],
                        c5 * x[1] - c1 * x[3] + c7 * x[5] + c3 * x[7], c7 * x[1] - c5 * x[3] + c3 * x[5] - c1 * x[7]};
  // Even-indexed inputs add the same to outputs k and 7 - k, odd-indexed ones the opposite, so
  // four sums and four differences give all eight.
  for (int k = 0; k < 4; ++k) {
    v[k * stride] = (e[k] + o[k]) >> shift;
    v[(7 - k) * stride] = (e[k] - o[k]) >> shift;
  }
}

// Columns first, then rows, each rounded by half its divisor; the rounding in between makes this
// order part of the exact result. The second shift is 3 bits wider because the two passes together
// scale by 8. A lone DC of 80 gives (4096 * 80 + 2048) >> 12 = 80 down column 0, then (4096 * 80 +
// 16384) >> 15 = 10 at all 64 positions.
void ReferenceIdct(int32_t* block) {
  for (int col = 0; col < 8; ++col) ReferenceIdct8(block + col, 8, 2048, 12);
  for (int row = 0; row < 8; ++row) ReferenceIdct8(block + 8 * row, 1, 16384, 15);
}

// Every level the build and this CPU have, the widest last (it stays in use after a loop).
std::vector<SimdLevel> Levels() {
  std::vector<SimdLevel> levels;
  for (SimdLevel l : {SimdLevel::kPortable, SimdLevel::kSse2, SimdLevel::kSsse3, SimdLevel::kAvx2}) {
    // This comparison needs the enumerators of SimdLevel to rise in the order of the list above.
    if (l <= SupportedSimd()) levels.push_back(l);
  }
  return levels;
}

const char* LevelName(SimdLevel l) {
  switch (l) {
    case SimdLevel::kPortable:
      return "portable";
    case SimdLevel::kSse2:
      return "SSE2";
    case SimdLevel::kSsse3:
      return "SSSE3";
    case SimdLevel::kAvx2:
      return "AVX2";
  }
  return "?";
}

// The positions of in that are nonzero, and with `extra` set too (the decoder's mask may claim
// positions that dequantised to 0).
uint64_t Written(const int32_t* in, uint64_t extra) {
  uint64_t written = extra;
  // Bit p stands for raster position p. The 1 is 64 bits wide because p goes up to 63, beyond what
  // an int can be shifted by.
  for (int p = 0; p < 64; ++p) written |= in[p] != 0 ? uint64_t{1} << p : 0;
  return written;
}

// in against the formula at every level: the 32-bit transform, and for the inputs
// dequantisation can give the 16-bit one alone, with its nonzero positions, and paired with
// `partner` both ways round.
void ExpectSameIdct(const int32_t* in, const char* what, int index, const int32_t* partner = nullptr,
                    uint64_t extra = 0) {
  int32_t slow[64], slowPartner[64];
  std::memcpy(slow, in, sizeof slow);
  ReferenceIdct(slow);
  static const int32_t kZero[64] = {};
  // Without a partner the block is paired with an all-zero one.
  if (partner == nullptr) partner = kZero;
  std::memcpy(slowPartner, partner, sizeof slowPartner);
  ReferenceIdct(slowPartner);
  // Only in is checked here, so a caller that passes a partner must keep it within -2048 … 2047 as
  // well.
  const bool narrowable = std::all_of(in, in + 64, [](int32_t v) { return v >= -2048 && v <= 2047; });
  for (SimdLevel level : Levels()) {
    UseSimd(level);
    const std::string at = std::string(what) + " block " + std::to_string(index) + " (" + LevelName(level) + ")";
    int32_t fast[64];
    std::memcpy(fast, in, sizeof fast);
    InverseDct(fast);
    // A failed ASSERT leaves only this function: the caller goes on with its next block, and the
    // levels after the failing one are not tried for this block.
    for (int p = 0; p < 64; ++p) ASSERT_EQ(fast[p], slow[p]) << at << ", position " << p;
    if (!narrowable) continue;
    int16_t narrow[4][64], other[2][64];
    for (int p = 0; p < 64; ++p) {
      for (auto& n : narrow) n[p] = static_cast<int16_t>(in[p]);
      for (auto& o : other) o[p] = static_cast<int16_t>(partner[p]);
    }
    // The partner's mask takes the complement of extra, so the two masks of a pair differ in what
    // they claim needlessly. With extra 0, in has its exact mask and the partner's mask claims all
    // 64 positions.
    const uint64_t written = Written(in, extra), writtenPartner = Written(partner, ~extra);
    InverseDct(narrow[0]);
    InverseDct(narrow[1], written);
    // Each transform works in place, so every way needs its own copy: 0 without a mask, 1 with
    // one, 2 as the first block of a pair, 3 as the second. The partner takes the other place in
    // each pair.
    InverseDctPair(narrow[2], written, other[0], writtenPartner);
    InverseDctPair(other[1], writtenPartner, narrow[3], written);
    for (int p = 0; p < 64; ++p) {
      for (int k = 0; k < 4; ++k)
        ASSERT_EQ(narrow[k][p], slow[p]) << at << ", position " << p << " (16-bit, way " << k << ")";
      for (int k = 0; k < 2; ++k) ASSERT_EQ(other[k][p], slowPartner[p]) << at << ", partner's position " << p;
    }
  }
}

TEST(TransformReferenceTest, InverseDctIsExactForEveryShapeOfBlock) {
  std::mt19937 rng(4207);
  std::uniform_int_distribution<int32_t> full(-2048, 2047);
  std::uniform_int_distribution<int32_t> small(-40, 40);
  // Which coefficients a block may have: each shape takes a different path through the transform.
  struct Shape {
    const char* name;
    bool (*allowed)(int row, int col);
  };
  const Shape shapes[] = {
      {"dense", [](int, int) { return true; }},
      {"DC only", [](int row, int col) { return row == 0 && col == 0; }},
      // What mismatch control makes of a flat block.
      {"DC and value 63", [](int row, int col) { return row == col && (row == 0 || row == 7); }},
      {"column 0", [](int, int col) { return col == 0; }},
      {"row 0", [](int row, int) { return row == 0; }},
      {"upper-left quarter", [](int row, int col) { return row < 4 && col < 4; }},
      {"rows 0-3", [](int row, int) { return row < 4; }},
      {"columns 0-3", [](int, int col) { return col < 4; }},
      {"rows 4-7", [](int row, int) { return row >= 4; }},
      {"columns 4-7", [](int, int col) { return col >= 4; }},
  };
  int32_t previous[64] = {};
  for (const Shape& shape : shapes) {
    for (int trial = 0; trial < 600; ++trial) {
      int32_t block[64] = {};
      // The trial number mixes the cases: every third block fills all the positions its shape
      // allows, the others about one in six; even trials draw from the full range, odd ones from
      // -40 … 40.
      const bool sparse = trial % 3 != 0;
      for (int p = 0; p < 64; ++p) {
        if (!shape.allowed(p / 8, p % 8) || (sparse && rng() % 6 != 0)) continue;
        block[p] = trial % 2 == 0 ? full(rng) : small(rng);
      }
      // Paired with a block of another shape; on some trials the masks claim more than is there.
      const uint64_t extra = trial % 4 == 0 ? (uint64_t{rng()} << 32 | rng()) & (uint64_t{rng()} << 32 | rng()) : 0;
      ExpectSameIdct(block, shape.name, trial, previous, extra);
      // The next trial's partner is this block, so a pair mixes two shapes where a new shape
      // begins.
      std::memcpy(previous, block, sizeof previous);
    }
  }
  // Here the mask of in is empty, and the result must still be 64 zeros.
  const int32_t zero[64] = {};
  ExpectSameIdct(zero, "all zero", 0);
}

TEST(TransformReferenceTest, InverseDctIsExactAtTheLargestMagnitudesAndOutsideTheDequantisedRange) {
  // Inputs of ±2048 signed like a basis function in both directions drive the intermediate
  // values to their largest.
  auto sign = [](int k, int j) { return std::cos((2 * k + 1) * j * M_PI / 16) >= 0 ? 1 : -1; };
  int index = 0;
  int32_t previous[64] = {};
  // For each output position (k, m) the signs make all 64 terms add up, once upwards and once
  // downwards. With k = m = 0 and flip 1 every input is 2047: the column pass gives 15296 across
  // row 0, the row pass 14287 at position 0.
  for (int k = 0; k < 8; ++k) {
    for (int m = 0; m < 8; ++m) {
      for (int flip : {1, -1}) {
        int32_t block[64];
        for (int row = 0; row < 8; ++row) {
          for (int col = 0; col < 8; ++col)
            block[8 * row + col] = flip * sign(k, row) * sign(m, col) > 0 ? 2047 : -2048;
        }
        ExpectSameIdct(block, "extreme", index++, previous);
        std::memcpy(previous, block, sizeof previous);
      }
    }
  }
  // Values no dequantised block has are transformed by the formula all the same.
  std::mt19937 rng(77);
  // The factors of one output add up to 30606 in magnitude. Inputs of 8192 reach 30606 * 8192 >>
  // 12 = 61212 after the columns, and 30606 * 61212, about 1.87 billion, in the rows, still below
  // 2^31.
  std::uniform_int_distribution<int32_t> wide(-8192, 8191);  // wider still overflows 32 bits
  for (int trial = 0; trial < 200; ++trial) {
    int32_t block[64] = {};
    for (int32_t& v : block) v = rng() % 4 == 0 ? wide(rng) : 0;
    // One value is forced out of range in each trial, so ExpectSameIdct takes only the 32-bit
    // transform.
    block[trial % 64] = trial % 2 == 0 ? 2048 : -2049;  // just outside
    ExpectSameIdct(block, "outside the range", trial);
  }
}

// Walks raster positions and looks up the scan index of each, where DequantizeBlock walks the scan
// and looks up the raster position, so the two also check each other's tables. The weights are
// looked up through kZigzagScan even for the alternate scan: they stay in zigzag order.
void ReferenceDequantize(const int32_t* scan, const DequantParams& p, int32_t* out) {
  const uint8_t* order = p.alternateScan ? kAlternateScan : kZigzagScan;
  int32_t sum = 0;
  for (int pos = 0; pos < 64; ++pos) {
    const int32_t qf = scan[order[pos]];
    const int32_t w = p.weights[kZigzagScan[pos]];
    int32_t v;
    if (p.intra) {
      v = pos == 0 ? qf * (8 >> p.intraDcPrecision) : (2 * qf * w * p.quantiserScale) / 32;
    } else {
      // Zeros are not skipped here, so their sign has to be 0; otherwise an absent coefficient
      // would get a value from the weight. With w = 16 and a scale of 2, qf = 1 gives 3 * 16 * 2 /
      // 32 = 3 and qf = -1 gives -3.
      v = ((2 * qf + (qf > 0 ? 1 : (qf < 0 ? -1 : 0))) * w * p.quantiserScale) / 32;
    }
    out[pos] = std::clamp(v, -2048, 2047);
    // The parity is that of the saturated values, so the sum follows the clamp.
    sum += out[pos];
  }
  // An even sum flips the lowest bit of value 63: a block with only a DC of 80 gets out[63] = 1.
  // Odd values go down and even ones up, so 2047 becomes 2046 and -2048 becomes -2047, and the
  // range holds.
  if ((sum & 1) == 0) out[63] += (out[63] & 1) != 0 ? -1 : 1;
}

TEST(TransformReferenceTest, DequantisationIsExactForBothScansBothKindsAndEveryPrecision) {
  std::mt19937 rng(913);
  std::uniform_int_distribution<int32_t> weight(1, 255);
  std::uniform_int_distribution<int32_t> level(-2048, 2047);
  std::uniform_int_distribution<int32_t> dc(-65536, 65536);  // the predictor's limits
  std::uniform_int_distribution<int> code(1, 31);
  for (int trial = 0; trial < 4000; ++trial) {
    int32_t weights[64];
    for (int32_t& w : weights) w = trial % 5 == 0 ? 16 : weight(rng);
    DequantParams p;
    // The divisors 2, 8 and 16 step through both kinds, four precisions, both scans and both scale
    // tables, so every 32 trials in a row cover all the combinations.
    p.intra = trial % 2 == 0;
    p.intraDcPrecision = (trial / 2) % 4;
    p.alternateScan = (trial / 8) % 2 == 1;
    p.quantiserScale = kQuantiserScale[(trial / 16) % 2][code(rng)];
    p.weights = weights;
    int32_t scan[64] = {};
    // Positions are drawn with repeats, so even 64 draws leave some coefficients at 0.
    const int coded = trial % 7 == 0 ? 64 : static_cast<int>(rng() % 12);
    for (int i = 0; i < coded; ++i)
      scan[rng() % 64] = rng() % 4 == 0 ? level(rng) : static_cast<int32_t>(rng() % 9) - 4;
    // An intra DC is a predictor sum and may lie far beyond a coefficient's range. At precision 0
    // a value of 256 already gives 2048 and is clamped to 2047.
    if (p.intra) scan[0] = trial % 3 == 0 ? dc(rng) : static_cast<int32_t>(rng() % 2048);
    int32_t fast[64], slow[64];
    DequantizeBlock(scan, p, fast);
    ReferenceDequantize(scan, p, slow);
    for (int pos = 0; pos < 64; ++pos) ASSERT_EQ(fast[pos], slow[pos]) << "trial " << trial << ", position " << pos;
  }
}

TEST(TransformReferenceTest, BitmapConversionIsThePixelFormulaForEverySize) {
  std::mt19937 rng(58);
  std::uniform_int_distribution<int> sample(-3000, 3000);  // samples are stored unclipped
  auto ctx = std::make_unique<DecoderContext>();
  struct Size {
    int w, h;
  };
  for (const Size size :
       {Size{720, 480}, Size{720, 576}, Size{704, 480}, Size{352, 240}, Size{352, 288}, Size{360, 241}}) {
    ctx->seq.horizontalSize = size.w;
    ctx->seq.verticalSize = size.h;
    int16_t* frame = ctx->Frame(ctx->targetIndex);
    const size_t samples = static_cast<size_t>(ctx->Stride()) * static_cast<size_t>(16 * ctx->MbHeight());
    // The frame is filled once per size, so all levels convert the same samples: Y within ±399,
    // chroma up to ±3000, which reaches both ends of the clipping.
    for (size_t i = 0; i < samples; ++i) {
      frame[i] = static_cast<int16_t>(i % 3 == 0 ? sample(rng) % 400 : sample(rng) / (1 + static_cast<int>(i % 5)));
    }
    for (SimdLevel level : Levels()) {
      UseSimd(level);
      // The fill value marks bytes the conversion has not written; pixels beyond the picture must
      // keep it.
      std::vector<uint8_t> bits(static_cast<size_t>(kPreviewRowBytes) * kPreviewHeight, 0x3C);
      ConvertFrameToBitmap(*ctx, bits.data());
      const int w = std::min(size.w, 720), h = std::min(size.h, 480);
      // A picture larger than the preview is thinned to every second column or line, without
      // averaging: at step 2, bitmap row 100 shows frame row 200.
      const int stepX = w > kPreviewWidth ? 2 : 1, stepY = h > kPreviewHeight ? 2 : 1;
      for (int row = 0; row < kPreviewHeight; ++row) {
        for (int col = 0; col < kPreviewWidth; ++col) {
          const uint8_t* px = bits.data() + row * kPreviewRowBytes + 3 * col;
          const int d = row * stepY, f = col * stepX;
          const auto where = ::testing::Message() << size.w << "x" << size.h << " at " << col << "," << row << " ("
                                                  << LevelName(level) << ")";
          if (d >= h || f >= w) {
            ASSERT_TRUE(px[0] == 0x3C && px[1] == 0x3C && px[2] == 0x3C) << where;
            continue;
          }
          // A frame pixel is three samples, Y, Cb - 128 and Cr - 128, and the stride counts
          // samples, not bytes. The bitmap holds blue first.
          const int16_t* s = frame + static_cast<ptrdiff_t>(d) * ctx->Stride() + 3 * f;
          const Rgb c = YCbCrToRgb(s[0], s[1], s[2]);
          ASSERT_TRUE(px[0] == c.b && px[1] == c.g && px[2] == c.r) << where;
        }
      }
    }
  }
}

TEST(TransformReferenceTest, IntraMacroblockStoreIsTheSampleFormulaForEveryDctTypeAndFrameKind) {
  std::mt19937 rng(1406);
  std::uniform_int_distribution<int> value(-700, 900);  // transform outputs are stored unclipped
  auto ctx = std::make_unique<DecoderContext>();
  ctx->seq.horizontalSize = 720;
  ctx->seq.verticalSize = 480;
  // 4660, which no stored sample can be: Y lies in -700 … 900 and chroma, less 128, in -828 … 772.
  const int16_t fill = 0x1234;
  for (const SimdLevel level : Levels()) {
    UseSimd(level);
    for (int dctType = 0; dctType < 2; ++dctType) {
      for (int progressive = 0; progressive < 2; ++progressive) {
        for (const int32_t address : {1, 45, 46, 1350}) {  // the first, the end and start of a row, the last
          ctx->mb.dctType = dctType;
          ctx->pic.progressiveFrame = progressive;
          ctx->macroblockAddress = address;
          for (auto& block : ctx->rasterBlocks) {
            for (int16_t& v : block) v = static_cast<int16_t>(value(rng));
          }
          int16_t* frame = ctx->Frame(ctx->targetIndex);
          std::fill(frame, frame + kFrameSamples, fill);
          StoreIntraMacroblock(*ctx);
          // The address counts from 1 and a row has 720 / 16 = 45 macroblocks: 45 is column 44 of
          // row 0, 46 is column 0 of row 1.
          const int mbCol = (address - 1) % 45, mbRow = (address - 1) / 45;
          size_t written = 0;
          for (size_t i = 0; i < kFrameSamples; ++i) written += frame[i] != fill ? 1 : 0;
          for (int y = 0; y < 16; ++y) {
            const int frameRow = 479 - (16 * mbRow + y);  // the store holds the picture bottom up
            for (int x = 0; x < 16; ++x) {
              const int lumaBlock = (dctType == 1 ? (y & 1) * 2 : (y / 8) * 2) + x / 8;
              const int lumaRow = dctType == 1 ? y / 2 : y % 8;
              const int chromaRow = progressive == 1 ? y / 2 : 2 * (y / 4) + y % 2;
              const int16_t* px = frame + static_cast<ptrdiff_t>(frameRow) * ctx->Stride() + 3 * (16 * mbCol + x);
              const auto where = ::testing::Message()
                                 << LevelName(level) << ", dct_type " << dctType << ", progressive " << progressive
                                 << ", macroblock " << address << " at " << x << "," << y;
              ASSERT_EQ(px[0], ctx->rasterBlocks[lumaBlock][8 * lumaRow + x % 8]) << where;
              ASSERT_EQ(px[1], ctx->rasterBlocks[4][8 * chromaRow + x / 2] - 128) << where;
              ASSERT_EQ(px[2], ctx->rasterBlocks[5][8 * chromaRow + x / 2] - 128) << where;
            }
          }
          // Nothing outside the macroblock (a stored sample may equal the fill by chance).
          EXPECT_LE(written, 16u * 16 * 3);
        }
      }
    }
  }
}

}  // namespace
}  // namespace nemra
