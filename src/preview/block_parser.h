// Parsing of one coded 8x8 block: the intra DC differential and the DCT coefficient codes with
// their escapes, into 64 coefficients in scan order.
#pragma once

#include <cstdint>

#include "preview/bit_reader.h"
#include "preview/block_transform.h"

namespace nemra {

struct BlockCoding {
  bool intra = true;
  bool chroma = false;         // intra DC size from the chrominance table
  bool intraVlcTable = false;  // table one (intra_vlc_format = 1 in an intra macroblock)
};

// Reads an intra block's dct_dc_size and DC differential (luminance or chrominance table) and
// returns the differential.
int32_t DcDifferential(BitReader& br, bool chroma);

// Parses one block and dequantises each coefficient as it is read, writing it at its raster
// position with no scan-order block in between. out must hold 64 zeros. For an intra block the
// DC differential is added to dcPredictor and the sum becomes the DC and the new predictor.
// Returns 0, or the error code (undecodable code, coefficients beyond position 63); on an error
// the block ends there and out holds part of it. Of a parsed block, written has bit k set for
// every raster position k that may be nonzero, and clear for every one that is 0.
int32_t ParseDequantizedBlock(BitReader& br, const BlockCoding& coding, const DequantParams& p, int32_t& dcPredictor,
                              int16_t* out, uint64_t& written);

}  // namespace nemra
