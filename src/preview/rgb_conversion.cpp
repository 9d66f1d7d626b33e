#include "preview/rgb_conversion.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "preview/rgb_lanes.h"
#include "preview/simd_avx2.h"
#include "preview/simd_level.h"
#include "preview/simd_ssse3.h"

namespace nemra {
namespace {

inline uint8_t Clip(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// One bitmap row from every step-th pixel of a store row; kept inline and free of calls so that
// the compiler keeps the samples in registers.
template <int kStep>
void ConvertRow(const int16_t* s, int32_t pixels, uint8_t* px) {
  for (int32_t i = 0; i < pixels; ++i, s += 3 * kStep, px += 3) {
    const int32_t y = s[0], cb = s[1], cr = s[2];
    px[0] = Clip(y + ((454 * cb) >> 8));
    px[1] = Clip(y + ((-88 * cb - 182 * cr) >> 8));
    px[2] = Clip(y + ((359 * cr) >> 8));
  }
}

}  // namespace

void ConvertFrameToBitmap(DecoderContext& ctx, uint8_t* bits) {
  if (bits == nullptr || !PictureFitsStore(ctx.seq)) return;
  const int32_t w = std::min(ctx.seq.horizontalSize, 720);
  const int32_t h = std::min(ctx.seq.verticalSize, 480);
  const int32_t stepY = h > kPreviewHeight ? 2 : 1;
  const int32_t stride = ctx.Stride();
  const int16_t* frame = ctx.Frame(ctx.targetIndex);
  for (int32_t d = 0; d < h; d += stepY) {
    const int16_t* row = frame + static_cast<ptrdiff_t>(d) * stride;
    uint8_t* out = bits + static_cast<ptrdiff_t>(d / stepY) * kPreviewRowBytes;
    if (w > kPreviewWidth) {
      const int32_t pixels = (w + 1) / 2;  // store pixels 0, 2, 4, ... below w
      int32_t done = 0;
#if defined(__SSE2__)
      // The last group reads up to sample 6 * pixels - 4, inside the row's 3 * w.
      const int32_t groups = pixels / 4;
      const SimdLevel level = ActiveSimd();
#if defined(NEMRA_PREVIEW_X86_LEVELS)
      if (level == SimdLevel::kAvx2) {
        ConvertHalvedAvx2(row, groups, out);
        done = 4 * groups;
      }
      if (level == SimdLevel::kSsse3) {
        ConvertHalvedSsse3(row, groups, out);
        done = 4 * groups;
      }
#endif
      if (level == SimdLevel::kSse2) {
        for (; done < 4 * groups; done += 4) rgb_lanes::ConvertFourHalved(row + 6 * done, out + 3 * done);
      }
#endif
      ConvertRow<2>(row + 6 * done, pixels - done, out + 3 * done);
    } else {
      ConvertRow<1>(row, w, out);
    }
  }
}

}  // namespace nemra
