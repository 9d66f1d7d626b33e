/*
 * Checks the route from a preview bitmap to a saved BMP: first the scaled rows, then the whole
 * file in memory, then the file on disk. A pattern bitmap with position-dependent bytes is the
 * common input, and the expected pixels are worked out from it with the same integer blend. Row 0
 * is the bottom line throughout, in the bitmap as in the file. The last test hands the written
 * files to an outside reader, which catches a layout mistake that the byte checks might share with
 * the writer.
 */
#include "preview/preview_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

// Each byte is widened before its shift, since a byte of 128 or more shifted by 24 would not fit a
// signed int. The caller must make sure that at + 3 lies inside the vector.
uint32_t LE32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(b[at + 3]) << 24;
}
uint32_t LE16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8;
}

// A preview bitmap whose every byte tells its place: blue = column, green = 255 - column,
// red = row, so that a byte taken from the wrong column or line shows.
ui::Bitmap PatternBitmap() {
  ui::Bitmap b;
  b.Resize(kPreviewWidth, kPreviewHeight);
  for (int y = 0; y < kPreviewHeight; ++y)
    for (int x = 0; x < kPreviewWidth; ++x) {
      uint8_t* p =
          b.pixels.data() + ui::Bitmap::RowBytes(kPreviewWidth) * static_cast<size_t>(y) + static_cast<size_t>(x) * 3;
      // Columns from 256 on wrap: column 358 has blue 102 and green 153, column 359 has 103 and
      // 152. Rows end at 239 and fit a byte.
      p[0] = static_cast<uint8_t>(x & 0xFF);
      p[1] = static_cast<uint8_t>(255 - (x & 0xFF));
      p[2] = static_cast<uint8_t>(y);
    }
  return b;
}

// row counts in storage order, so 0 is the bottom line. The pointer goes into the bitmap's own
// pixels and is valid only as long as they are.
const uint8_t* SourcePixel(const ui::Bitmap& b, int x, int row) {
  return b.pixels.data() + ui::Bitmap::RowBytes(kPreviewWidth) * static_cast<size_t>(row) + static_cast<size_t>(x) * 3;
}

TEST(PreviewImage, HeaderAndSizesOfTheThreeModes) {
  struct Case {
    PreviewImageMode mode;
    uint32_t width, rowBytes, fileBytes;
  };
  // A file is 54 header bytes plus 240 rows, and rows are padded to a multiple of 4. For 16:9, 427
  // * 3 = 1281 becomes 1284, and 54 + 240 * 1284 = 308214.
  const Case cases[] = {
      {PreviewImageMode::Aspect43, 320, 960, 230454},
      {PreviewImageMode::Aspect169, 427, 1284, 308214},
      {PreviewImageMode::Raw, 360, 1080, 259254},
  };
  const ui::Bitmap bitmap = PatternBitmap();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(PreviewImageWidth(c.mode), static_cast<int>(c.width));
    const std::vector<uint8_t> file = PreviewImageFile(bitmap, c.mode);
    // Must stop the test on a mismatch: a refused bitmap gives an empty vector, and the reads
    // below would run past its end.
    ASSERT_EQ(file.size(), c.fileBytes);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(LE32(file, 2), c.fileBytes);  // bfSize
    EXPECT_EQ(LE32(file, 6), 0u);           // both reserved words
    EXPECT_EQ(LE32(file, 10), 54u);         // bfOffBits
    EXPECT_EQ(LE32(file, 14), 40u);         // biSize
    EXPECT_EQ(LE32(file, 18), c.width);
    EXPECT_EQ(LE32(file, 22), 240u);  // positive: bottom-up
    EXPECT_EQ(LE16(file, 26), 1u);    // planes
    EXPECT_EQ(LE16(file, 28), 24u);   // bits per pixel
    // The six remaining header fields, from compression to the important colours; compression 0
    // means plain uncompressed pixels.
    for (size_t at = 30; at < 54; at += 4) EXPECT_EQ(LE32(file, at), 0u) << at;
  }
}

TEST(PreviewImage, RawCopiesTheBitmapAndTheOthersBlendNeighbouringColumns) {
  const ui::Bitmap bitmap = PatternBitmap();
  // At the bitmap's own width of 360 nothing is blended, so the rows come back byte for byte.
  EXPECT_EQ(PreviewImageRows(bitmap, 360), bitmap.pixels);

  // 4:3: column 319 takes s = 319 * 360 / 320 = 358 and a = (319 * 360 * 256 / 320) mod 256 = 224,
  // column 1 takes s = 1, a = 32; column 0 is source column 0 alone.
  const std::vector<uint8_t> narrow = PreviewImageRows(bitmap, 320);
  for (int row : {0, 117, 239}) {
    const uint8_t* out = narrow.data() + 960 * static_cast<size_t>(row);
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(testing::Message() << "row " << row << " byte " << c);
      // The weights are 256 - a and a, here 32 and 224, and the division truncates: blue is 26336
      // / 256 = 102.875, stored as 102.
      EXPECT_EQ(out[319 * 3 + c],
                (32 * SourcePixel(bitmap, 358, row)[c] + 224 * SourcePixel(bitmap, 359, row)[c]) / 256);
      EXPECT_EQ(out[1 * 3 + c], (224 * SourcePixel(bitmap, 1, row)[c] + 32 * SourcePixel(bitmap, 2, row)[c]) / 256);
      EXPECT_EQ(out[c], SourcePixel(bitmap, 0, row)[c]);
    }
  }
  // Column 358 vs 359 as bytes: blue 102 and 103 blend to (32 * 102 + 224 * 103) / 256 = 102.
  EXPECT_EQ(narrow[319 * 3], 102);
  EXPECT_EQ(narrow[319 * 3 + 1], 152);  // green 153 and 152: (32 * 153 + 224 * 152) / 256

  // 16:9: the last column has s = 359 and blends with itself; column 3 has s = 2, a = 135.
  const std::vector<uint8_t> wide = PreviewImageRows(bitmap, 427);
  for (int c = 0; c < 3; ++c) {
    // 426 * 360 / 427 is 359, whose right neighbour would be column 360, outside the row. Using
    // column 359 for both halves keeps its value unchanged.
    EXPECT_EQ(wide[1284 * 5 + 426 * 3 + static_cast<size_t>(c)], SourcePixel(bitmap, 359, 5)[c]);
    // 3 * 360 * 256 / 427 = 647 = 2 * 256 + 135, which gives source column 2 and the weights 121
    // and 135.
    EXPECT_EQ(wide[1284 * 5 + 3 * 3 + static_cast<size_t>(c)],
              (121 * SourcePixel(bitmap, 2, 5)[c] + 135 * SourcePixel(bitmap, 3, 5)[c]) / 256);
  }
}

TEST(PreviewImage, RefusesABitmapThatIsNotAPreviewBitmap) {
  ui::Bitmap empty;
  EXPECT_TRUE(PreviewImageFile(empty, PreviewImageMode::Raw).empty());
  ui::Bitmap shortPixels = PatternBitmap();
  // Width and height still look right here; only a check of the buffer's length can refuse this
  // one.
  shortPixels.pixels.resize(shortPixels.pixels.size() - 1);
  EXPECT_TRUE(PreviewImageRows(shortPixels, 320).empty());
  ui::Bitmap other;
  // This bitmap is complete in itself and has the right height, but is 352 wide where 360 is
  // required.
  other.Resize(352, 240);
  TempDir dir("previewimg");
  EXPECT_EQ(WritePreviewImage(dir.File("a.bmp"), other, PreviewImageMode::Raw), PreviewImageResult::kNoPicture);
  EXPECT_FALSE(std::filesystem::exists(dir.File("a.bmp")));
}

TEST(PreviewImage, WritesReplacesAndReportsFailures) {
  TempDir dir("previewimg");
  const ui::Bitmap bitmap = PatternBitmap();
  const std::string path = dir.File("IMG00012.bmp");
  ASSERT_EQ(WritePreviewImage(path, bitmap, PreviewImageMode::Aspect169), PreviewImageResult::kOk);
  EXPECT_EQ(std::filesystem::file_size(path), 308214u);
  // A second save replaces the first: the smaller raw file leaves nothing of it behind.
  ASSERT_EQ(WritePreviewImage(path, bitmap, PreviewImageMode::Raw), PreviewImageResult::kOk);
  const auto bytes = ReadWholeFile(path, 1 << 20);
  ASSERT_TRUE(bytes.has_value());
  const std::vector<uint8_t> expected = PreviewImageFile(bitmap, PreviewImageMode::Raw);
  // Comparing the whole content also checks the length: without truncation, the last 48960 bytes
  // of the 16:9 file would still follow the raw one.
  EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->end()), expected);

  // A directory in the file's place and a missing parent folder both fail at opening; the parent
  // is not created on the way.
  std::filesystem::create_directory(dir.File("folder.bmp"));
  EXPECT_EQ(WritePreviewImage(dir.File("folder.bmp"), bitmap, PreviewImageMode::Raw),
            PreviewImageResult::kCannotCreate);
  EXPECT_EQ(WritePreviewImage(dir.File("none/a.bmp"), bitmap, PreviewImageMode::Raw),
            PreviewImageResult::kCannotCreate);
  // This Linux device opens normally but fails writes as a full disk does. With buffered output
  // the error may show only at the flush or close, so those results count too.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(WritePreviewImage("/dev/full", bitmap, PreviewImageMode::Raw), PreviewImageResult::kWriteFailed);
  }
  EXPECT_EQ(PreviewImageFileMessage(PreviewImageResult::kCannotCreate, "/x/IMG00001.bmp"),
            "画像保存用のファイルが作成できません.\n（/x/IMG00001.bmp）");
  EXPECT_EQ(PreviewImageFileMessage(PreviewImageResult::kWriteFailed, "/x/IMG00001.bmp"),
            "画像保存用のファイルの書き込みでエラーが発生しました.\n（/x/IMG00001.bmp）");
}

// What an image viewer makes of the files: ImageMagick reads each as a BMP of its size, and the
// raw file's pixels are the bitmap's, the right way up.
TEST(PreviewImage, ImageMagickReadsTheFiles) {
  if (std::system("identify -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's identify is not installed";
  TempDir dir("previewimg");
  const ui::Bitmap bitmap = PatternBitmap();
  const struct {
    PreviewImageMode mode;
    const char* size;
  } cases[] = {{PreviewImageMode::Aspect43, "320x240"},
               {PreviewImageMode::Aspect169, "427x240"},
               {PreviewImageMode::Raw, "360x240"}};
  for (const auto& c : cases) {
    const std::string path = dir.File(std::string("m") + c.size + ".bmp");
    ASSERT_EQ(WritePreviewImage(path, bitmap, c.mode), PreviewImageResult::kOk);
    // Top-left pixel: bitmap row 239 (the top line), column 0: blue 0, green 255, red 239.
    const std::string command = "identify -format '%m %wx%h %[pixel:p{0,0}]' '" + path + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buf[256] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, pipe);
    // pclose gives the command's exit status, so a file that identify rejects fails here. stderr
    // goes into the same pipe, which puts its message into the text printed below.
    EXPECT_EQ(pclose(pipe), 0);
    const std::string text(buf, n);
    EXPECT_EQ(text.rfind("BMP", 0), 0u) << text;  // BMP3: the Windows 3 layout
    // The spaces on both sides keep a longer number that merely contains the size from matching.
    EXPECT_NE(text.find(std::string(" ") + c.size + " "), std::string::npos) << text;
    // The order is red, green, blue. A file written upside down would give red 0, and swapped
    // channels (0,255,239). Column 0 is never blended, so one value serves all three modes.
    EXPECT_NE(text.find("(239,255,0)"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace nemra
