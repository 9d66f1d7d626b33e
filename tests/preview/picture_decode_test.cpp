// Decoding the opening I-picture of a fixture VOBU and comparing its luma with ffmpeg's decode.
#include "preview/picture_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame_compare.h"
#include "preview/decoder_context.h"
#include "preview/rgb_conversion.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

using testing::ChromaPsnr;
using testing::FfmpegYuv;
using testing::FrameLuma;
using testing::Golden;
using testing::LumaPlane;
using testing::MacroblockMeans;
using testing::Psnr;
using testing::ReadGolden;

struct Fixture {
  const char* file;
  const char* golden;
};

constexpr Fixture kFixtures[] = {
    {"dvd43/VIDEO_TS/VTS_01_1.VOB", "dvd43_sector0_mb_luma.txt"},    // NTSC 720 x 480, 4:3
    {"dvd169/VIDEO_TS/VTS_01_1.VOB", "dvd169_sector0_mb_luma.txt"},  // NTSC 720 x 480, 16:9
    {"decoder/pal576.vob", "pal576_sector0_mb_luma.txt"},            // PAL 720 x 576
    {"decoder/ntsc352.vob", "ntsc352_sector0_mb_luma.txt"},          // NTSC 352 x 480
};

// The test name of a fixture: its golden's first word.
std::string FixtureName(const ::testing::TestParamInfo<Fixture>& info) {
  const std::string golden = info.param.golden;
  return golden.substr(0, golden.find('_'));
}

class OpeningPictureTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(OpeningPictureTest, MatchesFfmpegsDecode) {
  const std::string path = TestData(GetParam().file);
  auto ctx = std::make_unique<DecoderContext>();
  std::vector<uint8_t> bitmap(static_cast<size_t>(kPreviewRowBytes) * kPreviewHeight, 0xAB);
  ASSERT_EQ(DecodeFirstPicture(*ctx, path, "", 0, kRefillNamedFile, bitmap.data()), DecodeResult::kFinished)
      << ctx->errorWhere;
  EXPECT_EQ(ctx->pictureCount, 2);  // the conversion ran at the start of the second picture
  EXPECT_EQ(ctx->pic.pictureCodingType, kPictureI);
  const Golden golden = ReadGolden(TestData(std::string("golden/decoder/") + GetParam().golden));
  ASSERT_EQ(ctx->seq.horizontalSize, golden.width);
  ASSERT_EQ(ctx->seq.verticalSize, golden.height);
  const std::vector<uint8_t> ours = FrameLuma(*ctx);
  const std::vector<int> means = MacroblockMeans(ours, golden.width, golden.height);
  ASSERT_EQ(means.size(), golden.means.size());
  int off = 0;
  for (size_t i = 0; i < means.size(); ++i) off += std::abs(means[i] - golden.means[i]) > 1 ? 1 : 0;
  EXPECT_EQ(off, 0) << "macroblocks whose mean luma differs from the golden by more than 1";
  // The bitmap columns the picture covers were written (a wide picture is halved, a narrow one
  // kept), the others keep their content.
  const int columns = golden.width > kPreviewWidth ? golden.width / 2 : golden.width;
  size_t untouchedCovered = 0, untouchedRest = 0;
  for (size_t i = 0; i < bitmap.size(); ++i) {
    const bool covered = static_cast<int>((i % kPreviewRowBytes) / 3) < columns;
    (covered ? untouchedCovered : untouchedRest) += bitmap[i] == 0xAB ? 1 : 0;
  }
  EXPECT_LT(untouchedCovered, 1000u);
  EXPECT_EQ(untouchedRest, static_cast<size_t>(kPreviewWidth - columns) * kPreviewHeight * 3);

  const std::vector<uint8_t> yuv = FfmpegYuv(path, golden.width, golden.height, 1);
  if (yuv.empty()) GTEST_SKIP() << "ffmpeg not available: compared with the golden only";
  EXPECT_GE(ChromaPsnr(*ctx, yuv, true), 45.0);
  const double psnr = Psnr(ours, LumaPlane(yuv, golden.width, golden.height, 0));
  RecordProperty("psnr_db", std::to_string(psnr));
  EXPECT_GE(psnr, 45.0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OpeningPictureTest, ::testing::ValuesIn(kFixtures), FixtureName);

// Sectors of the NAV packs (a system header at byte 14) of a VOB: the VOBU starts.
std::vector<int64_t> VobuStarts(const std::string& path) {
  std::vector<int64_t> out;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  uint8_t pack[2048];
  for (int64_t sector = 0; f && std::fread(pack, 1, sizeof pack, f.get()) == sizeof pack; ++sector) {
    if (pack[14] == 0 && pack[15] == 0 && pack[16] == 1 && pack[17] == 0xBB) out.push_back(sector);
  }
  return out;
}

class EveryVobuStartTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(EveryVobuStartTest, GivesItsIPictureAsFfmpegDecodesIt) {
  const std::string vob = TestData(GetParam().file);
  const std::vector<int64_t> starts = VobuStarts(vob);
  ASSERT_GT(starts.size(), 5u);
  const Golden golden = ReadGolden(TestData(std::string("golden/decoder/") + GetParam().golden));
  const int w = golden.width, h = golden.height;
  ASSERT_GT(w, 0);
  // ffmpeg's I-pictures in stream order, one per VOBU.
  const std::vector<uint8_t> frames =
      FfmpegYuv(vob, w, h, static_cast<int>(starts.size()), "select='eq(pict_type\\,I)'");
  if (frames.empty()) GTEST_SKIP() << "ffmpeg not available";
  auto ctx = std::make_unique<DecoderContext>();
  for (size_t i = 0; i < starts.size(); ++i) {
    ASSERT_EQ(DecodeFirstPicture(*ctx, vob, "", starts[i], kRefillNamedFile, nullptr), DecodeResult::kFinished)
        << "sector " << starts[i] << ": " << ctx->errorWhere;
    EXPECT_EQ(ctx->pic.pictureCodingType, kPictureI);
    EXPECT_GE(Psnr(FrameLuma(*ctx), LumaPlane(frames, w, h, static_cast<int>(i))), 45.0)
        << "VOBU " << i << " at sector " << starts[i];
  }
}

// dvd169 is made like dvd43; the other three cover the sizes.
INSTANTIATE_TEST_SUITE_P(Fixtures, EveryVobuStartTest, ::testing::Values(kFixtures[0], kFixtures[2], kFixtures[3]),
                         FixtureName);

// An interlaced 720 x 576 stream made by ffmpeg with every intra coding option this decoder
// reads: field DCT, alternate scan, table one, the non-linear quantiser scale, DC precision 10
// bits and a transmitted intra matrix.
TEST(PictureDecodeTest, InterlacedAlternateScanPictureMatchesFfmpeg) {
  const std::string path = ProcessTempFile("preview_interlaced.mpg");
  std::string matrix;
  for (int i = 0; i < 64; ++i) matrix += (i != 0 ? "," : "") + std::to_string(8 + (i * 7) % 40);
  const std::string make =
      "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=720x576:rate=25 -frames:v 3 "
      "-c:v mpeg2video -b:v 6M -qmax 28 -g 12 -bf 0 -flags +ildct+ilme+bitexact "
      "-alternate_scan 1 -intra_vlc 1 -non_linear_quant 1 -dc 10 -intra_matrix " +
      matrix + " -pix_fmt yuv420p -f vob '" + path + "' 2>/dev/null";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "ffmpeg not available";
  auto ctx = std::make_unique<DecoderContext>();
  DecodeInput in;
  in.path = path;
  in.refillSize = kRefillFileSet;
  in.rebuildSystemHeaderPacks = true;  // ffmpeg puts the first video data behind the system header
  const DecodeResult result = RunDecode(*ctx, in, nullptr);
  const std::vector<uint8_t> ref = FfmpegYuv(path, 720, 576, 1);
  std::filesystem::remove(path);
  ASSERT_EQ(result, DecodeResult::kFinished) << ctx->errorWhere;
  ASSERT_EQ(ctx->seq.verticalSize, 576);
  EXPECT_EQ(ctx->pic.alternateScan, 1);
  EXPECT_EQ(ctx->pic.intraVlcFormat, 1);
  EXPECT_EQ(ctx->pic.qScaleType, 1);
  EXPECT_EQ(ctx->pic.intraDcPrecision, 2);
  EXPECT_EQ(ctx->pic.framePredFrameDct, 0);
  EXPECT_EQ(ctx->pic.progressiveFrame, 0);
  EXPECT_NE(ctx->seq.weights[0][1], 16);  // the transmitted matrix
  ASSERT_EQ(ref.size(), 720u * 576u * 3 / 2);
  EXPECT_GE(Psnr(FrameLuma(*ctx), LumaPlane(ref, 720, 576, 0)), 45.0);
  EXPECT_GE(ChromaPsnr(*ctx, ref, false), 45.0);
}

TEST(PictureDecodeTest, SystemHeaderPacksContributeNothingToANamedFileDecode) {
  // plain.mpg carries its sequence header in the pack with the system header, which a decode
  // from a named file drops: the slices are passed over and no picture results.
  auto ctx = std::make_unique<DecoderContext>();
  std::vector<uint8_t> bitmap(static_cast<size_t>(kPreviewRowBytes) * kPreviewHeight, 0xAB);
  EXPECT_EQ(DecodeFirstPicture(*ctx, TestData("plain.mpg"), "", 0, kRefillNamedFile, bitmap.data()),
            DecodeResult::kFinished);
  EXPECT_EQ(ctx->seq.horizontalSize, 0);
  EXPECT_GE(ctx->pictureCount, 2);
  EXPECT_EQ(std::count(bitmap.begin(), bitmap.end(), uint8_t{0xAB}), static_cast<ptrdiff_t>(bitmap.size()));
}

TEST(PictureDecodeTest, MissingFileAndBadSectorGiveTheirResults) {
  auto ctx = std::make_unique<DecoderContext>();
  EXPECT_EQ(DecodeFirstPicture(*ctx, TestData("no/such.vob"), "", 0, kRefillNamedFile, nullptr),
            DecodeResult::kCannotOpen);
  EXPECT_EQ(DecodeFirstPicture(*ctx, TestData("plain.mpg"), "", -1, kRefillNamedFile, nullptr),
            DecodeResult::kSeekFailed);
}

}  // namespace
}  // namespace nemra
