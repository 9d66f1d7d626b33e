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
// The search runs over every slice's data again, so it looks for the 01 byte with memchr and
// checks the two zeros in front of it.
int32_t FindStartCode(const uint8_t* es, int32_t from, int32_t write) {
  int32_t one = from + 2;  // where the prefix's 01 byte may be, up to write - 2
  while (one < write - 1) {
    const void* hit = std::memchr(es + one, 1, static_cast<size_t>(write - 1 - one));
    if (hit == nullptr) break;
    one = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - es);
    if (es[one - 1] == 0 && es[one - 2] == 0) return one - 2;
    ++one;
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

// Counts a picture start code; the second one completes the picture, which is converted unless
// it is a B-picture. True only then.
bool SecondPictureStart(DecoderContext& ctx, uint8_t code, uint8_t* bitmapBits) {
  if (code != kPictureStartCode) return false;
  ++ctx.pictureCount;
  if (ctx.pictureCount >= 2 && ctx.pic.pictureCodingType != kPictureB) ConvertFrameToBitmap(ctx, bitmapBits);
  if (ctx.pictureCount <= 1) return false;
  ctx.inputState = kInputPictureComplete;
  return true;
}

// The syntax behind one start code (a first picture start already counted). False only for a
// sequence header that rejects the stream.
bool ParseUnit(DecoderContext& ctx, BitReader& br, uint8_t code) {
  if (code == kPictureStartCode) {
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
  return true;
}

// One refill and its payload, behind the packs handed over for the first one.
void RefillAndGather(DecoderContext& ctx, DecodeStream& stream) {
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

// ---- Reading on demand (see DecodeStream) ----
// While it lasts the buffer holds the stream from its first byte on, so that buffer positions
// are stream offsets; the write position is the end of what has been gathered.

constexpr int32_t kPictureHandedBack = -1;  // in DecodeStream::positions
constexpr size_t kHandoverPiece = 65536;

// Gathers the payload of one more piece of packs: the handed-over ones first, then the file's in
// growing pieces. False, with nothing gathered, where reading whole refills has to take over: at
// the end of the file (the continuation is read as a refill reads it) or of the buffer's room.
bool ReadOnDemand(DecoderContext& ctx, DecodeStream& stream) {
  const size_t write = static_cast<size_t>(ctx.writePosition);
  if (stream.handoverGathered < stream.handoverTotal) {
    const size_t n = std::min(kHandoverPiece, stream.handoverTotal - stream.handoverGathered);
    if (write + n > kEsBufferSize) return false;
    GatherVideoPayload(ctx, ctx.packs.get() + stream.handoverGathered, n, stream.rebuildSystemHeaderPacks);
    stream.handoverGathered += n;
    return true;
  }
  const size_t n = OnDemandPieceBytes(stream.piecesRead);
  if (write + n > kEsBufferSize) return false;
  ++stream.piecesRead;
  const size_t got = ReadPiece(stream.file, ctx.pieces.get(), n);
  if (got < n) return false;
  GatherVideoPayload(ctx, ctx.pieces.get(), got, stream.rebuildSystemHeaderPacks);
  return true;
}

// The end of the bytes a search or parse from the read position sees as reading whole refills
// would: a refill size of look-ahead is buffered there before anything is parsed (or the data
// ended within it, which reading on demand does not pass).
int32_t KnownEnd(const DecoderContext& ctx) { return std::min(ctx.writePosition, ctx.readPosition + ctx.refillSize); }

// Leaves reading on demand with the read position at stream offset `at` (logged already when a
// parse from there is under way): clears the buffer's front as the decode's start does, reads
// the packs again from the start and makes, at each logged position, the buffer moves and
// refills the driver makes there, so that buffer, positions, input state and stream are where
// reading whole refills would have them.
void LeaveOnDemand(DecoderContext& ctx, DecodeStream& stream, int32_t at) {
  stream.onDemand = false;
  std::memset(ctx.es.get(), 0, static_cast<size_t>(ctx.refillSize));
  ctx.esHighWater = static_cast<size_t>(ctx.refillSize);
  ctx.inputState = kInputRunning;
  ctx.readPosition = 0;
  ctx.writePosition = 0;
  stream.handoverBytes = stream.handoverTotal;
  stream.continuationUsed = false;
  stream.dataEnded = false;
  if (!stream.file.Seek(stream.sector * kSectorBytes, 0)) stream.file.Close();
  uint8_t* es = ctx.es.get();
  int32_t base = 0;
  for (const int32_t position : stream.positions) {
    if (position == kPictureHandedBack) {
      ctx.inputState = stream.file ? kInputRunning : kInputExhausted;
      continue;
    }
    ctx.readPosition = position - base;
    while (ctx.writePosition - ctx.readPosition < ctx.refillSize && ctx.inputState == kInputRunning) {
      const int32_t unread = ctx.writePosition - ctx.readPosition;
      std::memmove(es, es + ctx.readPosition, static_cast<size_t>(unread));
      ctx.readPosition = 0;
      ctx.writePosition = unread;
      base = position;
      if (!stream.file) {
        ctx.inputState = kInputExhausted;
        break;
      }
      RefillAndGather(ctx, stream);
    }
  }
  ctx.readPosition = at - base;
  stream.replayBase = base;
  stream.positions.clear();
}

// Supplies a parse on demand from body on; leaves reading on demand where the parse reads past
// what reading whole refills is known to give it.
class DemandSource final : public BitReader::Source {
 public:
  DemandSource(DecoderContext& ctx, DecodeStream& stream, int32_t body) : ctx_(ctx), stream_(stream), body_(body) {}

  void Extend(BitReader& br, size_t bytes) override {
    for (;;) {
      const int32_t known = KnownEnd(ctx_);
      if (static_cast<size_t>(body_) + bytes <= static_cast<size_t>(known)) {
        br.Supply(ctx_.es.get() + body_, static_cast<size_t>(known - body_));
        return;
      }
      if (known == ctx_.readPosition + ctx_.refillSize || !ReadOnDemand(ctx_, stream_)) break;
    }
    LeaveOnDemand(ctx_, stream_, ctx_.readPosition);
    const int32_t body = body_ - stream_.replayBase;
    br.Settle(ctx_.es.get() + body, static_cast<size_t>(ctx_.writePosition - body));
  }

 private:
  DecoderContext& ctx_;
  DecodeStream& stream_;
  int32_t body_;  // stream offset of the parse's first byte
};

// The next start code from the read position on, reading on demand; -1 where reading whole
// refills has to decide.
int32_t FindStartCodeOnDemand(DecoderContext& ctx, DecodeStream& stream) {
  int32_t from = ctx.readPosition;
  for (;;) {
    const int32_t known = KnownEnd(ctx);
    const int32_t at = FindStartCode(ctx.es.get(), from, known);
    if (at >= 0) return at;
    if (known == ctx.readPosition + ctx.refillSize) return -1;
    from = std::max(from, known - 3);
    if (!ReadOnDemand(ctx, stream)) return -1;
  }
}

// ParserStep while reading on demand. It returns only with a completed picture or a rejection,
// or from ParserStep once reading on demand has been left.
bool ParserStepOnDemand(DecoderContext& ctx, DecodeStream& stream, uint8_t* bitmapBits) {
  uint8_t* es = ctx.es.get();
  for (;;) {
    // After an error the driver stops at its next refill, so where that is has to be known.
    const int32_t at = ctx.errorCode != 0 ? -1 : FindStartCodeOnDemand(ctx, stream);
    if (at < 0) {
      LeaveOnDemand(ctx, stream, ctx.readPosition);
      return ParserStep(ctx, bitmapBits);
    }
    stream.positions.push_back(ctx.readPosition);
    const uint8_t code = es[at + 3];
    const int32_t body = at + 4;
    if (SecondPictureStart(ctx, code, bitmapBits)) return true;
    DemandSource source(ctx, stream, body);
    BitReader br(es + body, static_cast<size_t>(KnownEnd(ctx) - body), &source);
    if (!ParseUnit(ctx, br, code)) {
      if (stream.onDemand) LeaveOnDemand(ctx, stream, ctx.readPosition);
      return false;
    }
    if (!stream.onDemand) {
      ctx.readPosition = body - stream.replayBase;
      return ParserStep(ctx, bitmapBits);
    }
    ctx.readPosition = body;
  }
}

}  // namespace

size_t OnDemandPieceBytes(int32_t index) {
  return std::min(kPieceBufferSize, size_t{32768} << std::clamp(index - 1, 0, 3));
}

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
    if (SecondPictureStart(ctx, code, bitmapBits)) return true;
    BitReader br(es + body, static_cast<size_t>(ctx.writePosition - body));
    if (!ParseUnit(ctx, br, code)) return false;
    ctx.readPosition = body;
  }
}

DecodeResult StartDecode(DecoderContext& ctx, const DecodeInput& in, DecodeStream& stream) {
  ctx.refillSize = in.refillSize;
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
  // On demand the stream is the payload of whole packs, which holds while refills and handover
  // are whole packs; otherwise the buffer's front is cleared here, as a replay clears it.
  stream.sector = in.sector;
  stream.handoverTotal = stream.handoverBytes;
  stream.onDemand = in.onDemand && in.refillSize > 0 && in.refillSize % static_cast<int32_t>(kPackSize) == 0 &&
                    stream.handoverTotal % kPackSize == 0;
  if (!stream.onDemand) {
    std::memset(ctx.es.get(), 0, static_cast<size_t>(in.refillSize));
    ctx.esHighWater = static_cast<size_t>(in.refillSize);
  }
  return DecodeResult::kFinished;
}

DecodeResult DecodeNextPicture(DecoderContext& ctx, DecodeStream& stream, uint8_t* bitmapBits) {
  if (ctx.inputState == kInputPictureComplete) {
    // The start code of the next picture is still unread: it is met again as the first one.
    ctx.inputState = stream.file ? kInputRunning : kInputExhausted;
    ctx.pictureCount = 0;
    if (stream.onDemand) stream.positions.push_back(kPictureHandedBack);
  }
  for (;;) {
    if ((ctx.writePosition - ctx.readPosition <= 3 && ctx.inputState == kInputExhausted) || ctx.errorCode != 0) break;
    const bool parsed = stream.onDemand ? ParserStepOnDemand(ctx, stream, bitmapBits) : ParserStep(ctx, bitmapBits);
    if (!parsed) {
      stream.file.Close();
      return DecodeResult::kRejected;
    }
    if (ctx.inputState == kInputPictureComplete) break;
    if (!stream.file) {
      ctx.inputState = kInputExhausted;
      continue;
    }
    // The packs handed over by the caller count toward the first refill.
    RefillAndGather(ctx, stream);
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
  return RunDecode(ctx, DecodeInput{path, continuation, sector, refillSize, false, 0, true}, bitmapBits);
}

}  // namespace nemra
