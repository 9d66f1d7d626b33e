// The forward prediction of a P-picture macroblock, formed in the target frame from the
// forward-reference frame with the macroblock's reconstructed vectors.
#pragma once

#include "preview/decoder_context.h"

namespace nemra {

// Frame motion moves every sample of a pixel (Y, Cb', Cr') by the luma vector in half samples,
// averaging two or four neighbours at half positions; field motion predicts each line from a
// line of the selected field, interpolating horizontally only. withMotion false predicts with
// the zero vector. Reference positions outside the macroblock-padded picture are clamped to its
// edge, so no vector reads outside the reference frame.
void PredictMacroblock(DecoderContext& ctx, bool withMotion);

// The 16 x 16 area of the current macroblock becomes 0 (the prediction of an intra macroblock).
void ClearMacroblock(DecoderContext& ctx);

}  // namespace nemra
