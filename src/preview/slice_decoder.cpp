#include "preview/slice_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "preview/block_parser.h"
#include "preview/block_transform.h"
#include "preview/macroblock_store.h"
#include "preview/motion_prediction.h"
#include "preview/motion_vectors.h"
#include "preview/picture_tables.h"
#include "preview/vlc_tables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nemra {
namespace {

constexpr int kFramePicture = 3;
constexpr int32_t kFrameMotion = 2;  // frame_motion_type "frame"
constexpr int32_t kFieldMotion = 1;  // field_motion_type "field"

int32_t BlockCount(int32_t chromaFormat) { return chromaFormat == 2 ? 8 : (chromaFormat == 3 ? 12 : 6); }

// Returns the increment, 0 on a code that decodes to nothing.
int32_t AddressIncrement(BitReader& br) {
  int32_t increment = 0;
  for (;;) {
    const VlcLeaf leaf = kMbAddressLookup[br.Peek(11)];
    if (leaf.length == 0) return 0;
    br.Skip(leaf.length);
    if (leaf.value != kMbAddressEscape) return increment + leaf.value;
    increment += 33;
  }
}

void ResetDcPredictors(DecoderContext& ctx) {
  const int32_t reset = 128 << ctx.pic.intraDcPrecision;
  for (int32_t& p : ctx.mb.dcPredictor) p = reset;
}

const std::array<VlcLeaf, 64>& MacroblockTypeTable(int32_t pictureCodingType) {
  if (pictureCodingType == kPictureP) return kMbTypePLookup;
  if (pictureCodingType == kPictureB) return kMbTypeBLookup;
  return kMbTypeILookup;
}

// coded_block_pattern with the extension bits of 4:2:2 and 4:4:4 into mb.patternCode; an
// intra macroblock codes every block, one without a pattern none. False on an undecodable code.
bool ReadPattern(DecoderContext& ctx, BitReader& br, int32_t blocks) {
  MacroblockState& mb = ctx.mb;
  const bool intra = (mb.type & kMbIntra) != 0;
  if (intra || (mb.type & kMbPattern) == 0) {
    std::fill(std::begin(mb.patternCode), std::end(mb.patternCode), intra);
    return true;
  }
  const VlcLeaf code = kCodedBlockPatternLookup[br.Peek(9)];
  if (code.length == 0) return false;
  br.Skip(code.length);
  const uint32_t cbp = static_cast<uint32_t>(code.value);
  const int extension = blocks - 6;  // 0, 2 or 6 bits for the further chroma blocks
  const uint32_t more = extension > 0 ? br.Get(extension) : 0;
  for (int b = 0; b < 12; ++b) {
    if (b < 6) {
      mb.patternCode[b] = ((cbp >> (5 - b)) & 1) != 0;
    } else {
      mb.patternCode[b] = b < blocks && ((more >> (blocks - 1 - b)) & 1) != 0;
    }
  }
  return true;
}

// Zeros a 16-byte-aligned block of 64 values with vector stores: a memset of its 128 bytes
// becomes rep stosq, which starts slowly enough to be a tenth of the slice loop.
inline void ClearBlock(int16_t* block) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i* v = reinterpret_cast<__m128i*>(block);
  v[0] = zero;
  v[1] = zero;
  v[2] = zero;
  v[3] = zero;
  v[4] = zero;
  v[5] = zero;
  v[6] = zero;
  v[7] = zero;
#else
  std::memset(block, 0, 64 * sizeof *block);
#endif
}

// Of each parsed block, the raster positions that may be nonzero (see ParseDequantizedBlock).
using WrittenPositions = uint64_t[12];

// Parses the coded blocks into ctx.rasterBlocks, dequantised as they are parsed; false on an
// error (the code is set).
bool ParseBlocks(DecoderContext& ctx, BitReader& br, int32_t blocks, WrittenPositions& written) {
  const bool intra = (ctx.mb.type & kMbIntra) != 0;
  const bool vlcOne = intra && ctx.pic.intraVlcFormat == 1;
  const int32_t qscale = kQuantiserScale[ctx.pic.qScaleType & 1][ctx.mb.quantiserScaleCode & 31];
  const DequantParams p{intra, ctx.pic.intraDcPrecision, ctx.pic.alternateScan != 0, qscale,
                        ctx.seq.weights[intra ? 0 : 1]};
  for (int b = 0; b < blocks; ++b) {
    if (!ctx.mb.patternCode[b]) continue;
    int16_t* out = ctx.rasterBlocks[b];
    ClearBlock(out);
    const bool chroma = b >= 4;
    // Blocks 4, 6, 8, 10 are Cb and 5, 7, 9, 11 Cr.
    const int component = chroma ? 1 + (b & 1) : 0;
    const BlockCoding coding{intra, chroma, vlcOne};
    const int32_t err = ParseDequantizedBlock(br, coding, p, ctx.mb.dcPredictor[component], out, written[b]);
    if (err != 0) {
      SetDecodeError(ctx, err);
      return false;
    }
  }
  return true;
}

// Transforms the six dequantised blocks of a 4:2:0 macroblock in ctx.rasterBlocks, the coded
// ones two at a time; every chroma block leaves with an offset of 128, and a block not coded is
// 0 (luma) or 128 (chroma).
void TransformBlocks(DecoderContext& ctx, const WrittenPositions& written) {
  const bool intra = (ctx.mb.type & kMbIntra) != 0;
  int waiting = -1;  // a coded block without its pair yet
  for (int b = 0; b < 6; ++b) {
    if (!ctx.mb.patternCode[b]) {
      std::fill(ctx.rasterBlocks[b], ctx.rasterBlocks[b] + 64, static_cast<int16_t>(b >= 4 ? 128 : 0));
    } else if (waiting < 0) {
      waiting = b;
    } else {
      InverseDctPair(ctx.rasterBlocks[waiting], written[waiting], ctx.rasterBlocks[b], written[b]);
      waiting = -1;
    }
  }
  if (waiting >= 0) InverseDct(ctx.rasterBlocks[waiting], written[waiting]);
  if (intra) return;
  for (int b = 4; b < 6; ++b) {
    if (!ctx.mb.patternCode[b]) continue;
    int16_t* out = ctx.rasterBlocks[b];
    for (int i = 0; i < 64; ++i) out[i] = static_cast<int16_t>(out[i] + 128);
  }
}

// macroblock_modes and the per-macroblock quantiser; false on an undecodable macroblock_type.
bool ReadModes(DecoderContext& ctx, BitReader& br) {
  MacroblockState& mb = ctx.mb;
  const VlcLeaf type = MacroblockTypeTable(ctx.pic.pictureCodingType)[br.Peek(6)];
  if (type.length == 0) {
    SetDecodeError(ctx, kErrMacroblockType);
    return false;
  }
  br.Skip(type.length);
  mb.type = type.value;
  const bool framePicture = ctx.pic.pictureStructure == kFramePicture;
  const bool motion = (mb.type & (kMbMotionForward | kMbMotionBackward)) != 0;
  int32_t motionType = framePicture ? kFrameMotion : kFieldMotion;
  if (motion && (!framePicture || ctx.pic.framePredFrameDct == 0)) motionType = static_cast<int32_t>(br.Get(2));
  SetMotionShape(mb, framePicture, motionType);
  const bool intra = (mb.type & kMbIntra) != 0;
  const bool pattern = (mb.type & kMbPattern) != 0;
  mb.dctType = 0;
  if (framePicture && ctx.pic.framePredFrameDct == 0 && (intra || pattern)) {
    mb.dctType = static_cast<int32_t>(br.Get(1));
  }
  if ((mb.type & kMbQuant) != 0) mb.quantiserScaleCode = static_cast<int32_t>(br.Get(5));
  return true;
}

// Forward (or concealment) and backward vectors; false on an undecodable motion_code.
bool ReadVectors(DecoderContext& ctx, BitReader& br) {
  MacroblockState& mb = ctx.mb;
  const bool intra = (mb.type & kMbIntra) != 0;
  const bool concealment = intra && ctx.pic.concealmentMotionVectors != 0;
  if ((mb.type & kMbMotionForward) != 0 || concealment) {
    const int32_t err = ReadMotionVectors(br, ctx.pic, mb, 0);
    if (err != 0) {
      SetDecodeError(ctx, err);
      return false;
    }
  }
  if ((mb.type & kMbMotionBackward) != 0) {
    const int32_t err = ReadMotionVectors(br, ctx.pic, mb, 1);
    if (err != 0) {
      SetDecodeError(ctx, err);
      return false;
    }
  }
  if (concealment) br.Skip(1);  // marker_bit; the concealment vectors are not used
  return true;
}

void Reconstruct(DecoderContext& ctx, const WrittenPositions& written) {
  const bool intra = (ctx.mb.type & kMbIntra) != 0;
  const bool coded = intra || (ctx.mb.type & kMbPattern) != 0;
  if (coded) TransformBlocks(ctx, written);
  if (ctx.pic.pictureCodingType == kPictureI) {
    StoreIntraMacroblock(ctx);
    return;
  }
  if (intra) {
    ClearMacroblock(ctx);
  } else {
    PredictMacroblock(ctx, (ctx.mb.type & kMbMotionForward) != 0);
  }
  if (coded) AddMacroblockBlocks(ctx);
}

// One macroblock. Returns false when the slice has to end.
bool DecodeMacroblock(DecoderContext& ctx, BitReader& br) {
  int32_t increment = AddressIncrement(br);
  if (increment == 0) {
    SetDecodeError(ctx, kErrAddressIncrement);
    return false;
  }
  const int32_t pictureType = ctx.pic.pictureCodingType;
  // Slices are taken to follow one another without gaps: an I-picture skips nothing.
  if (pictureType == kPictureI) increment = 1;
  const int32_t mbCount = ctx.MbWidth() * ctx.MbHeight();
  ctx.macroblockAddress = std::min(ctx.macroblockAddress + increment, mbCount);
  MacroblockState& mb = ctx.mb;
  if (increment > 1) {
    // Skipped macroblocks show the reference, which the target already holds.
    ResetDcPredictors(ctx);
    if (pictureType == kPictureP) ResetMotionPredictors(mb);
  }
  if (!ReadModes(ctx, br)) return false;
  const bool intra = (mb.type & kMbIntra) != 0;
  if (!intra) ResetDcPredictors(ctx);
  if (intra && ctx.pic.concealmentMotionVectors == 0) ResetMotionPredictors(mb);
  if (pictureType == kPictureP && !intra && (mb.type & kMbMotionForward) == 0) ResetMotionPredictors(mb);
  if (!ReadVectors(ctx, br)) return false;
  const int32_t blocks = BlockCount(ctx.seq.chromaFormat);
  if (!ReadPattern(ctx, br, blocks)) {
    SetDecodeError(ctx, kErrCodedBlockPattern);
    return false;
  }
  WrittenPositions written;
  if (!ParseBlocks(ctx, br, blocks, written)) return false;
  // B-pictures are parsed only; of the chroma formats only 4:2:0 is stored.
  if (pictureType == kPictureB || ctx.seq.chromaFormat != 1) return true;
  Reconstruct(ctx, written);
  return true;
}

}  // namespace

void DecodeSlice(DecoderContext& ctx, BitReader& br, int sliceCode) {
  (void)sliceCode;  // positions come from the running macroblock address
  ++ctx.sliceCount;
  if (ctx.seq.verticalSize > 2800) br.Skip(3);  // slice_vertical_position_extension
  if (ctx.seq.scalableModeZero) br.Skip(7);     // priority_breakpoint
  ctx.mb.quantiserScaleCode = static_cast<int32_t>(br.Get(5));
  if (br.GetFlag()) {                                  // intra_slice_flag
    br.Skip(1 + 7);                                    // intra_slice, reserved_bits
    while (br.GetFlag() && !br.Overrun()) br.Skip(8);  // extra_information_slice
  }
  ResetDcPredictors(ctx);
  ResetMotionPredictors(ctx.mb);
  if (ctx.seq.horizontalSize == 0) return;  // no sequence header yet: nothing to place it in
  if (!PictureFitsStore(ctx.seq)) {
    SetDecodeError(ctx, kErrPictureTooLarge);
    return;
  }
  const int32_t type = ctx.pic.pictureCodingType;
  if (type != kPictureI && type != kPictureP && type != kPictureB) return;  // D-pictures and reserved types
  const int32_t mbCount = ctx.MbWidth() * ctx.MbHeight();
  while (ctx.errorCode == 0 && br.Peek(23) != 0 && !br.Overrun()) {
    if (!DecodeMacroblock(ctx, br)) break;
    if (ctx.macroblockAddress == mbCount && !br.Overrun()) ctx.pictureFilled = true;
  }
}

}  // namespace nemra
