// Slices and macroblocks: parsing, and for I-pictures the reconstruction of each macroblock
// (inverse quantisation, inverse DCT) into the target frame of the store.
#pragma once

#include "preview/bit_reader.h"
#include "preview/decoder_context.h"

namespace nemra {

// The reader stands behind the slice start code; sliceCode is its last byte (0x01-0xAF).
void DecodeSlice(DecoderContext& ctx, BitReader& br, int sliceCode);

// Writes the 4:2:0 macroblock in ctx.rasterBlocks (inverse-transformed; chroma carrying its
// offset of 128) at the current macroblock address of the target frame, prediction being zero.
void StoreIntraMacroblock(DecoderContext& ctx);

}  // namespace nemra
