// P-pictures decoded behind their I-picture, and B-pictures parsed between them, compared with
// ffmpeg's decode of streams it makes at test time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame_compare.h"
#include "preview/decoder_context.h"
#include "preview/picture_decode.h"
#include "preview/rgb_conversion.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

using testing::FfmpegYuv;
using testing::FrameLuma;
using testing::LumaPlane;
using testing::Psnr;

struct StreamCase {
  const char* name;
  int width, height;
  int bFrames;  // -bf: 0 gives I P P …, 2 gives I P B B P … in stream order
  const char* pixelFormat = "yuv420p";
  bool moving = true;  // false: the test pattern stands still but for its counter, so most
                       // macroblocks of a P-picture are skipped
  const char* flags = "+bitexact";
};

// A test pattern moving by 1.5 pixels across and 1 line down per frame, so that the vectors
// have half-sample parts, or standing still, into a program stream of the DVD muxer.
std::string MakeStream(const StreamCase& c) {
  const std::string path = ProcessTempFile("preview_predicted_" + std::string(c.name) + ".vob");
  const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
  const std::string source = "testsrc=size=" + std::to_string(c.width + 80) + "x" + std::to_string(c.height + 64) +
                             ":rate=25,crop=" + std::to_string(c.width) + ":" + std::to_string(c.height) +
                             (c.moving ? ":x=n*3/2:y=n" : ":x=0:y=0");
  const std::string make = "ffmpeg -v error -nostdin -y -f lavfi -i '" + source +
                           "' -frames:v 8 -c:v mpeg2video -b:v 5M -g 12 -bf " + std::to_string(c.bFrames) +
                           " -pix_fmt " + c.pixelFormat + " -flags " + c.flags + " -f dvd '" + path + "' 2>/dev/null";
  if (std::system(make.c_str()) != 0) return "";
  return path;
}

class PredictedPictureTest : public ::testing::TestWithParam<StreamCase> {};

// Every picture of the stream in stream order: the I- and P-pictures agree with ffmpeg's
// picture of the same display position; a B-picture leaves the bitmap as it was.
TEST_P(PredictedPictureTest, PicturesBehindTheIPictureMatchFfmpeg) {
  const StreamCase c = GetParam();
  const std::string path = MakeStream(c);
  if (path.empty()) GTEST_SKIP() << "ffmpeg not available";
  const std::vector<uint8_t> ref = FfmpegYuv(path, c.width, c.height, 8);
  ASSERT_FALSE(ref.empty());

  auto ctx = std::make_unique<DecoderContext>();
  std::vector<uint8_t> bitmap(static_cast<size_t>(kPreviewRowBytes) * kPreviewHeight, 0);
  DecodeInput in;
  in.path = path;
  in.refillSize = kRefillFileSet;
  in.rebuildSystemHeaderPacks = true;  // the DVD muxer starts the video behind the system header
  DecodeStream stream;
  ASSERT_EQ(StartDecode(*ctx, in, stream), DecodeResult::kFinished);
  int predicted = 0, bidirectional = 0;
  for (int n = 0; n < 7; ++n) {
    const std::vector<uint8_t> before = bitmap;
    ASSERT_EQ(DecodeNextPicture(*ctx, stream, bitmap.data()), DecodeResult::kFinished) << ctx->errorWhere;
    ASSERT_EQ(ctx->inputState, kInputPictureComplete) << "picture " << n;
    const int32_t type = ctx->pic.pictureCodingType;
    if (n == 0) {
      ASSERT_EQ(type, kPictureI);
    }
    if (type == kPictureB) {
      ++bidirectional;
      EXPECT_EQ(ctx->targetIndex, 2);
      EXPECT_EQ(bitmap, before) << "a B-picture is parsed, not shown";
      continue;
    }
    predicted += type == kPictureP ? 1 : 0;
    const int display = ctx->pic.temporalReference;
    ASSERT_LT(display, 8);
    EXPECT_GE(Psnr(FrameLuma(*ctx), LumaPlane(ref, c.width, c.height, display)), 45.0)
        << "picture " << n << " (display " << display << ", type " << type << ")";
    if (n > 0) {
      EXPECT_NE(bitmap, before) << "the picture was converted";
    }
  }
  std::filesystem::remove(path);
  EXPECT_GE(predicted, 2);
  EXPECT_EQ(bidirectional > 0, c.bFrames > 0);
}

INSTANTIATE_TEST_SUITE_P(Streams, PredictedPictureTest,
                         ::testing::Values(StreamCase{"ntsc_ipp", 720, 480, 0}, StreamCase{"ntsc_ipbb", 720, 480, 2},
                                           StreamCase{"pal_ipbb", 720, 576, 2}, StreamCase{"cif_ipp", 352, 480, 0},
                                           StreamCase{"still_ipbb", 720, 480, 2, "yuv420p", false},
                                           // field DCT and interlaced motion estimation
                                           StreamCase{"interlaced_ipp", 720, 480, 0, "yuv420p", true,
                                                      "+ildct+ilme+bitexact"}),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// A 4:2:2 stream of I-, P- and B-pictures (8 blocks a macroblock, 2 more pattern bits) is
// parsed through every picture without an error, and nothing is stored.
TEST(PredictedPictureTest422, IsParsedThroughAndNotStored) {
  const StreamCase c{"ipbb_422", 720, 480, 2, "yuv422p"};
  const std::string path = MakeStream(c);
  if (path.empty()) GTEST_SKIP() << "ffmpeg not available";
  auto ctx = std::make_unique<DecoderContext>();
  for (int f = 0; f < kFrameCount; ++f) std::fill(ctx->Frame(f), ctx->Frame(f) + kFrameSamples, int16_t{77});
  DecodeInput in;
  in.path = path;
  in.refillSize = kRefillFileSet;
  in.rebuildSystemHeaderPacks = true;
  DecodeStream stream;
  ASSERT_EQ(StartDecode(*ctx, in, stream), DecodeResult::kFinished);
  for (int n = 0; n < 7; ++n) {
    ASSERT_EQ(DecodeNextPicture(*ctx, stream, nullptr), DecodeResult::kFinished) << ctx->errorWhere;
    ASSERT_EQ(ctx->inputState, kInputPictureComplete) << "picture " << n;
    EXPECT_EQ(ctx->seq.chromaFormat, 2);
    EXPECT_EQ(ctx->macroblockAddress, 45 * 30) << "picture " << n << " parsed to its end";
  }
  stream.file.Close();
  std::filesystem::remove(path);
  for (int f = 0; f < kFrameCount; ++f) {
    EXPECT_EQ(std::count(ctx->Frame(f), ctx->Frame(f) + kFrameSamples, int16_t{77}),
              static_cast<ptrdiff_t>(kFrameSamples));
  }
}

}  // namespace
}  // namespace nemra
