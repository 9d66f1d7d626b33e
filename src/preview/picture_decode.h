// One decode: read packs from a sector of a program-stream file, gather the video payload and
// decode the first picture met, converting it to the preview bitmap when the next picture starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
  bool onDemand = true;                   // false: whole refills from the start (the same results, more reading)
};

// A decode under way: the file being read and what is left of its continuation and handover.
//
// A decode starts reading on demand: the payload goes to the elementary-stream buffer a piece at a
// time, as far as the parser asks, instead of a refill size at a time with a refill size of
// look-ahead. Within a refill size of look-ahead both give the parser the same bytes, so reading
// on demand goes on while every search and parse stays inside it and short of the data's end, and
// no error is set; where one would not, the refills of whole refill sizes are replayed at the
// parser's positions logged so far (the same refills, buffer moves and input state, the same
// bytes behind the data) and the decode goes on as it would have from the start.
struct DecodeStream {
  File file;  // locked while the decode reads it
  std::string continuation;
  bool continuationUsed = false;
  bool dataEnded = false;  // the last file of the stream (the continuation, if any) has ended
  bool rebuildSystemHeaderPacks = false;
  size_t handoverBytes = 0;

  bool onDemand = false;
  int64_t sector = 0;              // where the file's reading starts
  size_t handoverTotal = 0;        // the handed-over packs, kept at the front of the pack buffer
  size_t handoverGathered = 0;     // of them, gathered on demand
  int32_t piecesRead = 0;          // pieces read from the file on demand
  int32_t replayBase = 0;          // stream offset of the buffer's first byte after the replay
  std::vector<int32_t> positions;  // the parser's read positions on demand; -1 for a completed picture
};

// Bytes of packs the index-th piece read from a file on demand holds: they grow from 32 KiB.
size_t OnDemandPieceBytes(int32_t index);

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
