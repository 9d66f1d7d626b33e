#include "preview/rgb_conversion.h"

#include <algorithm>

namespace nemra {
namespace {

uint8_t Clip(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

Rgb YCbCrToRgb(int32_t y, int32_t cb, int32_t cr) {
  return Rgb{Clip(y + ((359 * cr) >> 8)), Clip(y + ((-88 * cb - 182 * cr) >> 8)), Clip(y + ((454 * cb) >> 8))};
}

void ConvertFrameToBitmap(DecoderContext& ctx, uint8_t* bits) {
  if (bits == nullptr || !PictureFitsStore(ctx.seq)) return;
  const int32_t w = std::min(ctx.seq.horizontalSize, 720);
  const int32_t h = std::min(ctx.seq.verticalSize, 480);
  const int32_t stepX = w > kPreviewWidth ? 2 : 1;
  const int32_t stepY = h > kPreviewHeight ? 2 : 1;
  const int32_t stride = ctx.Stride();
  const int16_t* frame = ctx.Frame(ctx.targetIndex);
  for (int32_t d = 0; d < h; d += stepY) {
    const int16_t* row = frame + static_cast<ptrdiff_t>(d) * stride;
    uint8_t* out = bits + static_cast<ptrdiff_t>(d / stepY) * kPreviewRowBytes;
    for (int32_t f = 0; f < w; f += stepX) {
      const int16_t* s = row + 3 * f;
      const Rgb c = YCbCrToRgb(s[0], s[1], s[2]);
      uint8_t* px = out + 3 * (f / stepX);
      px[0] = c.b;
      px[1] = c.g;
      px[2] = c.r;
    }
  }
}

}  // namespace nemra
