/*
 * Allocates the decoder's buffers once and records the first error with its position.
 */
#include "preview/decoder_context.h"

#include <cstdio>

namespace nemra {

// The empty parentheses zero the frame store; without them its samples would start indeterminate.
DecoderContext::DecoderContext()
    : es(MakeAlignedBytes(kEsBufferSize + kBitReaderPadding)),
      packs(MakeAlignedBytes(kPackBufferSize)),
      pieces(MakeAlignedBytes(kPieceBufferSize)),
      frames(new int16_t[kFrameCount * kFrameSamples]()) {}

void SetDecodeError(DecoderContext& ctx, int32_t code) {
  // Later errors change neither code nor position until errorCode is 0 again.
  if (ctx.errorCode != 0) return;
  ctx.errorCode = code;
  std::snprintf(ctx.errorWhere, sizeof ctx.errorWhere, "error %d at macroblock %d, slice %d of picture %d",
                static_cast<int>(code), static_cast<int>(ctx.macroblockAddress), static_cast<int>(ctx.sliceCount),
                static_cast<int>(ctx.pictureCount));
}

}  // namespace nemra
