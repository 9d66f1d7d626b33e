// Program chain (PGC): the general information and the tables it points to. Offsets within a
// chain are bytes from the chain's start; every multi-byte field is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

// PGC general information
constexpr size_t kPgcNrOfPrograms = 0x02;  // 1 byte
constexpr size_t kPgcNrOfCells = 0x03;     // 1 byte
constexpr size_t kPgcPlaybackTime = 0x04;  // 4 bytes: BCD h, m, s, frames + rate bits
constexpr size_t kDvdTimeSize = 4;         // a BCD time code: h, m, s, frames with the rate in bits 7-6
constexpr size_t kPgcAstCtl = 0x0C;        // 2 bytes per audio stream, 8 streams
constexpr size_t kPgcAstCtlSize = 2;
constexpr size_t kPgcSpstCtl = 0x1C;  // 4 bytes per sub-picture stream, 32 streams
constexpr size_t kPgcSpstCtlSize = 4;
constexpr size_t kPgcNextPgcn = 0x9C;      // 2 bytes, then previous and go-up PGCN
constexpr size_t kPgcPrevPgcn = 0x9E;      // 2 bytes
constexpr size_t kPgcGoUpPgcn = 0xA0;      // 2 bytes
constexpr size_t kPgcPlaybackMode = 0xA2;  // 1 byte: program playback mode
constexpr size_t kPgcStillTime = 0xA3;     // 1 byte: seconds, 0xFF = infinite
constexpr size_t kPgcColourTable = 0xA4;   // 16 entries of 4 bytes
// The stream controls, chain links, playback mode, still time and colour table: the part of a
// chain a title's attribute image carries, 0x0C up to the command table offset.
constexpr size_t kPgcAttributesStart = kPgcAstCtl;
constexpr size_t kPgcAttributesSize = 216;
constexpr size_t kPgcCommandTableOffset = 0xE4;  // 2 bytes: bytes from the chain start
constexpr size_t kPgcProgramMapOffset = 0xE6;    // 2 bytes: bytes from the chain start
constexpr size_t kPgcCellPlaybackOffset = 0xE8;  // 2 bytes: bytes from the chain start
constexpr size_t kPgcCellPositionOffset = 0xEA;  // 2 bytes: bytes from the chain start
constexpr size_t kPgcGeneralInfoSize = 0xEC;     // 236 bytes before the first table
static_assert(kPgcAttributesStart + kPgcAttributesSize == kPgcCommandTableOffset);
constexpr size_t kPgcProhibitedOps = 0x08;  // 4 bytes: prohibited user operations
constexpr size_t kPgcAstCtlCount = 8;
constexpr size_t kPgcSpstCtlCount = 32;
constexpr size_t kPgcLinksSize = 8;  // next, previous, go-up PGCN, mode, still time
constexpr size_t kPgcColourCount = 16;
constexpr size_t kPgcColourSize = 4;        // 0, Y, Cr, Cb
constexpr uint8_t kAstCtlAvailable = 0x80;  // first byte of a stream control: bit 7 = available
constexpr uint8_t kSpstCtlAvailable = 0x80;

// Command table: a header, then pre, post and cell commands of 8 bytes each.
constexpr size_t kPgcCmdNrOfPre = 0;   // 2 bytes
constexpr size_t kPgcCmdNrOfPost = 2;  // 2 bytes
constexpr size_t kPgcCmdNrOfCell = 4;  // 2 bytes
constexpr size_t kPgcCmdLastByte = 6;  // 2 bytes: end address of the command table
constexpr size_t kPgcCmdHeaderSize = 8;
constexpr size_t kVmCommandSize = 8;

// Program map: one byte per program, the number (1-based) of the program's entry cell.
constexpr size_t kProgramMapEntrySize = 1;

// Cell playback information, one 24-byte entry per cell. The category's first byte: bit 3 =
// seamless play, bit 1 = STC discontinuity (the clock restarts).
constexpr uint8_t kCellSeamless = 0x08;
constexpr uint8_t kCellStcDiscontinuity = 0x02;
constexpr size_t kCellPlaybackSize = 24;
constexpr size_t kCellPlaybackCategory = 0;        // 4 bytes: block mode/type, seamless, ...
constexpr size_t kCellPlaybackTime = 4;            // 4 bytes: BCD playback time
constexpr size_t kCellPlaybackFirstSector = 8;     // 4 bytes: first VOBU start sector
constexpr size_t kCellPlaybackFirstIlvuEnd = 12;   // 4 bytes: first ILVU end sector, 0 = not interleaved
constexpr size_t kCellPlaybackLastVobuStart = 16;  // 4 bytes: last VOBU start sector
constexpr size_t kCellPlaybackLastSector = 20;     // 4 bytes: last VOBU end sector

// Cell position information, one 4-byte entry per cell.
constexpr size_t kCellPositionSize = 4;
constexpr size_t kCellPositionVobId = 0;   // 2 bytes
constexpr size_t kCellPositionCellId = 3;  // 1 byte

}  // namespace nemra
