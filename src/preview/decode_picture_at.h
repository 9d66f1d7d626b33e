// The preview's entry point: the picture at a sector of a named file into the preview bitmap,
// with the messages of a failed decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "preview/decode_result.h"
#include "preview/decoder_context.h"
#include "ui/bitmap.h"
#include "ui/host.h"
#include "workspace/session.h"

namespace nemra {

// Decodes the first picture at or after the pack at sector (2048-byte units) of path and, when
// the picture completes, writes it into bitmap (made 360 x 240 if it is not). continuation is
// the file that continues the stream, empty for none. Returns DecodeResult::kFinished (with or without a
// new picture), DecodeResult::kCannotOpen, DecodeResult::kSeekFailed, DecodeResult::kRejected (no message) or
// DecodeResult::kError; failures other than a rejection are reported through host.
DecodeResult DecodePictureAt(Session& session, ui::Host& host, const std::string& path, const std::string& continuation,
                             int64_t sector, ui::Bitmap& bitmap);

// The session's decoder, made on first use; the range picker fills its pack buffer and file set.
DecoderContext& PreviewDecoder(Session& session);

// The same for a position in the decoder's input file set: fileNumber indexes the set, the next
// file of the set continues the stream, and the first handoverBytes of the pack buffer hold packs
// already read from in front of sector. Video packs behind a system header are used too.
DecodeResult DecodeSetPictureAt(Session& session, ui::Host& host, int32_t fileNumber, int64_t sector,
                                size_t handoverBytes, ui::Bitmap& bitmap);

}  // namespace nemra
