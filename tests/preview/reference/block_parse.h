// The block parser in two steps, for the tests: one coded 8x8 block parsed into 64
// coefficients in scan order, which the decoder's one-pass ParseDequantizedBlock must match.
#pragma once

#include <cstdint>

#include "preview/bit_reader.h"
#include "preview/block_parser.h"

namespace nemra {

// scan must hold 64 zeros. For an intra block the DC differential is added to dcPredictor and
// the sum becomes coefficient 0 and the new predictor. Returns 0, or the error code
// (undecodable code, coefficients beyond position 63); on an error the block ends there.
int32_t ParseBlock(BitReader& br, const BlockCoding& coding, int32_t& dcPredictor, int32_t* scan);

}  // namespace nemra
