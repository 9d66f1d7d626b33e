// Conversion of the target frame of the store to the 360 x 240 preview bitmap.
#pragma once

#include <cstdint>

#include "preview/decoder_context.h"

namespace nemra {

constexpr int kPreviewWidth = 360;
constexpr int kPreviewHeight = 240;
constexpr int kPreviewRowBytes = 1080;

// bits: a bottom-up 24-bit bitmap of 360 x 240 (rows of 1080 bytes, B G R). A picture wider than
// 360 is halved horizontally, one taller than 240 lines vertically; of a picture taller than 480
// lines the lowest 480 are shown. Pixels the picture does not cover keep their content.
void ConvertFrameToBitmap(DecoderContext& ctx, uint8_t* bits);

}  // namespace nemra
