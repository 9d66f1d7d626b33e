// Placing a reconstructed 4:2:0 macroblock in the target frame of the store: the inverse-
// transformed blocks of ctx.rasterBlocks (chroma carrying its offset of 128) at the current
// macroblock address, luma by the macroblock's dct_type and chroma up-sampled by replication.
#pragma once

#include "preview/decoder_context.h"

namespace nemra {

// Where line y (0 … 15) of a macroblock comes from: the luma block row and the row within it
// (frame or field DCT) and the chroma row (top-field lines take top-field chroma in an
// interlaced frame).
struct MacroblockLineSource {
  int lumaBlockRow;  // 0 or 2: blocks 0/1 or 2/3
  int lumaRow;
  int chromaRow;
};

// An intra macroblock of an I-picture: the blocks are written as they are; clipping is left to
// the conversion to RGB.
void StoreIntraMacroblock(DecoderContext& ctx);

// A macroblock of a P-picture whose prediction is already in the target: the blocks are added
// to it and each sample is clipped to its range (Y 0 … 255, Cb' and Cr' -128 … 127).
void AddMacroblockBlocks(DecoderContext& ctx);

}  // namespace nemra
