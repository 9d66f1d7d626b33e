// The video payload gathered in two steps, for the tests: the packs filtered, then their payload
// extracted. The decoder's one-pass GatherVideoPayload must append the same.
#pragma once

#include <cstddef>
#include <cstdint>

#include "preview/decoder_context.h"
#include "preview/video_pack_filter.h"

namespace nemra {

// Compacts, in order and in place, the packs of packs[0 .. bytes) that open with a 14-byte pack
// header directly followed by a PES packet of stream 0xE0. With rebuildSystemHeaderPacks, a pack
// whose system header is followed by such a PES packet is kept too, rebuilt without the system
// header. A partial pack at the end is dropped. Returns the bytes kept.
size_t FilterVideoPacks(uint8_t* packs, size_t bytes, bool rebuildSystemHeaderPacks);

// Appends the PES payload of each kept pack at the write position of the elementary-stream
// buffer; a pack whose lengths do not fit it, or the room left, adds nothing.
void ExtractVideoPayload(DecoderContext& ctx, const uint8_t* packs, size_t bytes);

}  // namespace nemra
