// Inverse quantisation of a block already parsed into scan order, for the tests: the decoder
// dequantises while it parses (ParseDequantizedBlock), and must give what this gives.
#pragma once

#include <cstdint>

#include "preview/block_transform.h"

namespace nemra {

// scan: 64 coefficients in scan order as parsed. out: 64 dequantised values in raster order,
// saturated to -2048 … 2047, with mismatch control applied to value 63.
void DequantizeBlock(const int32_t* scan, const DequantParams& p, int32_t* out);

}  // namespace nemra
