#include "preview/simd_avx2.h"

#include <immintrin.h>

#include <cstring>

#include "preview/idct_lanes.h"
#include "preview/rgb_lanes.h"

namespace nemra {

void InverseDctPairAvx2(int16_t* a, int16_t* b, bool upperRowsZero, bool upperColumnsZero) {
  __m256i rows[8], result[8];
  for (int v = 0; v < 8; ++v) {
    rows[v] =
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(b + 8 * v), reinterpret_cast<const __m128i*>(a + 8 * v));
  }
  idct_lanes::Transform<idct_lanes::Ops256>(rows, result, upperRowsZero, upperColumnsZero);
  for (int v = 0; v < 8; ++v) {
    _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(b + 8 * v), reinterpret_cast<__m128i*>(a + 8 * v), result[v]);
  }
}

void ConvertHalvedAvx2(const int16_t* s, int32_t groups, uint8_t* px) {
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

}  // namespace nemra
