// Motion vectors of predicted macroblocks: their reconstruction from the codes and predictors,
// and the prediction they form from the forward-reference frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bit_string.h"
#include "preview/decode_errors.h"
#include "preview/decoder_context.h"
#include "preview/motion_prediction.h"
#include "preview/motion_vectors.h"

namespace nemra {
namespace {

size_t CountBits(const std::string& bits) {
  size_t n = 0;
  for (char ch : bits) n += ch == '0' || ch == '1' ? 1 : 0;
  return n;
}

struct VectorCase {
  const char* what;
  int32_t fCode;
  int32_t motionType;    // frame_motion_type of a frame picture: 1 field, 2 frame
  int32_t pmvBefore[2];  // PMV[0][0][0], PMV[0][0][1] (PMV[1] starts the same)
  const char* bits;
  int32_t vector[2][2];  // [r][t] expected
  int32_t pmvAfter[2][2];
  int32_t select[2];  // motion_vertical_field_select[r][0]
};

TEST(MotionVectorsTest, ReconstructsFromCodesResidualsAndPredictors) {
  const VectorCase cases[] = {
      {"f_code 1: the code is the delta", 1, 2, {0, 0}, "0001 0  1", {{3, 0}, {3, 0}}, {{3, 0}, {3, 0}}, {0, 0}},
      // r_size 1: delta = -((2 - 1) * 2 + residual 1 + 1) = -4.
      {"residual scales with f", 2, 2, {5, -2}, "0011 1  010 0", {{1, -1}, {1, -1}}, {{1, -1}, {1, -1}}, {0, 0}},
      // 15 + 2 = 17 leaves -16 … 15 and wraps by 32.
      {"wraps into the range", 1, 2, {15, -16}, "0010  011", {{-15, 15}, {-15, 15}}, {{-15, 15}, {-15, 15}}, {0, 0}},
      // Field vectors of a frame picture predict their vertical part from PMV / 2 and store it
      // doubled; each has its field select bit.
      {"field vectors halve and double the vertical predictor",
       1,
       1,
       {4, 6},
       "1  1 010  0  1 011",
       {{4, 4}, {4, 2}},
       {{4, 8}, {4, 4}},
       {1, 0}},
  };
  for (const VectorCase& c : cases) {
    MacroblockState mb;
    PictureState pic;
    pic.fCode[0][0] = pic.fCode[0][1] = c.fCode;
    for (int r = 0; r < 2; ++r) {
      mb.pmv[r][0][0] = c.pmvBefore[0];
      mb.pmv[r][0][1] = c.pmvBefore[1];
    }
    SetMotionShape(mb, true, c.motionType);
    const auto s = testing::MakeBits(c.bits);
    BitReader br(s.bytes.data(), s.size);
    ASSERT_EQ(ReadMotionVectors(br, pic, mb, 0), 0) << c.what;
    EXPECT_EQ(br.BitPosition(), CountBits(c.bits)) << c.what;
    const int vectors = c.motionType == 1 ? 2 : 1;
    for (int r = 0; r < vectors; ++r) {
      EXPECT_EQ(mb.fieldSelect[r][0], c.select[r]) << c.what << " r " << r;
      EXPECT_EQ(mb.vector[r][0][0], c.vector[r][0]) << c.what << " r " << r;
      EXPECT_EQ(mb.vector[r][0][1], c.vector[r][1]) << c.what << " r " << r;
    }
    for (int r = 0; r < 2; ++r) {
      EXPECT_EQ(mb.pmv[r][0][0], c.pmvAfter[r][0]) << c.what << " PMV r " << r;
      EXPECT_EQ(mb.pmv[r][0][1], c.pmvAfter[r][1]) << c.what << " PMV r " << r;
    }
  }
}

TEST(MotionVectorsTest, UndecodableMotionCodeAndDualPrimeAreReadSafely) {
  MacroblockState mb;
  PictureState pic;
  pic.fCode[0][0] = pic.fCode[0][1] = 1;
  SetMotionShape(mb, true, 1);
  const auto bad = testing::MakeBits("1 0000 0000 001");  // a field select, then no code
  BitReader br(bad.bytes.data(), bad.size);
  EXPECT_EQ(ReadMotionVectors(br, pic, mb, 0), kErrMotionCode);
  // Dual prime: one vector without a field select, each part followed by its dmvector.
  SetMotionShape(mb, true, 3);
  EXPECT_TRUE(mb.dualPrime);
  EXPECT_TRUE(mb.fieldFormat);
  EXPECT_EQ(mb.motionVectorCount, 1);
  const auto dual = testing::MakeBits("010 11  0010 10");
  BitReader br2(dual.bytes.data(), dual.size);
  ASSERT_EQ(ReadMotionVectors(br2, pic, mb, 0), 0);
  EXPECT_EQ(br2.BitPosition(), 11u);
  EXPECT_EQ(mb.dmvector[0], -1);
  EXPECT_EQ(mb.dmvector[1], 1);
}

// A reference frame whose three samples of every pixel differ from their neighbours, with
// negative chroma.
int16_t Sample(int line, int col, int k) {
  if (k == 0) return static_cast<int16_t>((7 * col + 13 * line) % 251);
  if (k == 1) return static_cast<int16_t>((3 * col + 5 * line) % 100 - 50);
  return static_cast<int16_t>(-((col + 2 * line) % 61));
}

class PredictionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = std::make_unique<DecoderContext>();
    ctx_->seq.horizontalSize = 720;
    ctx_->seq.verticalSize = 480;
    ctx_->forwardIndex = 0;
    ctx_->targetIndex = 1;
    int16_t* ref = ctx_->Frame(0);
    for (int line = 0; line < 480; ++line) {
      for (int col = 0; col < 720; ++col) {
        for (int k = 0; k < 3; ++k) ref[(479 - line) * ctx_->Stride() + 3 * col + k] = Sample(line, col, k);
      }
    }
  }
  // Sample k of the target at picture line and column.
  int At(int line, int col, int k) { return ctx_->Frame(1)[(479 - line) * ctx_->Stride() + 3 * col + k]; }
  // The reference sample at a position clamped into the picture.
  static int Ref(int line, int col, int k) { return Sample(std::clamp(line, 0, 479), std::clamp(col, 0, 719), k); }
  std::unique_ptr<DecoderContext> ctx_;
};

TEST_F(PredictionTest, FrameMotionAveragesHalfSamplesTruncatingTowardZero) {
  ctx_->macroblockAddress = 1 + 45 * 2 + 3;  // row 2, column 3
  SetMotionShape(ctx_->mb, true, 2);
  ctx_->mb.vector[0][0][0] = -7;  // -3.5 across
  ctx_->mb.vector[0][0][1] = 3;   // 1.5 down
  PredictMacroblock(*ctx_, true);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int line = 32 + y, col = 48 + x;
      for (int k = 0; k < 3; ++k) {
        const int sum = Ref(line + 1, col - 4, k) + Ref(line + 1, col - 3, k) + Ref(line + 2, col - 4, k) +
                        Ref(line + 2, col - 3, k);
        ASSERT_EQ(At(line, col, k), sum / 4) << y << " " << x << " " << k;
      }
    }
  }
  // One half flag averages two samples: -5 + -6 gives -5, not -6.
  ctx_->mb.vector[0][0][0] = 1;
  ctx_->mb.vector[0][0][1] = 0;
  PredictMacroblock(*ctx_, true);
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(At(32, 48 + x, 1), (Ref(32, 48 + x, 1) + Ref(32, 49 + x, 1)) / 2) << x;
  }
  // Without motion the area is the reference's.
  PredictMacroblock(*ctx_, false);
  EXPECT_EQ(At(40, 50, 2), Ref(40, 50, 2));
}

TEST_F(PredictionTest, VectorsOutsideThePictureReadItsEdge) {
  SetMotionShape(ctx_->mb, true, 2);
  struct Case {
    int32_t address, h, v;
  };
  // The first, the last macroblock; vectors far out, and at the range limits of f_code 15.
  for (const Case& c :
       {Case{1, -1000, -1001}, Case{45 * 30, 999, 1001}, Case{45 * 30, 262143, -262144}, Case{1, -262144, 262143}}) {
    ctx_->macroblockAddress = c.address;
    ctx_->mb.vector[0][0][0] = c.h;
    ctx_->mb.vector[0][0][1] = c.v;
    PredictMacroblock(*ctx_, true);
    const int line0 = 16 * ((c.address - 1) / 45), col0 = 16 * ((c.address - 1) % 45);
    for (int y = 0; y < 16; y += 5) {
      for (int x = 0; x < 16; x += 5) {
        const int line = line0 + y, col = col0 + x;
        const int ly = line + (c.v >> 1), lx = col + (c.h >> 1);
        const int hy = c.v & 1, hx = c.h & 1;
        const int sum = Ref(ly, lx, 0) + Ref(ly, lx + hx, 0) + Ref(ly + hy, lx, 0) + Ref(ly + hy, lx + hx, 0);
        EXPECT_EQ(At(line, col, 0), sum / 4) << c.address << " " << y << " " << x;
      }
    }
  }
}

TEST_F(PredictionTest, FieldMotionTakesEachLineFromTheSelectedField) {
  ctx_->macroblockAddress = 1 + 45 * 4 + 10;  // row 4, column 10
  SetMotionShape(ctx_->mb, true, 1);          // two field vectors
  ctx_->mb.vector[0][0][0] = 3;               // top-field lines: 1.5 across, from the bottom field
  ctx_->mb.vector[0][0][1] = 2;
  ctx_->mb.fieldSelect[0][0] = 1;
  ctx_->mb.vector[1][0][0] = -2;  // bottom-field lines: from the top field
  ctx_->mb.vector[1][0][1] = -3;
  ctx_->mb.fieldSelect[1][0] = 0;
  PredictMacroblock(*ctx_, true);
  for (int y = 0; y < 16; ++y) {
    const int line = 64 + y;
    // Even line L: L + 2 has the wrong parity for the bottom field, so L + 3. Odd line L:
    // L - 3 is even, in the top field, as selected.
    const int from = (y % 2 == 0) ? line + 3 : line - 3;
    for (int x = 0; x < 16; ++x) {
      const int col = 160 + x;
      const int expected = (y % 2 == 0) ? (Ref(from, col + 1, 0) + Ref(from, col + 2, 0)) / 2 : Ref(from, col - 1, 0);
      ASSERT_EQ(At(line, col, 0), expected) << y << " " << x;
    }
  }
}

}  // namespace
}  // namespace nemra
