/*
 * Checks the colour formula on single pixels, then the whole-frame conversion on synthetic
 * pictures. PatternStore fills a frame with luma that encodes its own position, so the bitmap
 * shows which store row and column each pixel came from. The bitmap starts out filled with 7,
 * which has to survive to the right of the converted picture.
 */
#include "preview/rgb_conversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "reference/rgb_pixel.h"

namespace nemra {
namespace {

TEST(RgbConversionTest, ConvertsWithoutExpandingTheLumaRange) {
  struct Case {
    int32_t y, cb, cr;
    int r, g, b;
  };
  // First case: Cb - 128 = -43 and Cr - 128 = 127 give red 76 + 178 = 254, while green 76 - 76 and
  // blue 76 - 77 end at 0, the latter by clipping.
  for (const Case& c : {Case{76, 85, 255, 254, 0, 0}, Case{29, 255, 107, 0, 0, 254}, Case{235, 128, 128, 235, 235, 235},
                        Case{16, 128, 128, 16, 16, 16}, Case{300, 128, 128, 255, 255, 255}}) {
    const Rgb rgb = YCbCrToRgb(c.y, c.cb - 128, c.cr - 128);
    EXPECT_EQ(rgb.r, c.r) << c.y;
    EXPECT_EQ(rgb.g, c.g) << c.y;
    EXPECT_EQ(rgb.b, c.b) << c.y;
  }
}

// A store whose luma at store row d, pixel column f is (d + 2 f) mod 251, chroma neutral.
std::unique_ptr<DecoderContext> PatternStore(int32_t width, int32_t height) {
  auto ctx = std::make_unique<DecoderContext>();
  ctx->seq.horizontalSize = width;
  ctx->seq.verticalSize = height;
  ctx->targetIndex = 1;
  int16_t* frame = ctx->Frame(1);
  for (int32_t d = 0; d < 16 * ctx->MbHeight(); ++d) {
    for (int32_t f = 0; f < width; ++f) {
      int16_t* s = frame + d * ctx->Stride() + 3 * f;
      // Values stay within 0 … 250, so clipping cannot hide a wrongly chosen sample.
      s[0] = static_cast<int16_t>((d + 2 * f) % 251);
      s[1] = 0;
      s[2] = 0;
    }
  }
  return ctx;
}

TEST(RgbConversionTest, HalvesLargePicturesAndKeepsNarrowOnesAtFullWidth) {
  struct Case {
    int32_t width, height, stepX, stepY, coveredWidth;
  };
  for (const Case& c : {Case{720, 480, 2, 2, 360}, Case{720, 576, 2, 2, 360}, Case{352, 480, 1, 2, 352}}) {
    auto ctx = PatternStore(c.width, c.height);
    std::vector<uint8_t> bits(static_cast<size_t>(kPreviewRowBytes) * kPreviewHeight, 7);
    ConvertFrameToBitmap(*ctx, bits.data());
    for (int row = 0; row < kPreviewHeight; ++row) {
      for (int col = 0; col < kPreviewWidth; ++col) {
        const uint8_t* px = bits.data() + row * kPreviewRowBytes + 3 * col;
        // Bitmap row 0 is store row 0: of a 576-line picture the lowest 480 lines are shown.
        const int expected = col < c.coveredWidth ? (row * c.stepY + 2 * col * c.stepX) % 251 : 7;
        ASSERT_EQ(px[0], expected) << c.width << "x" << c.height << " row " << row << " col " << col;
        ASSERT_EQ(px[2], expected);
      }
    }
  }
}

}  // namespace
}  // namespace nemra
