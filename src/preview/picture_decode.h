// One decode: read packs from a sector of a program-stream file, gather the video payload and
// decode the first picture met, converting it to the preview bitmap when the next picture starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file.h"
#include "preview/decode_result.h"
#include "preview/decoder_context.h"

namespace nemra {

// One parser step over the buffered elementary stream. Returns false only for error code 100.
// bitmapBits (360 x 240, may be null) receives the picture completed by a second picture start.
bool ParserStep(DecoderContext& ctx, uint8_t* bitmapBits);

struct DecodeInput {
  std::string path;
  std::string continuation;  // supplies one refill when the file ends; empty for none
  int64_t sector = 0;        // where reading starts
  int32_t refillSize = kRefillNamedFile;
  bool rebuildSystemHeaderPacks = false;  // a set decode keeps video packs behind a system header
  size_t handoverBytes = 0;               // packs already at the front of ctx.packs, used before reading
};

// A decode under way: the file being read and what is left of its continuation and handover.
struct DecodeStream {
  File file;  // locked while the decode reads it
  std::string continuation;
  bool continuationUsed = false;
  bool dataEnded = false;  // the last file of the stream (the continuation, if any) has ended
  bool rebuildSystemHeaderPacks = false;
  size_t handoverBytes = 0;
};

// The start of a decode: resets the driver state and the frame indices, opens in.path into
// stream and positions it at in.sector. Returns DecodeResult::kFinished when the file is ready,
// otherwise DecodeResult::kCannotOpen or DecodeResult::kSeekFailed.
DecodeResult StartDecode(DecoderContext& ctx, const DecodeInput& in, DecodeStream& stream);

// Runs the driver loop until the next picture is complete (ctx.inputState is then
// kInputPictureComplete and the picture, unless a B-picture, is in bitmapBits) or the input
// ends. A picture complete to its last macroblock when the data of the stream's last file ends
// is completed by that end; one cut short is not. After a completed picture it continues with the one behind it,
// keeping the frame indices, so a P-picture is predicted from the picture decoded before it. Closes the file when the
// input ends or an error stops the decode.
DecodeResult DecodeNextPicture(DecoderContext& ctx, DecodeStream& stream, uint8_t* bitmapBits);

// One decode as described by in; the result codes above. Reports nothing.
DecodeResult RunDecode(DecoderContext& ctx, const DecodeInput& in, uint8_t* bitmapBits);

// The decode from a named file; continuation (may be empty) supplies one refill when the file
// ends. Reports nothing: the caller turns the result and ctx.errorCode into messages.
DecodeResult DecodeFirstPicture(DecoderContext& ctx, const std::string& path, const std::string& continuation,
                                int64_t sector, int32_t refillSize, uint8_t* bitmapBits);

}  // namespace nemra
