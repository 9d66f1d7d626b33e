/*
 * Transforms two 8x8 blocks in one pass by putting the same row of both into one 256-bit vector, a
 * in the low half and b in the high half.
 */
#include "preview/block_transform_avx2.h"

#include <immintrin.h>

#include "preview/idct_lanes.h"

namespace nemra {

void InverseDctPairAvx2(int16_t* a, int16_t* b, bool upperRowsZero, bool upperColumnsZero) {
  __m256i rows[8], result[8];
  for (int v = 0; v < 8; ++v) {
    // The intrinsic takes the high half first, hence b before a.
    rows[v] =
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(b + 8 * v), reinterpret_cast<const __m128i*>(a + 8 * v));
  }
  idct_lanes::Transform<idct_lanes::Ops256>(rows, result, upperRowsZero, upperColumnsZero);
  for (int v = 0; v < 8; ++v) {
    _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(b + 8 * v), reinterpret_cast<__m128i*>(a + 8 * v), result[v]);
  }
}

}  // namespace nemra
