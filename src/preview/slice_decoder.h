// Slices and macroblocks: parsing of I-, P- and B-picture macroblocks, and for I- and
// P-pictures their reconstruction (inverse quantisation, inverse DCT, prediction) into the
// target frame of the store. B-pictures are parsed and not reconstructed.
#pragma once

#include "preview/bit_reader.h"
#include "preview/decoder_context.h"

namespace nemra {

// The reader stands behind the slice start code; sliceCode is its last byte (0x01-0xAF).
void DecodeSlice(DecoderContext& ctx, BitReader& br, int sliceCode);

}  // namespace nemra
