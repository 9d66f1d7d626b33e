// Decoding the opening I-picture of a fixture VOBU and comparing its luma with ffmpeg's decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "preview/decoder_context.h"
#include "preview/picture_decode.h"
#include "preview/rgb_conversion.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

// The luma of the target frame, top line first.
std::vector<uint8_t> FrameLuma(DecoderContext& ctx) {
  const int w = ctx.seq.horizontalSize, h = ctx.seq.verticalSize;
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  const int16_t* frame = ctx.Frame(ctx.targetIndex);
  const int top = 16 * ctx.MbHeight() - 1;
  for (int y = 0; y < h; ++y) {
    const int16_t* row = frame + static_cast<ptrdiff_t>(top - y) * ctx.Stride();
    for (int x = 0; x < w; ++x) {
      const int v = row[3 * x];
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
  }
  return out;
}

// The first bytes of ffmpeg's yuv420p decode of the file (the Y plane first, then U), or empty
// without ffmpeg. Not gray: that output would be range-expanded.
std::vector<uint8_t> FfmpegYuv(const std::string& path, size_t bytes) {
  const std::string cmd = "ffmpeg -v error -nostdin -i '" + path + "' -frames:v 1 -f rawvideo -pix_fmt yuv420p - 2>/dev/null";
  std::vector<uint8_t> out(bytes);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  if (!pipe) return {};
  const size_t got = std::fread(out.data(), 1, bytes, pipe.get());
  if (got != bytes) return {};
  return out;
}

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double se = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
    se += d * d;
  }
  if (se == 0) return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(a.size()) / se);
}

// Our Cb of every pixel (even columns) against ffmpeg's U plane read the same way: progressive
// frames take chroma row y / 2, interlaced ones row 2 (y / 4) + y mod 2.
double ChromaPsnr(DecoderContext& ctx, const std::vector<uint8_t>& yuv, bool progressive) {
  const int w = ctx.seq.horizontalSize, h = ctx.seq.verticalSize;
  const uint8_t* u = yuv.data() + static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint8_t> ours, ref;
  const int16_t* frame = ctx.Frame(ctx.targetIndex);
  for (int y = 0; y < h; ++y) {
    const int16_t* row = frame + static_cast<ptrdiff_t>(16 * ctx.MbHeight() - 1 - y) * ctx.Stride();
    const int c = progressive ? y / 2 : 2 * (y / 4) + y % 2;
    for (int x = 0; x < w; x += 2) {
      ours.push_back(static_cast<uint8_t>(std::clamp(row[3 * x + 1] + 128, 0, 255)));
      ref.push_back(u[static_cast<size_t>(c) * static_cast<size_t>(w / 2) + static_cast<size_t>(x / 2)]);
    }
  }
  return Psnr(ours, ref);
}

// Mean luma of each 16x16 macroblock, rounded, rows of macroblocks top first.
std::vector<int> MacroblockMeans(const std::vector<uint8_t>& luma, int w, int h) {
  std::vector<int> out;
  for (int my = 0; my < h / 16; ++my) {
    for (int mx = 0; mx < w / 16; ++mx) {
      int sum = 0;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) sum += luma[static_cast<size_t>((my * 16 + y) * w + mx * 16 + x)];
      }
      out.push_back((sum + 128) / 256);
    }
  }
  return out;
}

struct Golden {
  int width = 0, height = 0;
  std::vector<int> means;
};

Golden ReadGolden(const std::string& path) {
  Golden g;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "r"), std::fclose);
  if (!f || std::fscanf(f.get(), "%d %d", &g.width, &g.height) != 2) return g;
  int v;
  while (std::fscanf(f.get(), "%d", &v) == 1) g.means.push_back(v);
  return g;
}

struct Fixture {
  const char* file;
  const char* golden;
};

class OpeningPictureTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(OpeningPictureTest, MatchesFfmpegsDecode) {
  const std::string path = TestData(GetParam().file);
  auto ctx = std::make_unique<DecoderContext>();
  std::vector<uint8_t> bitmap(static_cast<size_t>(kPreviewRowBytes) * kPreviewHeight, 0xAB);
  ASSERT_EQ(DecodeFirstPicture(*ctx, path, "", 0, kRefillNamedFile, bitmap.data()), kDecodeFinished)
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
  // Every bitmap pixel was written: the picture is 720 x 480, halved both ways.
  EXPECT_EQ(std::count(bitmap.begin(), bitmap.end(), uint8_t{0xAB}) < 1000, true);

  const std::vector<uint8_t> yuv = FfmpegYuv(path, ours.size() * 3 / 2);
  if (yuv.empty()) GTEST_SKIP() << "ffmpeg not available: compared with the golden only";
  const std::vector<uint8_t> ref(yuv.begin(), yuv.begin() + static_cast<ptrdiff_t>(ours.size()));
  EXPECT_GE(ChromaPsnr(*ctx, yuv, true), 45.0);
  const double psnr = Psnr(ours, ref);
  RecordProperty("psnr_db", std::to_string(psnr));
  EXPECT_GE(psnr, 45.0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OpeningPictureTest,
                         ::testing::Values(Fixture{"dvd43/VIDEO_TS/VTS_01_1.VOB", "dvd43_sector0_mb_luma.txt"},
                                           Fixture{"dvd169/VIDEO_TS/VTS_01_1.VOB", "dvd169_sector0_mb_luma.txt"}));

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

TEST(PictureDecodeTest, EveryVobuStartGivesItsIPictureAsFfmpegDecodesIt) {
  const std::string vob = TestData("dvd43/VIDEO_TS/VTS_01_1.VOB");
  const std::vector<int64_t> starts = VobuStarts(vob);
  ASSERT_GT(starts.size(), 10u);
  constexpr size_t kLuma = 720 * 480;
  constexpr size_t kFrame = kLuma * 3 / 2;
  // ffmpeg's I-pictures in stream order, one per VOBU.
  const std::string cmd = "ffmpeg -v error -nostdin -i '" + vob +
                          "' -vf select='eq(pict_type\\,I)' -fps_mode passthrough -f rawvideo -pix_fmt yuv420p - 2>/dev/null";
  std::vector<uint8_t> frames(kFrame * starts.size());
  size_t got = 0;
  {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (pipe) got = std::fread(frames.data(), 1, frames.size(), pipe.get());
  }
  if (got == 0) GTEST_SKIP() << "ffmpeg not available";
  ASSERT_EQ(got, frames.size());
  auto ctx = std::make_unique<DecoderContext>();
  for (size_t i = 0; i < starts.size(); ++i) {
    ASSERT_EQ(DecodeFirstPicture(*ctx, vob, "", starts[i], kRefillNamedFile, nullptr), kDecodeFinished)
        << "sector " << starts[i] << ": " << ctx->errorWhere;
    EXPECT_EQ(ctx->pic.pictureCodingType, kPictureI);
    const std::vector<uint8_t> ours = FrameLuma(*ctx);
    const std::vector<uint8_t> ref(frames.begin() + static_cast<ptrdiff_t>(i * kFrame),
                                   frames.begin() + static_cast<ptrdiff_t>(i * kFrame + kLuma));
    EXPECT_GE(Psnr(ours, ref), 45.0) << "VOBU " << i << " at sector " << starts[i];
  }
}

// An interlaced 720 x 576 stream made by ffmpeg with every intra coding option this decoder
// reads: field DCT, alternate scan, table one, the non-linear quantiser scale, DC precision 10
// bits and a transmitted intra matrix.
TEST(PictureDecodeTest, InterlacedAlternateScanPictureMatchesFfmpeg) {
  const std::string path = (std::filesystem::temp_directory_path() / "nemra_preview_interlaced.mpg").string();
  std::string matrix;
  for (int i = 0; i < 64; ++i) matrix += (i != 0 ? "," : "") + std::to_string(8 + (i * 7) % 40);
  const std::string make = "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=720x576:rate=25 -frames:v 3 "
                           "-c:v mpeg2video -b:v 6M -qmax 28 -g 12 -bf 0 -flags +ildct+ilme+bitexact "
                           "-alternate_scan 1 -intra_vlc 1 -non_linear_quant 1 -dc 10 -intra_matrix " +
                           matrix + " -pix_fmt yuv420p -f vob '" + path + "' 2>/dev/null";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "ffmpeg not available";
  auto ctx = std::make_unique<DecoderContext>();
  DecodeInput in;
  in.path = path;
  in.refillSize = kRefillFileSet;
  in.rebuildSystemHeaderPacks = true;  // ffmpeg puts the first video data behind the system header
  const int32_t result = RunDecode(*ctx, in, nullptr);
  const std::vector<uint8_t> ref = FfmpegYuv(path, 720 * 576 * 3 / 2);
  std::filesystem::remove(path);
  ASSERT_EQ(result, kDecodeFinished) << ctx->errorWhere;
  ASSERT_EQ(ctx->seq.verticalSize, 576);
  EXPECT_EQ(ctx->pic.alternateScan, 1);
  EXPECT_EQ(ctx->pic.intraVlcFormat, 1);
  EXPECT_EQ(ctx->pic.qScaleType, 1);
  EXPECT_EQ(ctx->pic.intraDcPrecision, 2);
  EXPECT_EQ(ctx->pic.framePredFrameDct, 0);
  EXPECT_EQ(ctx->pic.progressiveFrame, 0);
  EXPECT_NE(ctx->seq.weights[0][1], 16);  // the transmitted matrix
  ASSERT_EQ(ref.size(), 720u * 576u * 3 / 2);
  EXPECT_GE(Psnr(FrameLuma(*ctx), std::vector<uint8_t>(ref.begin(), ref.begin() + 720 * 576)), 45.0);
  EXPECT_GE(ChromaPsnr(*ctx, ref, false), 45.0);
}

TEST(PictureDecodeTest, SystemHeaderPacksContributeNothingToANamedFileDecode) {
  // plain.mpg carries its sequence header in the pack with the system header, which a decode
  // from a named file drops: the slices are passed over and no picture results.
  auto ctx = std::make_unique<DecoderContext>();
  std::vector<uint8_t> bitmap(static_cast<size_t>(kPreviewRowBytes) * kPreviewHeight, 0xAB);
  EXPECT_EQ(DecodeFirstPicture(*ctx, TestData("plain.mpg"), "", 0, kRefillNamedFile, bitmap.data()), kDecodeFinished);
  EXPECT_EQ(ctx->seq.horizontalSize, 0);
  EXPECT_GE(ctx->pictureCount, 2);
  EXPECT_EQ(std::count(bitmap.begin(), bitmap.end(), uint8_t{0xAB}), static_cast<ptrdiff_t>(bitmap.size()));
}

TEST(PictureDecodeTest, MissingFileAndBadSectorGiveTheirResults) {
  auto ctx = std::make_unique<DecoderContext>();
  EXPECT_EQ(DecodeFirstPicture(*ctx, TestData("no/such.vob"), "", 0, kRefillNamedFile, nullptr), kDecodeCannotOpen);
  EXPECT_EQ(DecodeFirstPicture(*ctx, TestData("plain.mpg"), "", -1, kRefillNamedFile, nullptr), kDecodeSeekFailed);
}

}  // namespace
}  // namespace nemra
