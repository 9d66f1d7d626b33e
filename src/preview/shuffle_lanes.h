// The paths built on pshufb (SSSE3, 128-bit), shared by the SSSE3 and the AVX2 file. As in
// rgb_lanes.h, everything here has internal linkage, so each file that includes it gets its own
// copy, compiled for that file's instruction set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "preview/intra_lanes.h"
#include "preview/macroblock_store.h"
#include "preview/rgb_lanes.h"

#if defined(__SSSE3__)
#include <tmmintrin.h>
#endif

namespace nemra {
namespace {
namespace shuffle_lanes {

#if defined(__SSSE3__)
// groups groups of four bitmap pixels of a halved row from the store row s (pixels 0, 2, 4, …),
// as rgb_lanes::ConvertFourHalved gives them, the bytes put in order by one shuffle.
inline void ConvertHalved(const int16_t* s, int32_t groups, uint8_t* px) {
  // B0-B3 G0-G3 R0-R3 into B0 G0 R0 B1 …; the last four bytes are 0.
  const __m128i order = _mm_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1);
  if (groups <= 0) return;
  // Sixteen bytes a group, the next group overwriting the last four; twelve at the end.
  for (int32_t g = 1; g < groups; ++g, s += 24, px += 12) {
    const __m128i bytes = _mm_shuffle_epi8(rgb_lanes::FourHalvedPlanes(s), order);
    std::memcpy(px, &bytes, 16);
  }
  const __m128i bytes = _mm_shuffle_epi8(rgb_lanes::FourHalvedPlanes(s), order);
  std::memcpy(px, &bytes, 12);
}

// The pshufb bytes that pick 16-bit lanes w0 … w7 (-1: 0).
struct WordPicks {
  alignas(16) int8_t bytes[16];

  constexpr WordPicks(int w0, int w1, int w2, int w3, int w4, int w5, int w6, int w7) : bytes{} {
    const int w[8] = {w0, w1, w2, w3, w4, w5, w6, w7};
    for (int k = 0; k < 8; ++k) {
      bytes[2 * k] = static_cast<int8_t>(w[k] < 0 ? -1 : 2 * w[k]);
      bytes[2 * k + 1] = static_cast<int8_t>(w[k] < 0 ? -1 : 2 * w[k] + 1);
    }
  }
  __m128i Vector() const { return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes)); }
};

// Eight pixels as 24 samples Y Cb' Cr' from luma y0 … y7 and chroma (Cb'k, Cr'k) of pixels 2k
// and 2k + 1: y0 b0 r0 y1 b0 r0 y2 b1 | r1 y3 b1 r1 y4 b2 r2 y5 | b2 r2 y6 b3 r3 y7 b3 r3.
constexpr WordPicks kLumaPicks[3] = {
    {0, -1, -1, 1, -1, -1, 2, -1}, {-1, 3, -1, -1, 4, -1, -1, 5}, {-1, -1, 6, -1, -1, 7, -1, -1}};
constexpr WordPicks kChromaPicks[3] = {
    {-1, 0, 1, -1, 0, 1, -1, 2}, {3, -1, 2, 3, -1, 4, 5, -1}, {4, 5, -1, 6, 7, -1, 6, 7}};

// StoreIntraMacroblock's lines, eight pixels from two shuffles a vector: top is the macroblock's
// first sample, lines[y] the source of line y, stride the store's.
inline void StoreIntraMacroblock(const int16_t (*blocks)[64], const MacroblockLineSource* lines, int16_t* top,
                                 ptrdiff_t stride) {
  const __m128i luma0 = kLumaPicks[0].Vector(), luma1 = kLumaPicks[1].Vector(), luma2 = kLumaPicks[2].Vector();
  const __m128i chroma0 = kChromaPicks[0].Vector(), chroma1 = kChromaPicks[1].Vector();
  const __m128i chroma2 = kChromaPicks[2].Vector();
  const auto eight = [&](__m128i y, __m128i c, int16_t* px) {
    __m128i* out = reinterpret_cast<__m128i*>(px);
    _mm_storeu_si128(out, _mm_or_si128(_mm_shuffle_epi8(y, luma0), _mm_shuffle_epi8(c, chroma0)));
    _mm_storeu_si128(out + 1, _mm_or_si128(_mm_shuffle_epi8(y, luma1), _mm_shuffle_epi8(c, chroma1)));
    _mm_storeu_si128(out + 2, _mm_or_si128(_mm_shuffle_epi8(y, luma2), _mm_shuffle_epi8(c, chroma2)));
  };
  intra_lanes::StoreLines(blocks, lines, top, stride, eight);
}
#endif

}  // namespace shuffle_lanes
}  // namespace
}  // namespace nemra
