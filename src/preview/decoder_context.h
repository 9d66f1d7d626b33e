// The state of the preview decoder: the buffers, allocated once, and the sequence, picture and
// macroblock state that persists from one decode to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/aligned_bytes.h"
#include "preview/bit_reader.h"
#include "preview/decode_errors.h"
#include "preview/input_file_set.h"

namespace nemra {

constexpr size_t kEsBufferSize = 2097152;    // elementary-stream buffer
constexpr size_t kPackBufferSize = 2097152;  // whole packs of one refill or a handover
constexpr size_t kPieceBufferSize = 262144;  // packs read as the parser asks for them
// int16 samples per frame of the store: a whole 720 x 576 picture (stride 2160, 576 rows), so
// that no frame runs into the next one and a B-picture's frame 2 ends inside the store.
constexpr size_t kFrameSamples = 1244160;
static_assert(kFrameSamples == 3 * 720 * 576);
constexpr int kFrameCount = 3;
constexpr int32_t kRefillNamedFile = 1048576;  // refill size of a decode from a named file
constexpr int32_t kRefillFileSet = 655360;     // refill size of a decode from a file set

// Input states.
constexpr int32_t kInputRunning = 0;
constexpr int32_t kInputExhausted = 1;
constexpr int32_t kInputPictureComplete = 2;

// Picture coding types.
constexpr int32_t kPictureI = 1;
constexpr int32_t kPictureP = 2;
constexpr int32_t kPictureB = 3;

struct SequenceState {
  int32_t horizontalSize = 0;
  int32_t verticalSize = 0;
  int32_t aspectRatioInformation = 0;
  int32_t frameRateCode = 0;
  int32_t bitRate = 0;
  int32_t vbvBufferSize = 0;
  int32_t chromaFormat = 0;       // 0 until a sequence extension has been met
  bool scalableModeZero = false;  // a sequence scalable extension with scalable_mode 0
  int32_t weights[4][64] = {};    // intra, non-intra, chroma intra, chroma non-intra; by zigzag index
};

struct PictureState {
  int32_t temporalReference = 0;
  int32_t pictureCodingType = 0;
  int32_t vbvDelay = 0;
  int32_t fullPelForward = 0, forwardFCode = 0, fullPelBackward = 0, backwardFCode = 0;
  int32_t fCode[2][2] = {{15, 15}, {15, 15}};
  int32_t intraDcPrecision = 0;
  int32_t pictureStructure = 3;
  int32_t topFieldFirst = 0;
  int32_t framePredFrameDct = 1;
  int32_t concealmentMotionVectors = 0;
  int32_t qScaleType = 0;
  int32_t intraVlcFormat = 0;
  int32_t alternateScan = 0;
  int32_t repeatFirstField = 0;
  int32_t chroma420Type = 0;
  int32_t progressiveFrame = 1;
  int32_t timeCode = 0, closedGop = 0, brokenLink = 0;
};

struct MacroblockState {
  int32_t type = 0;  // kMb* flags
  int32_t dctType = 0;
  int32_t quantiserScaleCode = 1;
  int32_t dcPredictor[3] = {128, 128, 128};
  bool patternCode[12] = {};
  // Motion: frame_motion_type or field_motion_type and what it implies.
  int32_t motionType = 2;
  int32_t motionVectorCount = 1;
  bool fieldFormat = false;  // mv_format field
  bool dualPrime = false;
  int32_t pmv[2][2][2] = {};       // [r][s][t] motion vector predictors
  int32_t vector[2][2][2] = {};    // [r][s][t] reconstructed vectors of this macroblock
  int32_t fieldSelect[2][2] = {};  // motion_vertical_field_select[r][s]
  int32_t dmvector[2] = {};
};

struct DecoderContext {
  DecoderContext();

  // Buffers.
  AlignedBytes es;                                // kEsBufferSize + kBitReaderPadding bytes
  AlignedBytes packs;                             // kPackBufferSize bytes, read into
  AlignedBytes pieces;                            // kPieceBufferSize bytes, read into on demand
  std::unique_ptr<int16_t[]> frames;              // kFrameCount * kFrameSamples samples
  alignas(16) int16_t rasterBlocks[12][64] = {};  // dequantised, then transformed, in raster order

  // Driver state.
  int32_t refillSize = kRefillNamedFile;
  int32_t inputState = kInputRunning;
  int32_t readPosition = 0;
  int32_t writePosition = 0;
  // Bytes at the front of es that this decode has cleared or written; behind them the reader's
  // padding reads as zeros, so that no decode sees what an earlier one left in the buffer.
  size_t esHighWater = 0;
  int32_t errorCode = 0;
  int32_t pictureCount = 0;
  int32_t macroblockAddress = 0;
  int32_t sliceCount = 0;  // slices of the current picture, for error positions
  // The current picture's last macroblock was decoded from the data there is, not from the
  // reader's zero bits behind it.
  bool pictureFilled = false;
  char errorWhere[96] = {};  // where the error code was set, for the report
  int32_t forwardIndex = 0;
  int32_t targetIndex = 1;

  SequenceState seq;
  PictureState pic;
  MacroblockState mb;

  InputFileSet fileSet;  // the files of a set decode, built by BuildInputFileSet

  int32_t MbWidth() const { return (seq.horizontalSize + 15) / 16; }
  int32_t MbHeight() const { return (seq.verticalSize + 15) / 16; }
  // Samples per store row: three per pixel of the macroblock-padded width, rounded down to 4.
  int32_t Stride() const { return (3 * 16 * MbWidth() + 3) & ~3; }
  int16_t* Frame(int index) { return frames.get() + static_cast<size_t>(index) * kFrameSamples; }
};

// The store holds pictures of up to 720 x 576.
inline bool PictureFitsStore(const SequenceState& seq) {
  return seq.horizontalSize > 0 && seq.horizontalSize <= 720 && seq.verticalSize > 0 && seq.verticalSize <= 576;
}

// Sets the error code (the first one wins within a step) and records where it happened.
void SetDecodeError(DecoderContext& ctx, int32_t code);

}  // namespace nemra
