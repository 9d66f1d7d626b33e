// Gathering the first video stream's payload from 2048-byte program-stream packs into the
// elementary-stream buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "preview/decoder_context.h"

namespace nemra {

constexpr size_t kPackSize = 2048;

// A pack that opens with a 14-byte pack header directly followed by a PES packet of stream 0xE0.
bool IsVideoPack(const uint8_t* p);

// A pack with a system header before its video PES packet, rebuilt into out (kPackSize bytes,
// may be p itself) without it; false, out untouched, for any other pack or lengths that do not fit.
bool RebuildSystemHeaderPack(const uint8_t* p, uint8_t* out);

// Appends the PES payload of one video pack at the write position of the elementary-stream
// buffer, when its lengths fit the pack and the room left.
void AppendPackPayload(DecoderContext& ctx, const uint8_t* p);

// Appends, in order, the PES payload of each pack of packs[0 .. bytes) that opens with a 14-byte
// pack header directly followed by a PES packet of stream 0xE0 at the write position of the
// elementary-stream buffer; packs stay as they are. With rebuildSystemHeaderPacks, a pack whose
// system header is followed by such a PES packet gives its payload too. A partial pack at the
// end, and a pack whose lengths do not fit it or the room left, add nothing.
void GatherVideoPayload(DecoderContext& ctx, const uint8_t* packs, size_t bytes, bool rebuildSystemHeaderPacks);

}  // namespace nemra
