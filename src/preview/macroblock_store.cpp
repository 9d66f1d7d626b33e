#include "preview/macroblock_store.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "preview/intra_lanes.h"
#include "preview/simd_avx2.h"
#include "preview/simd_level.h"
#include "preview/simd_ssse3.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nemra {
namespace {

inline MacroblockLineSource SourceOfLine(const DecoderContext& ctx, int y) {
  const bool fieldDct = ctx.mb.dctType == 1;
  const bool progressive = ctx.pic.progressiveFrame != 0;
  return MacroblockLineSource{fieldDct ? (y & 1) * 2 : (y / 8) * 2, fieldDct ? y / 2 : y % 8,
                              progressive ? y / 2 : 2 * (y / 4) + (y % 2)};
}

// The first sample of line y of the current macroblock in the target frame.
int16_t* TargetLine(DecoderContext& ctx, int y) {
  const int32_t mbWidth = ctx.MbWidth();
  const int32_t address = ctx.macroblockAddress - 1;
  const int32_t mbRow = address / mbWidth;
  const int32_t mbCol = address % mbWidth;
  const int32_t topRow = 16 * (ctx.MbHeight() - mbRow) - 1;
  return ctx.Frame(ctx.targetIndex) + static_cast<ptrdiff_t>(topRow - y) * ctx.Stride() + 16 * 3 * mbCol;
}

int16_t ClipSample(int32_t v, int32_t low, int32_t high) { return static_cast<int16_t>(std::clamp(v, low, high)); }

#if defined(__SSE2__)
// The shuffle immediate that puts source lanes a, b, c, d in lanes 0 … 3.
template <int a, int b, int c, int d>
constexpr int kLanes = a | (b << 2) | (c << 4) | (d << 6);

// The 32-bit lanes of v by kWords, then the 16-bit lanes of each half by kLow and kHigh
// (template arguments, so that they are immediates even without optimisation).
template <int kWords, int kLow, int kHigh>
inline __m128i Shuffle(__m128i v) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_shuffle_epi32(v, kWords), kLow), kHigh);
}

// Eight pixels as 24 samples Y Cb' Cr': luma holds y0 … y7 and chroma the pairs (Cb'k, Cr'k)
// of pixels 2k and 2k + 1. Each output vector takes its luma lanes from one shuffle of luma and
// the rest from one of chroma.
inline void StoreEightPixels(__m128i luma, __m128i chroma, int16_t* px) {
  const __m128i lumaAt036 = _mm_set_epi16(0, -1, 0, 0, -1, 0, 0, -1);
  const __m128i lumaAt147 = _mm_set_epi16(-1, 0, 0, -1, 0, 0, -1, 0);
  const __m128i lumaAt25 = _mm_set_epi16(0, 0, -1, 0, 0, -1, 0, 0);
  const auto blend = [](__m128i mask, __m128i y, __m128i c) {
    return _mm_or_si128(_mm_and_si128(mask, y), _mm_andnot_si128(mask, c));
  };
  // y0 b0 r0 y1 b0 r0 y2 b1
  const __m128i y0 = Shuffle<kLanes<0, 0, 1, 1>, kLanes<0, 0, 0, 1>, kLanes<0, 0, 0, 0>>(luma);
  const __m128i c0 = Shuffle<kLanes<0, 1, 0, 1>, kLanes<0, 0, 1, 0>, kLanes<0, 1, 0, 2>>(chroma);
  // r1 y3 b1 r1 y4 b2 r2 y5
  const __m128i y1 = Shuffle<kLanes<1, 1, 2, 2>, kLanes<0, 1, 0, 0>, kLanes<0, 0, 0, 1>>(luma);
  const __m128i c1 = Shuffle<kLanes<1, 1, 2, 2>, kLanes<1, 0, 0, 1>, kLanes<0, 0, 1, 0>>(chroma);
  // b2 r2 y6 b3 r3 y7 b3 r3
  const __m128i y2 = Shuffle<kLanes<3, 3, 3, 3>, kLanes<0, 1, 2, 3>, kLanes<0, 1, 2, 3>>(luma);
  const __m128i c2 = Shuffle<kLanes<2, 3, 3, 3>, kLanes<0, 1, 0, 2>, kLanes<1, 0, 0, 1>>(chroma);
  const __m128i out[3] = {blend(lumaAt036, y0, c0), blend(lumaAt147, y1, c1), blend(lumaAt25, y2, c2)};
  std::memcpy(px, out, sizeof out);
}
#endif

}  // namespace

void StoreIntraMacroblock(DecoderContext& ctx) {
  // Line by line, each pair of pixels taking two luma values and one Cb', Cr' pair; the address
  // arithmetic is done once per macroblock.
  int16_t* const top = TargetLine(ctx, 0);
  const ptrdiff_t stride = ctx.Stride();
#if defined(__SSE2__)
  if (ActiveSimd() != SimdLevel::kPortable) {
    MacroblockLineSource lines[16];
    for (int y = 0; y < 16; ++y) lines[y] = SourceOfLine(ctx, y);
#if defined(NEMRA_PREVIEW_X86_LEVELS)
    if (ActiveSimd() == SimdLevel::kAvx2) {
      StoreIntraMacroblockAvx2(ctx.rasterBlocks, lines, top, stride);
      return;
    }
    if (ActiveSimd() == SimdLevel::kSsse3) {
      StoreIntraMacroblockSsse3(ctx.rasterBlocks, lines, top, stride);
      return;
    }
#endif
    intra_lanes::StoreLines(ctx.rasterBlocks, lines, top, stride, StoreEightPixels);
    return;
  }
#endif
  for (int y = 0; y < 16; ++y) {
    int16_t* line = top - y * stride;
    const MacroblockLineSource src = SourceOfLine(ctx, y);
    const int16_t* cb = ctx.rasterBlocks[4] + 8 * src.chromaRow;
    const int16_t* cr = ctx.rasterBlocks[5] + 8 * src.chromaRow;
    for (int half = 0; half < 2; ++half) {
      const int16_t* luma = ctx.rasterBlocks[src.lumaBlockRow + half] + 8 * src.lumaRow;
      int16_t* px = line + 24 * half;
      for (int pair = 0; pair < 4; ++pair, px += 6) {
        const auto b = static_cast<int16_t>(cb[4 * half + pair] - 128);
        const auto r = static_cast<int16_t>(cr[4 * half + pair] - 128);
        px[0] = luma[2 * pair];
        px[1] = b;
        px[2] = r;
        px[3] = luma[2 * pair + 1];
        px[4] = b;
        px[5] = r;
      }
    }
  }
}

void AddMacroblockBlocks(DecoderContext& ctx) {
  for (int y = 0; y < 16; ++y) {
    int16_t* line = TargetLine(ctx, y);
    const MacroblockLineSource src = SourceOfLine(ctx, y);
    const int16_t* cb = ctx.rasterBlocks[4] + 8 * src.chromaRow;
    const int16_t* cr = ctx.rasterBlocks[5] + 8 * src.chromaRow;
    for (int x = 0; x < 16; ++x) {
      const int32_t luma = ctx.rasterBlocks[src.lumaBlockRow + x / 8][8 * src.lumaRow + x % 8];
      line[3 * x] = ClipSample(line[3 * x] + luma, 0, 255);
      line[3 * x + 1] = ClipSample(line[3 * x + 1] + cb[x / 2] - 128, -128, 127);
      line[3 * x + 2] = ClipSample(line[3 * x + 2] + cr[x / 2] - 128, -128, 127);
    }
  }
}

}  // namespace nemra
