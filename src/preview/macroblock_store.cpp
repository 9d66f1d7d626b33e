#include "preview/macroblock_store.h"

#include <algorithm>
#include <cstddef>

namespace nemra {
namespace {

// Where the blocks of a macroblock land: the luma block and row of each picture line (frame or
// field DCT) and the chroma row (top-field lines take top-field chroma in an interlaced frame).
struct LineSource {
  int lumaBlockRow;  // 0 or 2: blocks 0/1 or 2/3
  int lumaRow;
  int chromaRow;
};

inline LineSource SourceOfLine(const DecoderContext& ctx, int y) {
  const bool fieldDct = ctx.mb.dctType == 1;
  const bool progressive = ctx.pic.progressiveFrame != 0;
  return LineSource{fieldDct ? (y & 1) * 2 : (y / 8) * 2, fieldDct ? y / 2 : y % 8,
                    progressive ? y / 2 : 2 * (y / 4) + (y % 2)};
}

// The first sample of line y of the current macroblock in the target frame.
int16_t* TargetLine(DecoderContext& ctx, int y) {
  const int32_t mbWidth = ctx.MbWidth();
  const int32_t address = ctx.macroblockAddress - 1;
  const int32_t mbRow = address / mbWidth;
  const int32_t mbCol = address % mbWidth;
  const int32_t topRow = 16 * (ctx.MbHeight() - mbRow) - 1;
  return ctx.Frame(ctx.targetIndex) + static_cast<ptrdiff_t>(topRow - y) * ctx.Stride() + 16 * 3 * mbCol;
}

int16_t ClipSample(int32_t v, int32_t low, int32_t high) { return static_cast<int16_t>(std::clamp(v, low, high)); }

}  // namespace

void StoreIntraMacroblock(DecoderContext& ctx) {
  // Line by line, each pair of pixels taking two luma values and one Cb', Cr' pair; the address
  // arithmetic is done once per macroblock.
  int16_t* const top = TargetLine(ctx, 0);
  const ptrdiff_t stride = ctx.Stride();
  for (int y = 0; y < 16; ++y) {
    int16_t* line = top - y * stride;
    const LineSource src = SourceOfLine(ctx, y);
    const int16_t* cb = ctx.rasterBlocks[4] + 8 * src.chromaRow;
    const int16_t* cr = ctx.rasterBlocks[5] + 8 * src.chromaRow;
    for (int half = 0; half < 2; ++half) {
      const int16_t* luma = ctx.rasterBlocks[src.lumaBlockRow + half] + 8 * src.lumaRow;
      int16_t* px = line + 24 * half;
      for (int pair = 0; pair < 4; ++pair, px += 6) {
        const auto b = static_cast<int16_t>(cb[4 * half + pair] - 128);
        const auto r = static_cast<int16_t>(cr[4 * half + pair] - 128);
        px[0] = luma[2 * pair];
        px[1] = b;
        px[2] = r;
        px[3] = luma[2 * pair + 1];
        px[4] = b;
        px[5] = r;
      }
    }
  }
}

void AddMacroblockBlocks(DecoderContext& ctx) {
  for (int y = 0; y < 16; ++y) {
    int16_t* line = TargetLine(ctx, y);
    const LineSource src = SourceOfLine(ctx, y);
    const int16_t* cb = ctx.rasterBlocks[4] + 8 * src.chromaRow;
    const int16_t* cr = ctx.rasterBlocks[5] + 8 * src.chromaRow;
    for (int x = 0; x < 16; ++x) {
      const int32_t luma = ctx.rasterBlocks[src.lumaBlockRow + x / 8][8 * src.lumaRow + x % 8];
      line[3 * x] = ClipSample(line[3 * x] + luma, 0, 255);
      line[3 * x + 1] = ClipSample(line[3 * x + 1] + cb[x / 2] - 128, -128, 127);
      line[3 * x + 2] = ClipSample(line[3 * x + 2] + cr[x / 2] - 128, -128, 127);
    }
  }
}

}  // namespace nemra
