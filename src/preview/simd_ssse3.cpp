/*
 * Gives the pshufb paths, which have internal linkage, external names, so code built without SSSE3
 * can call this file's copy of them.
 */
#include "preview/simd_ssse3.h"

#include "preview/shuffle_lanes.h"

namespace nemra {

void ConvertHalvedSsse3(const int16_t* s, int32_t groups, uint8_t* px) { shuffle_lanes::ConvertHalved(s, groups, px); }

void StoreIntraMacroblockSsse3(const int16_t (*blocks)[64], const MacroblockLineSource* lines, int16_t* top,
                               ptrdiff_t stride) {
  shuffle_lanes::StoreIntraMacroblock(blocks, lines, top, stride);
}

}  // namespace nemra
