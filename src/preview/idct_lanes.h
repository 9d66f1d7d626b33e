// The 16-bit inverse DCT passes written once over 128-bit vectors (one block, one row per
// vector) and, in a file built for AVX2, over 256-bit ones (two blocks side by side, block A's
// row in the low half and block B's in the high half). Every operation used works within each
// 128-bit half, so both widths give each block the same integers.
//
// Everything here has internal linkage: each file that includes it gets its own copy, compiled
// for that file's instruction set, so that the AVX2 file's copy never stands in for another's.
#pragma once

#include <cstdint>

#if defined(__SSE2__) || defined(__AVX2__)
#include <emmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace nemra {
namespace {
namespace idct_lanes {

// round(4096 * sqrt(2) * cos(k * pi / 16))
constexpr int32_t kC1 = 5681;
constexpr int32_t kC2 = 5352;
constexpr int32_t kC3 = 4816;
constexpr int32_t kC5 = 3218;
constexpr int32_t kC6 = 2217;
constexpr int32_t kC7 = 1130;

#if defined(__SSE2__) || defined(__AVX2__)
// Four (even, odd) pairs of 16-bit factors, the first in the lowest 32 bits.
inline __m128i Pairs(int32_t e0, int32_t o0, int32_t e1, int32_t o1, int32_t e2, int32_t o2, int32_t e3, int32_t o3) {
  return _mm_set_epi16(static_cast<short>(o3), static_cast<short>(e3), static_cast<short>(o2), static_cast<short>(e2),
                       static_cast<short>(o1), static_cast<short>(e1), static_cast<short>(o0), static_cast<short>(e0));
}

// The operations of the passes for each width; Of() repeats a 128-bit pattern over the width.
struct Ops128 {
  using V = __m128i;
  static V Of(__m128i v) { return v; }
  static V Set32(int32_t v) { return _mm_set1_epi32(v); }
  static V Madd(V a, V b) { return _mm_madd_epi16(a, b); }
  static V Add(V a, V b) { return _mm_add_epi32(a, b); }
  static V Sub(V a, V b) { return _mm_sub_epi32(a, b); }
  template <int kShift>
  static V Shift(V a) {
    return _mm_srai_epi32(a, kShift);
  }
  static V Pack(V a, V b) { return _mm_packs_epi32(a, b); }
  static V Low16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
  static V High16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
  template <int kLanes>
  static V Words(V a) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, kLanes), kLanes);
  }
  template <int kLanes>
  static V Dwords(V a) {
    return _mm_shuffle_epi32(a, kLanes);
  }
};
#endif

#if defined(__AVX2__)
struct Ops256 {
  using V = __m256i;
  static V Of(__m128i v) { return _mm256_broadcastsi128_si256(v); }
  static V Set32(int32_t v) { return _mm256_set1_epi32(v); }
  static V Madd(V a, V b) { return _mm256_madd_epi16(a, b); }
  static V Add(V a, V b) { return _mm256_add_epi32(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_epi32(a, b); }
  template <int kShift>
  static V Shift(V a) {
    return _mm256_srai_epi32(a, kShift);
  }
  static V Pack(V a, V b) { return _mm256_packs_epi32(a, b); }
  static V Low16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
  static V High16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
  template <int kLanes>
  static V Words(V a) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, kLanes), kLanes);
  }
  template <int kLanes>
  static V Dwords(V a) {
    return _mm256_shuffle_epi32(a, kLanes);
  }
};
#endif

#if defined(__SSE2__) || defined(__AVX2__)
// One 8-point pass over x[0 … 7], each vector holding one input index for eight lanes, rounded
// by `round` and shifted by kShift. Inputs of -2048 … 2047 (all that dequantisation gives)
// leave the column pass within ±15,304 and the row pass within ±14,300, so every intermediate
// fits 16 bits and every product and sum is formed exactly in 32 bits by pmaddwd, which
// multiplies 16-bit pairs and adds them: the results are those of the scalar pass. With
// kUpperZero the caller knows that x[4] … x[7] are 0 (they are not read) and their products are
// left out; the sums are the same.
template <class O, int kShift, bool kUpperZero>
inline void Pass(const typename O::V* x, typename O::V* y, int32_t round) {
  using V = typename O::V;
  const auto pair = [](int32_t even, int32_t odd) { return O::Of(Pairs(even, odd, even, odd, even, odd, even, odd)); };
  const V r = O::Set32(round);
  V out[2][8];
  for (int half = 0; half < 2; ++half) {
    const auto pairs = [half](V a, V b) { return half == 0 ? O::Low16(a, b) : O::High16(a, b); };
    V e0, e1, e2, e3, o0, o1, o2, o3;
    const V x13 = pairs(x[1], x[3]);
    if constexpr (kUpperZero) {
      const V x02 = pairs(x[0], x[2]);
      e0 = O::Add(O::Madd(x02, pair(4096, kC2)), r);   // A + c2 x2
      e1 = O::Add(O::Madd(x02, pair(4096, kC6)), r);   // A + c6 x2
      e2 = O::Add(O::Madd(x02, pair(4096, -kC6)), r);  // A - c6 x2
      e3 = O::Add(O::Madd(x02, pair(4096, -kC2)), r);  // A - c2 x2
      o0 = O::Madd(x13, pair(kC1, kC3));
      o1 = O::Madd(x13, pair(kC3, -kC7));
      o2 = O::Madd(x13, pair(kC5, -kC1));
      o3 = O::Madd(x13, pair(kC7, -kC5));
    } else {
      const V x04 = pairs(x[0], x[4]), x26 = pairs(x[2], x[6]), x57 = pairs(x[5], x[7]);
      const V apb = O::Add(O::Madd(x04, pair(4096, 4096)), r);   // A + B
      const V amb = O::Add(O::Madd(x04, pair(4096, -4096)), r);  // A - B
      const V t26 = O::Madd(x26, pair(kC2, kC6));                // c2 x2 + c6 x6
      const V u26 = O::Madd(x26, pair(kC6, -kC2));               // c6 x2 - c2 x6
      e0 = O::Add(apb, t26);
      e3 = O::Sub(apb, t26);
      e1 = O::Add(amb, u26);
      e2 = O::Sub(amb, u26);
      o0 = O::Add(O::Madd(x13, pair(kC1, kC3)), O::Madd(x57, pair(kC5, kC7)));
      o1 = O::Add(O::Madd(x13, pair(kC3, -kC7)), O::Madd(x57, pair(-kC1, -kC5)));
      o2 = O::Add(O::Madd(x13, pair(kC5, -kC1)), O::Madd(x57, pair(kC7, kC3)));
      o3 = O::Add(O::Madd(x13, pair(kC7, -kC5)), O::Madd(x57, pair(kC3, -kC1)));
    }
    out[half][0] = O::template Shift<kShift>(O::Add(e0, o0));
    out[half][7] = O::template Shift<kShift>(O::Sub(e0, o0));
    out[half][1] = O::template Shift<kShift>(O::Add(e1, o1));
    out[half][6] = O::template Shift<kShift>(O::Sub(e1, o1));
    out[half][2] = O::template Shift<kShift>(O::Add(e2, o2));
    out[half][5] = O::template Shift<kShift>(O::Sub(e2, o2));
    out[half][3] = O::template Shift<kShift>(O::Add(e3, o3));
    out[half][4] = O::template Shift<kShift>(O::Sub(e3, o3));
  }
  for (int k = 0; k < 8; ++k) y[k] = O::Pack(out[0][k], out[1][k]);  // in range: exact
}

// The row pass of Pass<15> over the rows as they lie, without a transpose: each row's input
// pairs (x0, x2), (x1, x3), (x4, x6), (x5, x7), each spread over four lanes, meet pmaddwd with
// the factors of the four even and the four odd sums, which are the same integers as in Pass.
// With kUpperZero, x4 … x7 are 0 and their products are left out.
template <class O, bool kUpperZero>
inline void RowPass(const typename O::V* rows, typename O::V* result) {
  using V = typename O::V;
  const V r = O::Set32(16384);
  const V evenLow = O::Of(Pairs(4096, kC2, 4096, kC6, 4096, -kC6, 4096, -kC2));
  const V oddLow = O::Of(Pairs(kC1, kC3, kC3, -kC7, kC5, -kC1, kC7, -kC5));
  const V evenHigh = O::Of(Pairs(4096, kC6, -4096, -kC2, -4096, kC2, 4096, -kC6));
  const V oddHigh = O::Of(Pairs(kC5, kC7, -kC1, -kC5, kC7, kC3, kC3, -kC1));
  for (int v = 0; v < 8; ++v) {
    // Words 0 2 1 3 | 4 6 5 7: the 32-bit lanes are then (x0, x2), (x1, x3), (x4, x6), (x5, x7).
    const V p = O::template Words<0xD8>(rows[v]);
    V even = O::Add(O::Madd(O::template Dwords<0x00>(p), evenLow), r);
    V odd = O::Madd(O::template Dwords<0x55>(p), oddLow);
    if constexpr (!kUpperZero) {
      even = O::Add(even, O::Madd(O::template Dwords<0xAA>(p), evenHigh));
      odd = O::Add(odd, O::Madd(O::template Dwords<0xFF>(p), oddHigh));
    }
    const V low = O::template Shift<15>(O::Add(even, odd));                             // y0 … y3
    const V high = O::template Dwords<0x1B>(O::template Shift<15>(O::Sub(even, odd)));  // y4 … y7
    result[v] = O::Pack(low, high);                                                     // in range: exact
  }
}

// The column pass, then the row pass, of rows already loaded, as the flags about them allow.
template <class O>
inline void Transform(const typename O::V* rows, typename O::V* result, bool upperRowsZero, bool upperColumnsZero) {
  typename O::V columns[8];
  if (upperRowsZero) {
    Pass<O, 12, true>(rows, columns, 2048);
  } else {
    Pass<O, 12, false>(rows, columns, 2048);
  }
  if (upperColumnsZero) {
    RowPass<O, true>(columns, result);
  } else {
    RowPass<O, false>(columns, result);
  }
}
#endif

}  // namespace idct_lanes
}  // namespace
}  // namespace nemra
