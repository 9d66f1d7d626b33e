// The preview decoder's AVX2 paths, built for AVX2 in a file of their own; called only when the
// CPU has AVX2 (SimdLevel::kAvx2).
#pragma once

#include <cstddef>
#include <cstdint>

#include "preview/macroblock_store.h"

namespace nemra {

// Both blocks within -2048 … 2047 and neither of only its DC and value 63; the flags say that
// both have rows 4 … 7 (columns 4 … 7) all 0. The results are those of InverseDct on each.
void InverseDctPairAvx2(int16_t* a, int16_t* b, bool upperRowsZero, bool upperColumnsZero);

// groups groups of four bitmap pixels of a halved row from the store row s (pixels 0, 2, 4, …),
// as rgb_lanes::ConvertFourHalved gives them, the bytes put in order by one shuffle.
void ConvertHalvedAvx2(const int16_t* s, int32_t groups, uint8_t* px);

// StoreIntraMacroblock's lines, eight pixels from two shuffles a vector: top is the macroblock's
// first sample, lines[y] the source of line y, stride the store's.
void StoreIntraMacroblockAvx2(const int16_t (*blocks)[64], const MacroblockLineSource* lines, int16_t* top,
                              ptrdiff_t stride);

}  // namespace nemra
