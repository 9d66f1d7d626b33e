// Program-stream packs and the DVD navigation (NAV) pack: a pack header and a system header,
// then the PCI packet (format/pci.h) and the DSI packet (format/dsi.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/dsi.h"
#include "format/pci.h"

namespace nemra {

constexpr size_t kSectorSize = 2048;  // bytes; every file position is a sector number

// Offsets within a 2048-byte pack.
constexpr size_t kPackStartCode = 0;       // 00 00 01 BA
constexpr size_t kPackScr = 4;             // 5 bytes, SCR base in the MPEG-2 bit layout
constexpr size_t kPackHeaderLen = 14;      // MPEG-2 pack header without stuffing
constexpr size_t kSystemHeaderStart = 14;  // 00 00 01 BB on a NAV pack
// Marks in the last bytes of a NAV pack, behind the DSI data.
constexpr size_t kNavMarker = 2032;        // 2 bytes: 5A A5 cell start, 5B B5 chapter start
constexpr size_t kNavWriterMarker = 2034;  // 2 bytes: 6C C6 = written by this program

constexpr uint32_t kMarkerCellStart = 0x5AA5;
constexpr uint32_t kMarkerChapterStart = 0x5BB5;
constexpr uint32_t kMarkerWrittenHere = 0x6CC6;

// True when the sector begins with the pack start code.
bool IsPack(const uint8_t* sector);
// True for a pack whose 14-byte header is followed directly by a system header.
bool IsNavPack(const uint8_t* sector);
// Low 32 bits of the 33-bit SCR base, in 90 kHz ticks.
uint32_t PackScr(const uint8_t* sector);
// The 9-bit SCR extension (27 MHz ticks within the 90 kHz tick).
uint32_t PackScrExtension(const uint8_t* sector);
// Writes the SCR in the MPEG-2 layout with every marker bit set; bit 32 of the base is 0.
void PutPackScr(uint8_t* sector, uint32_t base, uint32_t extension);

}  // namespace nemra
