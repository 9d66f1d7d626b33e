// Gathering the first video stream's payload from 2048-byte program-stream packs into the
// elementary-stream buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "preview/decoder_context.h"

namespace nemra {

constexpr size_t kPackSize = 2048;

// Compacts, in order and in place, the packs of packs[0 .. bytes) that open with a 14-byte pack
// header directly followed by a PES packet of stream 0xE0. With rebuildSystemHeaderPacks, a pack
// whose system header is followed by such a PES packet is kept too, rebuilt without the system
// header. A partial pack at the end is dropped. Returns the bytes kept.
size_t FilterVideoPacks(uint8_t* packs, size_t bytes, bool rebuildSystemHeaderPacks);

// Appends the PES payload of each kept pack at the write position of the elementary-stream
// buffer; a pack whose lengths do not fit it, or the room left, adds nothing.
void ExtractVideoPayload(DecoderContext& ctx, const uint8_t* packs, size_t bytes);

// FilterVideoPacks and then ExtractVideoPayload in one pass, leaving packs as they are: the
// payload appended is the same, without moving the kept packs to the front first.
void GatherVideoPayload(DecoderContext& ctx, const uint8_t* packs, size_t bytes, bool rebuildSystemHeaderPacks);

}  // namespace nemra
