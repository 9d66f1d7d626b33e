// The first-play chain of a video manager: the chain a player runs when the disc starts, at
// 0x400 right after VMGI_MAT, with no programs or cells and one pre command.
#pragma once

#include <cstdint>

#include "format/vm_command.h"

namespace nemra {

// Prohibited user operations of the written chain: everything but what starting needs.
constexpr uint32_t kFirstPlayUops = 0x01FFFFEF;
constexpr uint32_t kFirstPlayMatLastByte = 0x4FB;  // VMGI_MAT's end address with the chain

// Writes the chain with the one pre command `command` at 0x400 of a VMGI image (bytes
// 0x400-0x4FB, zero-filled by the caller), points 0x84 at it and sets VMGI_MAT's end address.
void PutFirstPlayPgc(uint8_t* vmgi, const VmCommand& command);

}  // namespace nemra
