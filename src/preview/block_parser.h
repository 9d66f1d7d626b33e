// Parsing of one coded 8x8 block: the intra DC differential and the DCT coefficient codes with
// their escapes, into 64 coefficients in scan order.
#pragma once

#include <cstdint>

#include "preview/bit_reader.h"

namespace nemra {

struct BlockCoding {
  bool intra = true;
  bool chroma = false;        // intra DC size from the chrominance table
  bool intraVlcTable = false; // table one (intra_vlc_format = 1 in an intra macroblock)
};

// scan must hold 64 zeros. For an intra block the DC differential is added to dcPredictor and
// the sum becomes coefficient 0 and the new predictor. Returns 0, or the error code
// (undecodable code, coefficients beyond position 63); on an error the block ends there.
int32_t ParseBlock(BitReader& br, const BlockCoding& coding, int32_t& dcPredictor, int32_t* scan);

}  // namespace nemra
