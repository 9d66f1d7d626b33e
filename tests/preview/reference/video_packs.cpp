/*
 * Goes through a buffer one pack at a time, closing the gaps left by unwanted packs or handing
 * packs to AppendPackPayload.
 */
#include "video_packs.h"

#include <cstring>

namespace nemra {

size_t FilterVideoPacks(uint8_t* packs, size_t bytes, bool rebuildSystemHeaderPacks) {
  size_t kept = 0;
  for (size_t at = 0; at + kPackSize <= bytes; at += kPackSize) {
    uint8_t* p = packs + at;
    // kept never exceeds at, so writing here cannot destroy a pack still unread.
    uint8_t* out = packs + kept;
    if (IsVideoPack(p)) {
      if (out != p) std::memmove(out, p, kPackSize);
      kept += kPackSize;
    } else if (rebuildSystemHeaderPacks && RebuildSystemHeaderPack(p, out)) {
      kept += kPackSize;
    }
  }
  return kept;
}

void ExtractVideoPayload(DecoderContext& ctx, const uint8_t* packs, size_t bytes) {
  for (size_t at = 0; at + kPackSize <= bytes; at += kPackSize) AppendPackPayload(ctx, packs + at);
}

}  // namespace nemra
