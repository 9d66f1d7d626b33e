// The lines of an intra macroblock as vectors, shared by the SSE2 path and the SSSE3 and AVX2
// files, which differ only in how they lay eight pixels out. As in rgb_lanes.h, everything here
// has internal linkage, so each file that includes it gets its own copy, compiled for that
// file's instruction set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "preview/macroblock_store.h"

#if defined(__SSE2__) || defined(__AVX2__)
#include <emmintrin.h>
#endif

namespace nemra {
namespace {
namespace intra_lanes {

#if defined(__SSE2__) || defined(__AVX2__)
// StoreIntraMacroblock's lines: top is the macroblock's first sample, lines[y] the source of
// line y, stride the store's. eight(luma, chroma, px) writes eight pixels as 24 samples
// Y Cb' Cr' from luma y0 … y7 and chroma (Cb'k, Cr'k) of pixels 2k and 2k + 1.
template <class Eight>
inline void StoreLines(const int16_t (*blocks)[64], const MacroblockLineSource* lines, int16_t* top, ptrdiff_t stride,
                       Eight&& eight) {
  const __m128i offset = _mm_set1_epi16(128);
  for (int y = 0; y < 16; ++y) {
    const MacroblockLineSource& src = lines[y];
    __m128i cb, cr, left, right;
    std::memcpy(&cb, blocks[4] + 8 * src.chromaRow, sizeof cb);
    std::memcpy(&cr, blocks[5] + 8 * src.chromaRow, sizeof cr);
    std::memcpy(&left, blocks[src.lumaBlockRow] + 8 * src.lumaRow, sizeof left);
    std::memcpy(&right, blocks[src.lumaBlockRow + 1] + 8 * src.lumaRow, sizeof right);
    // Chroma carries its offset of 128; the values are those of a transform, far from wrapping.
    const __m128i b = _mm_sub_epi16(cb, offset), r = _mm_sub_epi16(cr, offset);
    int16_t* line = top - y * stride;
    eight(left, _mm_unpacklo_epi16(b, r), line);
    eight(right, _mm_unpackhi_epi16(b, r), line + 24);
  }
}
#endif

}  // namespace intra_lanes
}  // namespace
}  // namespace nemra
