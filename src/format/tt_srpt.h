// TT_SRPT, the title search pointer table of the video manager. Offsets from the table's
// start; fields are big-endian.
#pragma once

#include <cstddef>

namespace nemra {

// TT_SRPT, the title search pointer table. The title list reads it at a fixed place, the
// sector right after VMGI_MAT, where authoring tools put it.
constexpr size_t kTtSrpt = 0x800;
constexpr size_t kTtSrptNrOfSrpts = 0x00;  // 2 bytes: number of titles
constexpr size_t kTtSrptLastByte = 0x04;   // 4 bytes: end address of the table
constexpr size_t kTtSrptHeaderSize = 8;
constexpr size_t kTitleInfoSize = 12;       // one entry per title
constexpr size_t kTitlePlaybackType = 0;    // 1 byte
constexpr size_t kTitleNrOfAngles = 1;      // 1 byte
constexpr size_t kTitleNrOfPtts = 2;        // 2 bytes: chapters (parts of title)
constexpr size_t kTitleParentalMask = 4;    // 2 bytes
constexpr size_t kTitleSetNr = 6;           // 1 byte: VTS number
constexpr size_t kTitleVtsTtn = 7;          // 1 byte: title number within the title set
constexpr size_t kTitleSetStartSector = 8;  // 4 bytes: the title set's first sector

}  // namespace nemra
