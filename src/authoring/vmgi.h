// Video manager information (VIDEO_TS.IFO): the fields the program reads or writes. Offsets
// are bytes from the start of the file; every multi-byte field is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

// VMGI_MAT
constexpr size_t kVmgiIdentifier = 0x000;  // 12 bytes "DVDVIDEO-VMG"
constexpr size_t kVmgiIdentifierSize = 12;
constexpr char kVmgiIdentifierText[] = "DVDVIDEO-VMG";
constexpr size_t kVmgiTtSrptSector = 0x0C4;  // 4 bytes: sector of TT_SRPT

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
