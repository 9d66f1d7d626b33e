#include "preview/motion_prediction.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace nemra {
namespace {

struct Placement {
  int32_t px, py;      // top-left pixel of the macroblock, lines counted from the top
  int32_t maxX, maxY;  // last pixel column and line of the padded picture
  int32_t topRow;      // store row of picture line 0
  int32_t stride;
};

Placement PlacementOf(const DecoderContext& ctx) {
  const int32_t mbWidth = ctx.MbWidth();
  const int32_t address = ctx.macroblockAddress - 1;
  return Placement{16 * (address % mbWidth), 16 * (address / mbWidth), 16 * mbWidth - 1,
                   16 * ctx.MbHeight() - 1,  16 * ctx.MbHeight() - 1,  ctx.Stride()};
}

const int16_t* ReferenceLine(const int16_t* ref, const Placement& at, int32_t line) {
  return ref + static_cast<ptrdiff_t>(at.topRow - std::clamp(line, 0, at.maxY)) * at.stride;
}

int16_t* TargetLine(int16_t* target, const Placement& at, int32_t y) {
  return target + static_cast<ptrdiff_t>(at.topRow - (at.py + y)) * at.stride + 3 * at.px;
}

// Line y of the macroblock from reference lines l0 and l1 (equal unless vertically half-way),
// horizontally from integer offset ix with half flag hx. Averages truncate toward zero.
void PredictLine(int16_t* out, const int16_t* l0, const int16_t* l1, const Placement& at, int32_t ix, int32_t hx) {
  for (int32_t x = 0; x < 16; ++x) {
    const int32_t c0 = 3 * std::clamp(at.px + x + ix, 0, at.maxX);
    const int32_t c1 = 3 * std::clamp(at.px + x + ix + hx, 0, at.maxX);
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t sum = l0[c0 + k] + l0[c1 + k] + l1[c0 + k] + l1[c1 + k];
      out[3 * x + k] = static_cast<int16_t>(sum / 4);
    }
  }
}

void PredictFrameMotion(int16_t* target, const int16_t* ref, const Placement& at, int32_t h, int32_t v) {
  const int32_t ix = h >> 1, hx = h & 1;
  const int32_t iy = v >> 1, hy = v & 1;
  for (int32_t y = 0; y < 16; ++y) {
    const int32_t line = at.py + y + iy;
    PredictLine(TargetLine(target, at, y), ReferenceLine(ref, at, line), ReferenceLine(ref, at, line + hy), at, ix, hx);
  }
}

// Each line L from the line S = L + v moved by at most one line into the selected field.
void PredictFieldMotion(int16_t* target, const int16_t* ref, const Placement& at, const MacroblockState& mb) {
  for (int32_t y = 0; y < 16; ++y) {
    const bool odd = (y & 1) != 0;
    const int r = odd && mb.motionVectorCount == 2 ? 1 : 0;
    const int32_t h = mb.vector[r][0][0];
    const int32_t v = mb.vector[r][0][1];
    const int32_t select = mb.fieldSelect[r][0];
    const bool sameParity = (v & 1) == select;
    int32_t s = y + v;
    if (!odd && !sameParity) s += 1;
    if (odd && sameParity) s -= 1;
    const int16_t* line = ReferenceLine(ref, at, at.py + s);
    PredictLine(TargetLine(target, at, y), line, line, at, h >> 1, h & 1);
  }
}

}  // namespace

void PredictMacroblock(DecoderContext& ctx, bool withMotion) {
  const Placement at = PlacementOf(ctx);
  int16_t* target = ctx.Frame(ctx.targetIndex);
  const int16_t* ref = ctx.Frame(ctx.forwardIndex);
  if (!withMotion) {
    for (int32_t y = 0; y < 16; ++y) {
      const ptrdiff_t offset = TargetLine(target, at, y) - target;
      std::memcpy(target + offset, ref + offset, 16 * 3 * sizeof(int16_t));
    }
  } else if (ctx.mb.fieldFormat) {
    PredictFieldMotion(target, ref, at, ctx.mb);
  } else {
    PredictFrameMotion(target, ref, at, ctx.mb.vector[0][0][0], ctx.mb.vector[0][0][1]);
  }
}

void ClearMacroblock(DecoderContext& ctx) {
  const Placement at = PlacementOf(ctx);
  int16_t* target = ctx.Frame(ctx.targetIndex);
  for (int32_t y = 0; y < 16; ++y) std::memset(TargetLine(target, at, y), 0, 16 * 3 * sizeof(int16_t));
}

}  // namespace nemra
