/*
 * Builds header bit strings by hand, parses them and compares the fields left in the decoder
 * context with the numbers that went in. The strings carry no start code: each begins at the first
 * field the parser reads. One string helper writes numbers as binary digits, another strings them
 * into a sequence header, and a bit reader over the packed bytes goes to the parser. The context
 * carries state from one header to the next, so tests that parse several in a row depend on their
 * order.
 */
#include "preview/picture_headers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bit_string.h"
#include "preview/picture_tables.h"

namespace nemra {
namespace {

// Writes the low bits of v, highest first, the order in which the stream sends them: Field(5, 4)
// is "0101". Bits of v above the width are dropped.
std::string Field(uint32_t v, int bits) {
  std::string s;
  for (int i = bits - 1; i >= 0; --i) s += ((v >> i) & 1) != 0 ? '1' : '0';
  return s;
}

// matrices starts with the flag for the intra matrix and must hold the non-intra flag too, each
// followed by 64 bytes if set: "00" keeps both defaults, "01" needs 64 bytes behind it.
std::string SequenceHeaderBits(uint32_t width, uint32_t height, const std::string& matrices) {
  return Field(width, 12) + Field(height, 12) + Field(3, 4) + Field(4, 4) + Field(1000, 18) + "1" + Field(112, 10) +
         "0" + matrices;
}

TEST(PictureHeadersTest, SequenceHeaderLoadsDefaultAndTransmittedMatrices) {
  auto ctx = std::make_unique<DecoderContext>();
  auto s = testing::MakeBits(SequenceHeaderBits(720, 576, "00"));
  BitReader br(s.bytes.data(), s.size);
  ASSERT_TRUE(ParseSequenceHeader(*ctx, br));
  EXPECT_EQ(ctx->seq.horizontalSize, 720);
  EXPECT_EQ(ctx->seq.verticalSize, 576);
  EXPECT_EQ(ctx->seq.aspectRatioInformation, 3);
  for (int p = 0; p < 64; ++p) {
    EXPECT_EQ(ctx->seq.weights[0][kZigzagScan[p]], kDefaultIntraMatrix[p]);  // stored by scan position
    EXPECT_EQ(ctx->seq.weights[2][kZigzagScan[p]], kDefaultIntraMatrix[p]);
    EXPECT_EQ(ctx->seq.weights[1][p], 16);
  }
  // A transmitted non-intra matrix 1, 2, … 64 in zigzag order is kept in that order.
  std::string matrix = "01";
  // Each value is its position plus one, so entry 0 of table 1 and entry 63 of table 3 show both
  // the order and that one transmitted matrix fills two tables.
  for (uint32_t i = 1; i <= 64; ++i) matrix += Field(i, 8);
  s = testing::MakeBits(SequenceHeaderBits(352, 480, matrix));
  BitReader br2(s.bytes.data(), s.size);
  ASSERT_TRUE(ParseSequenceHeader(*ctx, br2));
  EXPECT_EQ(ctx->seq.weights[1][0], 1);
  EXPECT_EQ(ctx->seq.weights[3][63], 64);
  // 240 lines are refused with error code 100.
  s = testing::MakeBits(SequenceHeaderBits(352, 240, "00"));
  BitReader br3(s.bytes.data(), s.size);
  EXPECT_FALSE(ParseSequenceHeader(*ctx, br3));
  EXPECT_EQ(ctx->errorCode, kErrLowPicture);
}

// The table is filled with 50 first, so a kept entry can be told from one overwritten by 0 or 99.
// Even positions are sent as 0 and stay 50; odd ones become 99.
TEST(PictureHeadersTest, QuantMatrixExtensionKeepsEntriesSentAsZero) {
  auto ctx = std::make_unique<DecoderContext>();
  for (int i = 0; i < 64; ++i) ctx->seq.weights[2][i] = 50;
  std::string bits = Field(3, 4) + "0" + "0" + "1";  // only the chroma intra matrix
  for (uint32_t i = 0; i < 64; ++i) bits += Field(i % 2 == 0 ? 0 : 99, 8);
  bits += "0";
  const auto s = testing::MakeBits(bits);
  BitReader br(s.bytes.data(), s.size);
  ParseExtension(*ctx, br);
  EXPECT_EQ(ctx->seq.weights[2][0], 50);
  EXPECT_EQ(ctx->seq.weights[2][1], 99);
  EXPECT_EQ(ctx->seq.weights[2][62], 50);
  EXPECT_EQ(ctx->seq.weights[2][63], 99);
}

TEST(PictureHeadersTest, PictureCodingExtensionReadsItsFlagsAndNamesTheLastZeroFCode) {
  auto ctx = std::make_unique<DecoderContext>();
  // f_codes 0, 5, 0, 15; precision 2, frame picture, then the ten flags 0 1 1 0 1 1 1 0 1 0.
  const auto s = testing::MakeBits(Field(8, 4) + "0000 0101 0000 1111" + "10" + "11" + "0110111010" + "0");
  BitReader br(s.bytes.data(), s.size);
  ParseExtension(*ctx, br);
  // Codes are numbered 2 * first index + second, so the zeros at 0 and 2 both report and the later
  // one wins. Parsing goes on after the error, which is why the fields below are still filled.
  EXPECT_EQ(ctx->errorCode, kErrFCode00 + 2);  // f_code[1][0]: the last zero one
  EXPECT_EQ(ctx->pic.fCode[0][1], 5);
  EXPECT_EQ(ctx->pic.intraDcPrecision, 2);
  EXPECT_EQ(ctx->pic.pictureStructure, 3);
  EXPECT_EQ(ctx->pic.topFieldFirst, 0);
  EXPECT_EQ(ctx->pic.framePredFrameDct, 1);
  EXPECT_EQ(ctx->pic.concealmentMotionVectors, 1);
  EXPECT_EQ(ctx->pic.qScaleType, 0);
  EXPECT_EQ(ctx->pic.intraVlcFormat, 1);
  EXPECT_EQ(ctx->pic.alternateScan, 1);
  EXPECT_EQ(ctx->pic.repeatFirstField, 1);
  EXPECT_EQ(ctx->pic.chroma420Type, 0);
  EXPECT_EQ(ctx->pic.progressiveFrame, 1);
}

// I- and P-pictures swap frames 0 and 1 between forward and target. A B-picture goes to frame 2
// and leaves the forward index alone, so the P-picture after it swaps on from 0 to 1. All cases
// share one context and must run in this order.
TEST(PictureHeadersTest, PictureHeaderSwitchesTheFrameIndices) {
  auto ctx = std::make_unique<DecoderContext>();
  struct Case {
    uint32_t type;
    int forward, target;
  };
  // Starting from forward 0, target 1: I, P, B, P.
  for (const Case& c : {Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 0, 2}, Case{2, 1, 0}}) {
    std::string bits = Field(5, 10) + Field(c.type, 3) + Field(0xFFFF, 16);
    if (c.type != 1) bits += "0" + Field(1, 3);
    if (c.type == 3) bits += "0" + Field(1, 3);
    bits += "1" + Field(0xAA, 8) + "0";  // one byte of extra_information_picture
    const auto s = testing::MakeBits(bits);
    BitReader br(s.bytes.data(), s.size);
    ParsePictureHeader(*ctx, br);
    EXPECT_EQ(ctx->pic.pictureCodingType, static_cast<int32_t>(c.type));
    EXPECT_EQ(ctx->forwardIndex, c.forward) << c.type;
    EXPECT_EQ(ctx->targetIndex, c.target) << c.type;
    // The extra byte and its closing 0 must be consumed as well: 39 bits for an I-picture, 43 for
    // P and 47 for B.
    EXPECT_EQ(br.BitPosition(), bits.size());
  }
}

// A P- or B-picture starts as a copy of its forward reference; a 720 x 576 frame is whole in
// each of the three frames, the B-picture's frame 2 included.
TEST(PictureHeadersTest, PredictedPicturesStartAsTheirReference) {
  auto ctx = std::make_unique<DecoderContext>();
  ctx->seq.horizontalSize = 720;
  ctx->seq.verticalSize = 576;
  const size_t samples = static_cast<size_t>(ctx->Stride()) * 576;
  ASSERT_EQ(samples, kFrameSamples);
  ctx->forwardIndex = 1;  // as after an I-picture decoded into frame 0
  ctx->targetIndex = 0;
  // The ramp moves on by 211 over 720 samples, so a copy that is off by a line does not compare
  // equal.
  for (size_t i = 0; i < samples; ++i) ctx->Frame(0)[i] = static_cast<int16_t>(i % 509);
  // The P header swaps the indices to forward 0, target 1; the B header then keeps forward 0 and
  // takes target 2. Both rounds therefore copy from the frame filled above.
  for (const uint32_t type : {2u, 3u}) {
    const std::string bits = Field(1, 10) + Field(type, 3) + Field(0xFFFF, 16) + "0" + Field(1, 3) +
                             (type == 3 ? "0" + Field(1, 3) : "") + "0";
    const auto s = testing::MakeBits(bits);
    BitReader br(s.bytes.data(), s.size);
    ParsePictureHeader(*ctx, br);
    EXPECT_EQ(ctx->forwardIndex, 0);
    EXPECT_EQ(ctx->targetIndex, type == 2 ? 1 : 2);
    EXPECT_TRUE(std::equal(ctx->Frame(0), ctx->Frame(0) + samples, ctx->Frame(ctx->targetIndex))) << type;
  }
}

}  // namespace
}  // namespace nemra
