#include "preview/decode_picture_at.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/text_file.h"
#include "preview/frame_compare.h"
#include "preview/picture_decode.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"

namespace nemra {
namespace {

TEST(DecodePictureAtTest, DecodesIntoThePreviewBitmapAndKeepsTheDecoder) {
  Session session;
  ui::HeadlessHost host;
  ui::Bitmap bitmap;
  ASSERT_EQ(DecodePictureAt(session, host, TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), "", 0, bitmap),
            DecodeResult::kFinished);
  EXPECT_TRUE(host.messages.empty());
  ASSERT_EQ(bitmap.width, 360);
  ASSERT_EQ(bitmap.height, 240);
  // The test pattern is not one flat colour.
  EXPECT_NE(std::count(bitmap.pixels.begin(), bitmap.pixels.end(), bitmap.pixels[0]),
            static_cast<ptrdiff_t>(bitmap.pixels.size()));
  const DecoderContext* decoder = session.previewDecoder.get();
  const std::vector<uint8_t> first = bitmap.pixels;
  std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), 0);
  ASSERT_EQ(DecodePictureAt(session, host, TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), "", 0, bitmap),
            DecodeResult::kFinished);
  EXPECT_EQ(session.previewDecoder.get(), decoder);
  EXPECT_EQ(bitmap.pixels, first);  // the same picture again, bit for bit
}

// The split fixture's last VOBU is one I-picture whose last slice ends with the last file: that
// end completes it, and it is ffmpeg's picture. VOBU 4 without the file that holds the rest of
// its I-picture is cut short and shows nothing.
TEST(DecodePictureAtTest, PictureEndingWithTheLastFileIsShownOneCutShortIsNot) {
  const std::string first = TestData("split/VIDEO_TS/VTS_01_1.VOB");
  const std::string second = TestData("split/VIDEO_TS/VTS_01_2.VOB");
  Session session;
  ui::HeadlessHost host;
  ui::Bitmap bitmap;
  bitmap.Resize(360, 240);
  std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint8_t{0x5A});
  const std::vector<uint8_t> untouched = bitmap.pixels;

  ASSERT_EQ(DecodePictureAt(session, host, second, "", 15, bitmap), DecodeResult::kFinished);
  EXPECT_TRUE(host.messages.empty());
  DecoderContext& ctx = *session.previewDecoder;
  EXPECT_EQ(ctx.inputState, kInputPictureComplete);
  EXPECT_EQ(ctx.pictureCount, 1);
  EXPECT_EQ(ctx.pic.pictureCodingType, kPictureI);
  EXPECT_NE(bitmap.pixels, untouched);
  TempDir dir("last_vobu");
  const std::string alone = dir.File("last_vobu.vob");
  const std::string bytes = ReadWholeFile(second, size_t{1} << 20).value_or("");
  ASSERT_EQ(bytes.size(), 33u * 2048u);
  ASSERT_TRUE(WriteWholeFile(alone, bytes.substr(15 * 2048)));
  const std::vector<uint8_t> ref = testing::FfmpegYuv(alone, 720, 480, 1);
  if (!ref.empty()) {  // without ffmpeg only the picture's presence is checked
    EXPECT_GE(testing::Psnr(testing::FrameLuma(ctx), testing::LumaPlane(ref, 720, 480, 0)), 45.0);
  }

  std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint8_t{0x5A});
  DecodePictureAt(session, host, first, "", 86, bitmap);
  EXPECT_NE(ctx.inputState, kInputPictureComplete);
  EXPECT_EQ(bitmap.pixels, untouched);
  // With the second file the rest is there and the next picture's start completes it.
  ASSERT_EQ(DecodePictureAt(session, host, first, second, 86, bitmap), DecodeResult::kFinished);
  EXPECT_EQ(ctx.inputState, kInputPictureComplete);
  EXPECT_NE(bitmap.pixels, untouched);
}

TEST(DecodePictureAtTest, ReportsWhatWentWrong) {
  Session session;
  ui::HeadlessHost host;
  ui::Bitmap bitmap;
  const std::string missing = TestData("no/such.vob");
  EXPECT_EQ(DecodePictureAt(session, host, missing, "", 0, bitmap), DecodeResult::kCannotOpen);
  EXPECT_EQ(DecodePictureAt(session, host, TestData("plain.mpg"), "", -1, bitmap), DecodeResult::kSeekFailed);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, missing + "が開けません（プレビュー）.");
  EXPECT_EQ(host.messages[0].caption, ui::kCaptionError);
  EXPECT_EQ(host.messages[0].icon, ui::MsgIcon::Exclamation);
  EXPECT_EQ(host.messages[1].text, "シークエラーが発生しました（プレビュー）.");

  // One video pack whose sequence header asks for 1920 x 1080: no room in the frame store.
  std::vector<uint8_t> pack(2048, 0xFF);
  const uint8_t head[] = {0, 0, 1, 0xBA, 0x44, 0,      4,    0,    4, 1,    0, 0x23, 0xD7, 0xF8,  // pack header
                          0, 0, 1, 0xE0, 0,    3 + 16, 0x81, 0,    0,                             // PES, 16 bytes
                          0, 0, 1, 0xB3, 0x78, 0x04,   0x38, 0x24, 0, 0x10, 0, 0,    0,    0,    1, 0};
  std::copy(std::begin(head), std::end(head), pack.begin());
  const std::string large = ProcessTempFile("preview_1080.mpg");
  {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(large.c_str(), "wb"), std::fclose);
    std::fwrite(pack.data(), 1, pack.size(), f.get());
  }
  EXPECT_EQ(DecodePictureAt(session, host, large, "", 0, bitmap), DecodeResult::kError);
  ASSERT_EQ(host.messages.size(), 3u);
  EXPECT_EQ(host.messages[2].text, "デコードエラー（12）が発生しました（プレビュー）.");

  // 352 x 240 is rejected without a message.
  pack[27] = 0x16;
  pack[28] = 0x00;
  pack[29] = 0xF0;
  {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(large.c_str(), "wb"), std::fclose);
    std::fwrite(pack.data(), 1, pack.size(), f.get());
  }
  EXPECT_EQ(DecodePictureAt(session, host, large, "", 0, bitmap), DecodeResult::kRejected);
  EXPECT_EQ(host.messages.size(), 3u);
  std::filesystem::remove(large);
}

}  // namespace
}  // namespace nemra
