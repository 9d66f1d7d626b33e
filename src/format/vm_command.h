// DVD-Video navigation commands (8 bytes each) as the program writes or rewrites them: the
// first byte names the group (0x20 links, 0x30 jumps and calls, 0x40-0x5F set system
// registers, 0x60-0x7F set general registers), the low nibble of the second the jump kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace nemra {

using VmCommand = std::array<uint8_t, 8>;

constexpr uint8_t kVmJumpGroup = 0x30;        // first byte of a jump or call
constexpr uint8_t kVmJumpGroupLast = 0x3F;    // the jump group spans 0x30-0x3F
constexpr size_t kVmJumpKind = 1;             // low nibble of byte 1
constexpr uint8_t kVmJumpTt = 0x02;           // JumpTT title (byte 5)
constexpr uint8_t kVmJumpVtsTt = 0x03;        // JumpVTS_TT title (byte 5)
constexpr uint8_t kVmJumpVtsPtt = 0x05;       // JumpVTS_PTT title (byte 5), part (bytes 2-3)
constexpr uint8_t kVmJumpSs = 0x06;           // JumpSS: byte 5 names the domain and menu
constexpr uint8_t kVmCallSs = 0x08;           // CallSS: like JumpSS, byte 4 the resume cell
constexpr size_t kVmJumpTitle = 5;            // the title of JumpTT, JumpVTS_TT, JumpVTS_PTT
constexpr size_t kVmJumpSsTitle = 3;          // JumpSS to a title set menu: the title in the set
constexpr size_t kVmJumpSsTitleSet = 4;       // ... and the title set
constexpr size_t kVmJumpSsTarget = 5;         // JumpSS/CallSS: domain bits 7-6, menu bits 3-0
constexpr uint8_t kVmJumpSsVtsmFirst = 0x80;  // 0x80-0xBF: a title set's menu
constexpr uint8_t kVmJumpSsVtsmLast = 0xBF;

// GPRM0 = SPRM4, the number of the title just played.
constexpr VmCommand kVmGprm0FromTitle = {0x61, 0x00, 0x00, 0x00, 0x00, 0x84, 0x00, 0x00};
// GPRM1 = n.
constexpr VmCommand VmSetGprm1(uint8_t n) { return {0x71, 0x00, 0x00, 0x01, 0x00, n, 0x00, 0x00}; }
// if GPRM0 = GPRM1 then JumpTT title n.
constexpr VmCommand VmJumpTtIfGprm0IsGprm1(uint8_t n) { return {0x30, 0x22, 0x00, 0x00, 0x00, n, 0x00, 0x01}; }
// JumpTT title n.
constexpr VmCommand VmJumpTt(uint8_t n) { return {0x30, 0x02, 0x00, 0x00, 0x00, n, 0x00, 0x00}; }
// JumpVTS_PTT title 1, part 1: restarts the title.
constexpr VmCommand kVmRestartTitle = {0x30, 0x05, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
// JumpSS to the video manager's title menu.
constexpr VmCommand kVmJumpSsTitleMenu = {0x30, 0x06, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00};
// JumpSS to the root menu of title set 1, title 1.
constexpr VmCommand kVmJumpSsRootMenu = {0x30, 0x06, 0x00, 0x01, 0x01, 0x83, 0x00, 0x00};
// CallSS to video manager menu chain c, resume at cell 1.
constexpr VmCommand VmCallSsVmgmPgc(uint8_t c) { return {0x30, 0x08, 0x00, c, 0x01, 0xC0, 0x00, 0x00}; }
// CallSS to the title set's root menu, resume at cell 1.
constexpr VmCommand kVmCallSsRootMenu = {0x30, 0x08, 0x00, 0x00, 0x01, 0x83, 0x00, 0x00};

constexpr bool IsVmJump(uint8_t firstByte) { return firstByte >= kVmJumpGroup && firstByte <= kVmJumpGroupLast; }

}  // namespace nemra
