#include "preview/rgb_conversion.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Pairs of 16-bit factors for pmaddwd, which multiplies neighbouring samples and adds the two
// products into 32 bits exactly.
inline __m128i Factors(int16_t even, int16_t odd) { return _mm_set_epi16(odd, even, odd, even, odd, even, odd, even); }

// Bitmap pixels 0 … 3 from store pixels 0, 2, 4, 6 at s (reads s[0 … 27]). A load at a pixel
// puts (Y, Cb') of it in 32-bit lane 0 and of the pixel two on in lane 3; a load one sample later
// puts (Cb', Cr') there. The saturating packs clip to 0 … 255 as Clip does.
inline void ConvertFourHalved(const int16_t* s, uint8_t* px) {
  __m128i y[2], b[2], g[2], r[2];
  for (int half = 0; half < 2; ++half) {
    __m128i luma, chroma;
    std::memcpy(&luma, s + 12 * half, sizeof luma);
    std::memcpy(&chroma, s + 12 * half + 1, sizeof chroma);
    y[half] = _mm_madd_epi16(luma, Factors(1, 0));
    b[half] = _mm_add_epi32(y[half], _mm_srai_epi32(_mm_madd_epi16(chroma, Factors(454, 0)), 8));
    g[half] = _mm_add_epi32(y[half], _mm_srai_epi32(_mm_madd_epi16(chroma, Factors(-88, -182)), 8));
    r[half] = _mm_add_epi32(y[half], _mm_srai_epi32(_mm_madd_epi16(chroma, Factors(0, 359)), 8));
  }
  const auto pixels = [](const __m128i* v) {  // lanes 0 and 3 of both halves
    return _mm_unpacklo_epi64(_mm_shuffle_epi32(v[0], 0x0C), _mm_shuffle_epi32(v[1], 0x0C));
  };
  const __m128i rr = pixels(r);
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(pixels(b), pixels(g)), _mm_packs_epi32(rr, rr));
  uint8_t planes[16];  // B0-B3 G0-G3 R0-R3
  std::memcpy(planes, &bytes, sizeof planes);
  for (int i = 0; i < 4; ++i) {
    px[3 * i] = planes[i];
    px[3 * i + 1] = planes[4 + i];
    px[3 * i + 2] = planes[8 + i];
  }
}
#endif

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
      for (; done + 4 <= pixels; done += 4) ConvertFourHalved(row + 6 * done, out + 3 * done);
#endif
      ConvertRow<2>(row + 6 * done, pixels - done, out + 3 * done);
    } else {
      ConvertRow<1>(row, w, out);
    }
  }
}

}  // namespace nemra
