// The header syntax of MPEG-2 video: sequence header, extensions, group of pictures and picture
// header. Each parser starts with the reader at the byte behind the start code.
#pragma once

#include "preview/bit_reader.h"
#include "preview/decoder_context.h"

namespace nemra {

// Returns false (error code 100 set) when vertical_size is 240 lines or less.
bool ParseSequenceHeader(DecoderContext& ctx, BitReader& br);
void ParseExtension(DecoderContext& ctx, BitReader& br);
void ParseGroupOfPicturesHeader(DecoderContext& ctx, BitReader& br);
// Also switches the frame indices for the new picture.
void ParsePictureHeader(DecoderContext& ctx, BitReader& br);

}  // namespace nemra
