#include "preview/picture_decode.h"

#include <algorithm>
#include <cstring>

#include "platform/locked_file.h"
#include "preview/picture_headers.h"
#include "preview/rgb_conversion.h"
#include "preview/slice_decoder.h"
#include "preview/video_pack_filter.h"

namespace nemra {
namespace {

constexpr int64_t kSectorBytes = 2048;

constexpr uint8_t kPictureStartCode = 0x00;
constexpr uint8_t kSliceFirst = 0x01;
constexpr uint8_t kSliceLast = 0xAF;
constexpr uint8_t kSequenceHeaderCode = 0xB3;
constexpr uint8_t kExtensionStartCode = 0xB5;
constexpr uint8_t kGroupStartCode = 0xB8;

// Index of the next 00 00 01 in es[from, write - 3), or -1.
int32_t FindStartCode(const uint8_t* es, int32_t from, int32_t write) {
  for (int32_t i = from; i + 3 < write; ++i) {
    if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 1) return i;
  }
  return -1;
}

// Fills the pack buffer with one refill; the continuation file supplies the rest of the refill
// in which the file ends, once.
// The packs are read behind the first `already` bytes of the pack buffer, up to one refill.
// dataEnded is set when the read that ends the input is short in the last file there is (the
// continuation, or the file itself without one): the stream really ends there.
size_t Refill(DecoderContext& ctx, File& file, const std::string& continuation, bool& continuationUsed, bool& dataEnded,
              size_t already) {
  const size_t refill = static_cast<size_t>(ctx.refillSize);
  if (already >= refill) return 0;
  const size_t want = refill - already;
  uint8_t* at = ctx.packs.get() + already;
  size_t got = ReadPiece(file, at, want);
  if (got < want) {
    ctx.inputState = kInputExhausted;
    if (continuation.empty()) {
      dataEnded = true;
    } else if (!continuationUsed) {
      continuationUsed = true;
      File next = OpenLockedForReading(continuation);
      if (next) got += ReadPiece(next, at + got, want - got);
      if (got < want) dataEnded = true;
    }
  }
  return got;
}

// At the end of the stream's data the picture under way is complete when its last macroblock
// was decoded from that data: the end stands for the next picture's start code. Not for a
// B-picture, which is never shown.
bool CompleteAtDataEnd(DecoderContext& ctx, const DecodeStream& stream, uint8_t* bitmapBits) {
  if (!stream.dataEnded || ctx.inputState != kInputExhausted || ctx.errorCode != 0) return false;
  if (ctx.pictureCount != 1 || !ctx.pictureFilled || ctx.pic.pictureCodingType == kPictureB) return false;
  ConvertFrameToBitmap(ctx, bitmapBits);
  ctx.inputState = kInputPictureComplete;
  return true;
}

// The reader's padding behind the write position, where this decode has not written it yet.
void ClearPaddingBeyondHighWater(DecoderContext& ctx) {
  const size_t end = static_cast<size_t>(ctx.writePosition) + kBitReaderPadding;
  if (end <= ctx.esHighWater) return;
  const size_t from = std::max(static_cast<size_t>(ctx.writePosition), ctx.esHighWater);
  std::memset(ctx.es.get() + from, 0, end - from);
  ctx.esHighWater = end;
}

}  // namespace

bool ParserStep(DecoderContext& ctx, uint8_t* bitmapBits) {
  uint8_t* es = ctx.es.get();
  for (;;) {
    const int32_t unread = ctx.writePosition - ctx.readPosition;
    if (unread < ctx.refillSize && ctx.inputState == kInputRunning) {
      std::memmove(es, es + ctx.readPosition, static_cast<size_t>(unread));
      ctx.readPosition = 0;
      ctx.writePosition = unread;
      return true;
    }
    const int32_t at = FindStartCode(es, ctx.readPosition, ctx.writePosition);
    if (at < 0) {
      ctx.readPosition = ctx.writePosition;
      return true;
    }
    const uint8_t code = es[at + 3];
    const int32_t body = at + 4;
    BitReader br(es + body, static_cast<size_t>(ctx.writePosition - body));
    if (code == kPictureStartCode) {
      ++ctx.pictureCount;
      if (ctx.pictureCount >= 2 && ctx.pic.pictureCodingType != kPictureB) {
        ConvertFrameToBitmap(ctx, bitmapBits);
      }
      if (ctx.pictureCount > 1) {
        ctx.inputState = kInputPictureComplete;
        return true;
      }
      ctx.macroblockAddress = 0;
      ctx.sliceCount = 0;
      ctx.pictureFilled = false;
      ParsePictureHeader(ctx, br);
    } else if (code >= kSliceFirst && code <= kSliceLast) {
      DecodeSlice(ctx, br, code);
    } else if (code == kSequenceHeaderCode) {
      if (!ParseSequenceHeader(ctx, br)) return false;
    } else if (code == kExtensionStartCode) {
      ParseExtension(ctx, br);
    } else if (code == kGroupStartCode) {
      ParseGroupOfPicturesHeader(ctx, br);
    }
    ctx.readPosition = body;
  }
}

DecodeResult StartDecode(DecoderContext& ctx, const DecodeInput& in, DecodeStream& stream) {
  ctx.refillSize = in.refillSize;
  std::memset(ctx.es.get(), 0, static_cast<size_t>(in.refillSize));
  ctx.esHighWater = static_cast<size_t>(in.refillSize);
  ctx.forwardIndex = 0;
  ctx.targetIndex = 1;
  ctx.inputState = kInputRunning;
  ctx.readPosition = 0;
  ctx.writePosition = 0;
  ctx.errorCode = 0;
  ctx.errorWhere[0] = '\0';
  ctx.pictureCount = 0;

  stream = DecodeStream{};
  stream.file = OpenLockedForReading(in.path);
  if (!stream.file) return DecodeResult::kCannotOpen;
  if (in.sector < 0 || !stream.file.Seek(in.sector * kSectorBytes, 0)) {
    stream.file.Close();
    return DecodeResult::kSeekFailed;
  }
  stream.continuation = in.continuation;
  stream.rebuildSystemHeaderPacks = in.rebuildSystemHeaderPacks;
  stream.handoverBytes = std::min(in.handoverBytes, kPackBufferSize);
  return DecodeResult::kFinished;
}

DecodeResult DecodeNextPicture(DecoderContext& ctx, DecodeStream& stream, uint8_t* bitmapBits) {
  if (ctx.inputState == kInputPictureComplete) {
    // The start code of the next picture is still unread: it is met again as the first one.
    ctx.inputState = stream.file ? kInputRunning : kInputExhausted;
    ctx.pictureCount = 0;
  }
  for (;;) {
    if ((ctx.writePosition - ctx.readPosition <= 3 && ctx.inputState == kInputExhausted) || ctx.errorCode != 0) break;
    if (!ParserStep(ctx, bitmapBits)) {
      stream.file.Close();
      return DecodeResult::kRejected;
    }
    if (ctx.inputState == kInputPictureComplete) break;
    if (!stream.file) {
      ctx.inputState = kInputExhausted;
      continue;
    }
    // The packs handed over by the caller count toward the first refill.
    const size_t handover = stream.handoverBytes;
    stream.handoverBytes = 0;
    const size_t got =
        handover + Refill(ctx, stream.file, stream.continuation, stream.continuationUsed, stream.dataEnded, handover);
    // The video packs' payload, gathered without compacting the pack buffer first.
    GatherVideoPayload(ctx, ctx.packs.get(), got, stream.rebuildSystemHeaderPacks);
    // Behind the stream's last byte the reader sees zero bits, not what an earlier refill left
    // there, so that the last slice ends where its data does.
    if (stream.dataEnded) std::memset(ctx.es.get() + ctx.writePosition, 0, kBitReaderPadding);
    ClearPaddingBeyondHighWater(ctx);
  }
  // The file stays open behind a completed picture, for the one after it.
  if (CompleteAtDataEnd(ctx, stream, bitmapBits) || ctx.inputState != kInputPictureComplete || ctx.errorCode != 0)
    stream.file.Close();
  return ctx.errorCode != 0 ? DecodeResult::kError : DecodeResult::kFinished;
}

DecodeResult RunDecode(DecoderContext& ctx, const DecodeInput& in, uint8_t* bitmapBits) {
  DecodeStream stream;
  const DecodeResult opened = StartDecode(ctx, in, stream);
  if (opened != DecodeResult::kFinished) return opened;
  return DecodeNextPicture(ctx, stream, bitmapBits);
}

DecodeResult DecodeFirstPicture(DecoderContext& ctx, const std::string& path, const std::string& continuation,
                                int64_t sector, int32_t refillSize, uint8_t* bitmapBits) {
  return RunDecode(ctx, DecodeInput{path, continuation, sector, refillSize, false, 0}, bitmapBits);
}

}  // namespace nemra
