// The 16-bit inverse DCT of two blocks at once in 256-bit vectors, built for AVX2 in a file of
// its own; called only when the CPU has AVX2 (SimdLevel::kAvx2).
#pragma once

#include <cstdint>

namespace nemra {

// Both blocks within -2048 … 2047 and neither of only its DC and value 63; the flags say that
// both have rows 4 … 7 (columns 4 … 7) all 0. The results are those of InverseDct on each.
void InverseDctPairAvx2(int16_t* a, int16_t* b, bool upperRowsZero, bool upperColumnsZero);

}  // namespace nemra
