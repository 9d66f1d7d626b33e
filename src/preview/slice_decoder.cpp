#include "preview/slice_decoder.h"

#include <cstring>

#include "preview/block_parser.h"
#include "preview/block_transform.h"
#include "preview/picture_tables.h"
#include "preview/vlc_tables.h"

namespace nemra {
namespace {

constexpr int kFramePicture = 3;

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

bool DecodeIntraMacroblock(DecoderContext& ctx, BitReader& br) {
  const int32_t blocks = BlockCount(ctx.seq.chromaFormat);
  const bool vlcOne = ctx.pic.intraVlcFormat == 1;
  for (int b = 0; b < blocks; ++b) {
    int32_t* scan = ctx.scanCoefficients[b];
    std::memset(scan, 0, sizeof ctx.scanCoefficients[b]);
    const bool chroma = b >= 4;
    // Blocks 4, 6, 8, 10 are Cb and 5, 7, 9, 11 Cr.
    const int component = chroma ? 1 + (b & 1) : 0;
    const BlockCoding coding{true, chroma, vlcOne};
    const int32_t err = ParseBlock(br, coding, ctx.mb.dcPredictor[component], scan);
    ctx.mb.patternCode[b] = true;
    if (err != 0) {
      SetDecodeError(ctx, err);
      return false;
    }
  }
  if (ctx.pic.pictureCodingType != kPictureI && ctx.pic.pictureCodingType != kPictureP) return true;
  const int32_t qscale = kQuantiserScale[ctx.pic.qScaleType & 1][ctx.mb.quantiserScaleCode & 31];
  for (int b = 0; b < blocks; ++b) {
    const int matrix = (ctx.seq.chromaFormat != 1 && b >= 4) ? 2 : 0;
    const DequantParams p{true, ctx.pic.intraDcPrecision, ctx.pic.alternateScan != 0, qscale, ctx.seq.weights[matrix]};
    DequantizeBlock(ctx.scanCoefficients[b], p, ctx.rasterBlocks[b]);
    InverseDct(ctx.rasterBlocks[b]);
  }
  if (ctx.seq.chromaFormat == 1) StoreIntraMacroblock(ctx);  // other formats are parsed only
  return true;
}

// The forward vector an intra macroblock carries for concealment is read and not used: one
// vector (with its field select in a field picture), then a marker bit.
bool SkipConcealmentVectors(DecoderContext& ctx, BitReader& br) {
  if (ctx.pic.pictureStructure != kFramePicture) br.Skip(1);  // motion_vertical_field_select
  for (int t = 0; t < 2; ++t) {
    const VlcLeaf code = kMotionCodeLookup[br.Peek(11)];
    if (code.length == 0) {
      SetDecodeError(ctx, kErrMotionCode);
      return false;
    }
    br.Skip(code.length);
    const int32_t fCode = ctx.pic.fCode[0][t];
    if (fCode > 1 && code.value != 0) br.Skip(fCode - 1);  // motion_residual
  }
  br.Skip(1);  // marker_bit
  return true;
}

// One macroblock of an I-picture. Returns false when the slice has to end.
bool DecodeMacroblock(DecoderContext& ctx, BitReader& br) {
  const int32_t increment = AddressIncrement(br);
  if (increment == 0) {
    SetDecodeError(ctx, kErrAddressIncrement);
    return false;
  }
  // Slices are taken to follow one another without gaps: an I-picture skips nothing.
  const int32_t mbCount = ctx.MbWidth() * ctx.MbHeight();
  ctx.macroblockAddress = ctx.macroblockAddress + 1 > mbCount ? mbCount : ctx.macroblockAddress + 1;

  const VlcLeaf type = kMbTypeILookup[br.Peek(6)];
  br.Skip(type.length);  // both I codes are decodable from their first bit
  ctx.mb.type = type.value;
  if (ctx.pic.pictureStructure == kFramePicture && ctx.pic.framePredFrameDct == 0) {
    ctx.mb.dctType = static_cast<int32_t>(br.Get(1));
  } else {
    ctx.mb.dctType = 0;
  }
  if ((ctx.mb.type & kMbQuant) != 0) ctx.mb.quantiserScaleCode = static_cast<int32_t>(br.Get(5));
  if (ctx.pic.concealmentMotionVectors != 0 && !SkipConcealmentVectors(ctx, br)) return false;
  return DecodeIntraMacroblock(ctx, br);
}

}  // namespace

void StoreIntraMacroblock(DecoderContext& ctx) {
  const int32_t mbWidth = ctx.MbWidth();
  const int32_t address = ctx.macroblockAddress - 1;
  const int32_t mbRow = address / mbWidth;
  const int32_t mbCol = address % mbWidth;
  const int32_t stride = ctx.Stride();
  const int32_t topRow = 16 * (ctx.MbHeight() - mbRow) - 1;
  int16_t* frame = ctx.Frame(ctx.targetIndex);
  const bool fieldDct = ctx.mb.dctType == 1;
  const bool progressive = ctx.pic.progressiveFrame != 0;
  for (int y = 0; y < 16; ++y) {
    int16_t* line = frame + static_cast<ptrdiff_t>(topRow - y) * stride + 16 * 3 * mbCol;
    const int lumaBlockRow = fieldDct ? (y & 1) * 2 : (y / 8) * 2;
    const int lumaRow = fieldDct ? y / 2 : y % 8;
    const int chromaRow = progressive ? y / 2 : 2 * (y / 4) + (y % 2);
    const int32_t* cb = ctx.rasterBlocks[4] + 8 * chromaRow;
    const int32_t* cr = ctx.rasterBlocks[5] + 8 * chromaRow;
    for (int x = 0; x < 16; ++x) {
      const int32_t luma = ctx.rasterBlocks[lumaBlockRow + x / 8][8 * lumaRow + x % 8];
      line[3 * x] = static_cast<int16_t>(luma);
      line[3 * x + 1] = static_cast<int16_t>(cb[x / 2] - 128);
      line[3 * x + 2] = static_cast<int16_t>(cr[x / 2] - 128);
    }
  }
}

void DecodeSlice(DecoderContext& ctx, BitReader& br, int sliceCode) {
  (void)sliceCode;  // positions come from the running macroblock address
  ++ctx.sliceCount;
  if (ctx.seq.verticalSize > 2800) br.Skip(3);  // slice_vertical_position_extension
  if (ctx.seq.scalableModeZero) br.Skip(7);     // priority_breakpoint
  ctx.mb.quantiserScaleCode = static_cast<int32_t>(br.Get(5));
  if (br.GetFlag()) {  // intra_slice_flag
    br.Skip(1 + 7);    // intra_slice, reserved_bits
    while (br.GetFlag() && !br.Overrun()) br.Skip(8);  // extra_information_slice
  }
  ResetDcPredictors(ctx);
  if (ctx.seq.horizontalSize == 0) return;  // no sequence header yet: nothing to place it in
  if (!PictureFitsStore(ctx.seq)) {
    SetDecodeError(ctx, kErrPictureTooLarge);
    return;
  }
  // Only I-pictures are reconstructed so far; the slices of other pictures are passed over.
  if (ctx.pic.pictureCodingType != kPictureI) return;
  while (ctx.errorCode == 0 && br.Peek(23) != 0 && !br.Overrun()) {
    if (!DecodeMacroblock(ctx, br)) break;
  }
}

}  // namespace nemra
