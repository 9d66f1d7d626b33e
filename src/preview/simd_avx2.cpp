/*
 * Transforms two blocks in one pass, one per 128-bit lane, and gives the shared pshufb paths
 * external names in an AVX2 build.
 */
#include "preview/simd_avx2.h"

#include <immintrin.h>

#include "preview/idct_lanes.h"
#include "preview/shuffle_lanes.h"

namespace nemra {

void InverseDctPairAvx2(int16_t* a, int16_t* b, bool upperRowsZero, bool upperColumnsZero) {
  __m256i rows[8], result[8];
  for (int v = 0; v < 8; ++v) {
    // The high half is the first argument: a fills the low lane, b the high one; v = 3 loads
    // values 24 to 31 of each.
    rows[v] =
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(b + 8 * v), reinterpret_cast<const __m128i*>(a + 8 * v));
  }
  idct_lanes::Transform<idct_lanes::Ops256>(rows, result, upperRowsZero, upperColumnsZero);
  for (int v = 0; v < 8; ++v) {
    // Must match the load's order, or a and b would swap results.
    _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(b + 8 * v), reinterpret_cast<__m128i*>(a + 8 * v), result[v]);
  }
}

void ConvertHalvedAvx2(const int16_t* s, int32_t groups, uint8_t* px) { shuffle_lanes::ConvertHalved(s, groups, px); }

void StoreIntraMacroblockAvx2(const int16_t (*blocks)[64], const MacroblockLineSource* lines, int16_t* top,
                              ptrdiff_t stride) {
  shuffle_lanes::StoreIntraMacroblock(blocks, lines, top, stride);
}

}  // namespace nemra
