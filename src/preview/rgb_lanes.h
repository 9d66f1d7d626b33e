// The halving RGB conversion four pixels at a time, shared by the SSE2 path and the SSSE3 and
// AVX2 files. Everything here has internal linkage, so each file that includes it gets its own
// copy, compiled for that file's instruction set.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(__AVX2__)
#include <emmintrin.h>
#endif

namespace nemra {
namespace {
namespace rgb_lanes {

#if defined(__SSE2__) || defined(__AVX2__)
// Pairs of 16-bit factors for pmaddwd, which multiplies neighbouring samples and adds the two
// products into 32 bits exactly.
inline __m128i Factors(int16_t even, int16_t odd) { return _mm_set_epi16(odd, even, odd, even, odd, even, odd, even); }

// Bitmap pixels 0 … 3 from store pixels 0, 2, 4, 6 at s (reads s[0 … 27]) as the bytes B0-B3
// G0-G3 R0-R3 R0-R3. A load at a pixel puts (Y, Cb') of it in 32-bit lane 0 and of the pixel two
// on in lane 3; a load one sample later puts (Cb', Cr') there. The saturating packs clip to
// 0 … 255 as the scalar conversion does.
inline __m128i FourHalvedPlanes(const int16_t* s) {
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
  return _mm_packus_epi16(_mm_packs_epi32(pixels(b), pixels(g)), _mm_packs_epi32(rr, rr));
}

// The four pixels written B G R in order.
inline void ConvertFourHalved(const int16_t* s, uint8_t* px) {
  const __m128i bytes = FourHalvedPlanes(s);
  uint8_t planes[16];
  std::memcpy(planes, &bytes, sizeof planes);
  for (int i = 0; i < 4; ++i) {
    px[3 * i] = planes[i];
    px[3 * i + 1] = planes[4 + i];
    px[3 * i + 2] = planes[8 + i];
  }
}
#endif

}  // namespace rgb_lanes
}  // namespace
}  // namespace nemra
