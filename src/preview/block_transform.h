// What inverse quantisation of a block needs, and the integer inverse DCT of one 8x8 block.
#pragma once

#include <cstdint>

namespace nemra {

struct DequantParams {
  bool intra = true;
  int intraDcPrecision = 0;  // 0-3
  bool alternateScan = false;
  int32_t quantiserScale = 2;        // already looked up from the quantiser_scale table
  const int32_t* weights = nullptr;  // 64 values indexed by zigzag position
};

// In place over 64 raster-order values: columns first, then rows; the result is not clipped.
void InverseDct(int32_t* block);

// The same over 16-bit values, which must be within -2048 … 2047 (all that dequantisation
// gives); the results are those of the 32-bit transform.
void InverseDct(int16_t* block);

// The same, told by written which positions may be nonzero (bit k for position k; a clear bit
// is a 0), so that the block's path is known without looking at it.
void InverseDct(int16_t* block, uint64_t written);

// InverseDct of two 16-bit blocks, both at once where the CPU allows.
void InverseDctPair(int16_t* a, uint64_t writtenA, int16_t* b, uint64_t writtenB);

}  // namespace nemra
