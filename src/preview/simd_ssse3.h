// The preview decoder's SSSE3 paths, built for SSSE3 in a file of their own; called only when the
// CPU has SSSE3 but not AVX2 (SimdLevel::kSsse3). They are the AVX2 file's 128-bit pshufb paths
// (shuffle_lanes.h), so a CPU without AVX2 gets them too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "preview/macroblock_store.h"

namespace nemra {

// As ConvertHalvedAvx2.
void ConvertHalvedSsse3(const int16_t* s, int32_t groups, uint8_t* px);

// As StoreIntraMacroblockAvx2.
void StoreIntraMacroblockSsse3(const int16_t (*blocks)[64], const MacroblockLineSource* lines, int16_t* top,
                               ptrdiff_t stride);

}  // namespace nemra
