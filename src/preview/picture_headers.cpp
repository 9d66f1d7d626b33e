/*
 * Turns the bits behind sequence, extension, group and picture start codes into the state the rest
 * of the decode reads, such as the f_codes used for motion vectors. ParserStep calls one parser
 * per start code, then searches on from the first byte behind that code, so a parser may stop
 * before its header ends. Errors are posted with SetDecodeError while parsing goes on; only a
 * sequence header with too few lines makes the step return false. The picture header also chooses
 * the frame buffers, so it has to run before the picture's slices.
 */
#include "preview/picture_headers.h"

#include <algorithm>
#include <cstring>

#include "preview/picture_tables.h"

namespace nemra {
namespace {

// extension_start_code_identifier values.
constexpr uint32_t kSequenceExtension = 1;
constexpr uint32_t kSequenceDisplayExtension = 2;
constexpr uint32_t kQuantMatrixExtension = 3;
constexpr uint32_t kSequenceScalableExtension = 5;
constexpr uint32_t kPictureDisplayExtension = 7;
constexpr uint32_t kPictureCodingExtension = 8;
constexpr uint32_t kPictureSpatialScalableExtension = 9;
constexpr uint32_t kPictureTemporalScalableExtension = 10;

constexpr int kMaxExtraInformationBytes = 2048;

// The widest field read through this is 25 bits, so the cast never yields a negative value.
int32_t Get32(BitReader& br, int n) { return static_cast<int32_t>(br.Get(n)); }

// 64 values in transmission (zigzag) order; a zero keeps the old entry when keepOnZero is set.
void ReadMatrix(BitReader& br, int32_t* weights, bool keepOnZero) {
  for (int i = 0; i < 64; ++i) {
    const int32_t v = Get32(br, 8);
    if (v != 0 || !keepOnZero) weights[i] = v;
  }
}

// The scan table gives the slot to write for each p, which puts the defaults in the same order as
// the matrices ReadMatrix stores.
void SetDefaultIntra(int32_t* weights) {
  for (int p = 0; p < 64; ++p) weights[kZigzagScan[p]] = kDefaultIntraMatrix[p];
}

void ParseSequenceExtension(SequenceState& seq, BitReader& br) {
  br.Skip(8);  // profile_and_level_indication
  br.Skip(1);  // progressive_sequence
  seq.chromaFormat = Get32(br, 2);
  br.Skip(2 + 2);                   // horizontal_size_extension, vertical_size_extension: not applied
  br.Skip(12 + 1 + 8 + 1 + 2 + 5);  // bit_rate_extension, marker, vbv ext, low_delay, frame rate ext
}

void ParseSequenceDisplayExtension(BitReader& br) {
  br.Skip(3);                     // video_format
  if (br.GetFlag()) br.Skip(24);  // colour_description
  br.Skip(14 + 1 + 14);           // display sizes with marker
}

void ParseQuantMatrixExtension(SequenceState& seq, BitReader& br) {
  for (int m = 0; m < 4; ++m) {
    // intra, non-intra, chroma intra, chroma non-intra
    if (br.GetFlag()) ReadMatrix(br, seq.weights[m], true);
  }
}

void ParseSequenceScalableExtension(SequenceState& seq, BitReader& br) {
  const uint32_t mode = br.Get(2);
  seq.scalableModeZero = mode == 0;
  br.Skip(4);  // layer_id
  if (mode == 1) {
    br.Skip(14 + 1 + 14 + 5 + 5 + 5 + 5);
  } else if (mode == 3) {
    if (br.GetFlag()) br.Skip(1 + 1);  // picture_mux_enable, mux_to_progressive_sequence
    br.Skip(3 + 3);
  }
}

void ParsePictureCodingExtension(DecoderContext& ctx, BitReader& br) {
  PictureState& pic = ctx.pic;
  int32_t forbidden = 0;  // when several f_codes are 0, the last one names the error
  for (int s = 0; s < 2; ++s) {
    for (int t = 0; t < 2; ++t) {
      pic.fCode[s][t] = Get32(br, 4);
      // The code names the component: s = 1, t = 0 gives kErrFCode00 + 2. The 0 itself stays in
      // fCode, and ReadComponent reads it as 1.
      if (pic.fCode[s][t] == 0) forbidden = kErrFCode00 + 2 * s + t;
    }
  }
  if (forbidden != 0) SetDecodeError(ctx, forbidden);
  pic.intraDcPrecision = Get32(br, 2);
  pic.pictureStructure = Get32(br, 2);
  pic.topFieldFirst = Get32(br, 1);
  pic.framePredFrameDct = Get32(br, 1);
  pic.concealmentMotionVectors = Get32(br, 1);
  pic.qScaleType = Get32(br, 1);
  pic.intraVlcFormat = Get32(br, 1);
  pic.alternateScan = Get32(br, 1);
  pic.repeatFirstField = Get32(br, 1);
  pic.chroma420Type = Get32(br, 1);
  pic.progressiveFrame = Get32(br, 1);
  if (br.GetFlag()) br.Skip(1 + 3 + 1 + 7 + 8);  // composite_display fields
}

}  // namespace

bool ParseSequenceHeader(DecoderContext& ctx, BitReader& br) {
  SequenceState& seq = ctx.seq;
  seq.horizontalSize = Get32(br, 12);
  seq.verticalSize = Get32(br, 12);
  seq.aspectRatioInformation = Get32(br, 4);
  seq.frameRateCode = Get32(br, 4);
  seq.bitRate = Get32(br, 18);
  br.Skip(1);  // marker_bit
  seq.vbvBufferSize = Get32(br, 10);
  br.Skip(1);  // constrained_parameters_flag
  if (br.GetFlag()) {
    ReadMatrix(br, seq.weights[0], false);
    // This header carries no chroma matrices, so slots 2 and 3 follow slots 0 and 1. Every
    // sequence header thus replaces all four, including those an earlier quant matrix extension
    // loaded.
    std::memcpy(seq.weights[2], seq.weights[0], sizeof seq.weights[0]);
  } else {
    SetDefaultIntra(seq.weights[0]);
    SetDefaultIntra(seq.weights[2]);
  }
  if (br.GetFlag()) {
    ReadMatrix(br, seq.weights[1], false);
    std::memcpy(seq.weights[3], seq.weights[1], sizeof seq.weights[1]);
  } else {
    std::fill(std::begin(seq.weights[1]), std::end(seq.weights[1]), kDefaultNonIntraWeight);
    std::fill(std::begin(seq.weights[3]), std::end(seq.weights[3]), kDefaultNonIntraWeight);
  }
  // 240 lines are rejected and 241 pass. False makes DecodeNextPicture close the file and return
  // kRejected at once.
  if (seq.verticalSize <= 240) {
    SetDecodeError(ctx, kErrLowPicture);
    return false;
  }
  // Unlike the check above, this lets the parser step continue, so a picture header in the same
  // buffer can still be parsed with the oversized dimensions.
  if (!PictureFitsStore(seq)) SetDecodeError(ctx, kErrPictureTooLarge);
  return true;
}

void ParseExtension(DecoderContext& ctx, BitReader& br) {
  switch (br.Get(4)) {
    case kSequenceExtension:
      ParseSequenceExtension(ctx.seq, br);
      break;
    case kSequenceDisplayExtension:
      ParseSequenceDisplayExtension(br);
      break;
    case kQuantMatrixExtension:
      ParseQuantMatrixExtension(ctx.seq, br);
      break;
    case kSequenceScalableExtension:
      ParseSequenceScalableExtension(ctx.seq, br);
      break;
    case kPictureCodingExtension:
      ParsePictureCodingExtension(ctx, br);
      break;
    // Display offsets and the scalable picture extensions carry nothing a preview uses.
    case kPictureDisplayExtension:
    case kPictureSpatialScalableExtension:
    case kPictureTemporalScalableExtension:
    default:
      break;
  }
}

void ParseGroupOfPicturesHeader(DecoderContext& ctx, BitReader& br) {
  ctx.pic.timeCode = Get32(br, 25);
  ctx.pic.closedGop = Get32(br, 1);
  ctx.pic.brokenLink = Get32(br, 1);
}

void ParsePictureHeader(DecoderContext& ctx, BitReader& br) {
  PictureState& pic = ctx.pic;
  pic.temporalReference = Get32(br, 10);
  pic.pictureCodingType = Get32(br, 3);
  pic.vbvDelay = Get32(br, 16);
  if (pic.pictureCodingType == kPictureP || pic.pictureCodingType == kPictureB) {
    pic.fullPelForward = Get32(br, 1);
    pic.forwardFCode = Get32(br, 3);
  }
  if (pic.pictureCodingType == kPictureB) {
    pic.fullPelBackward = Get32(br, 1);
    pic.backwardFCode = Get32(br, 3);
  }
  // Each extra byte is announced by a 1 bit. The count bounds the loop on damaged data, and at the
  // limit no further flag is read.
  for (int n = 0; n < kMaxExtraInformationBytes && br.GetFlag(); ++n) br.Skip(8);

  if (pic.pictureCodingType == kPictureB) {
    // forwardIndex stays put, so a B-picture overwrites neither of the frames 0 and 1.
    ctx.targetIndex = 2;
  } else {
    // The two frames swap roles. From the start values forward 0 and target 1, a first I-picture
    // gets forward 1 and target 0; the P-picture behind it gets forward 0, the frame just decoded,
    // and target 1. The target is derived from forwardIndex because a B-picture may have left
    // targetIndex at 2.
    ctx.forwardIndex = 1 - ctx.forwardIndex;
    ctx.targetIndex = 1 - ctx.forwardIndex;
  }
  // A predicted picture starts as its reference, so that skipped macroblocks show it.
  if (pic.pictureCodingType != kPictureI && PictureFitsStore(ctx.seq)) {
    // The stride counts int16_t samples, not bytes, and the height is rounded to whole
    // macroblocks. Without the size check above, an oversized picture would make this copy run
    // past the frame.
    const size_t samples = static_cast<size_t>(ctx.Stride()) * static_cast<size_t>(16 * ctx.MbHeight());
    std::memcpy(ctx.Frame(ctx.targetIndex), ctx.Frame(ctx.forwardIndex), samples * sizeof(int16_t));
  }
}

}  // namespace nemra
