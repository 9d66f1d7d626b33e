// Video manager information (VIDEO_TS.IFO): the fields the program reads or writes. Offsets
// are bytes from the start of the file; every multi-byte field is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "authoring/pgc.h"

namespace nemra {

// VMGI_MAT
constexpr size_t kVmgiIdentifier = 0x000;  // 12 bytes "DVDVIDEO-VMG"
constexpr size_t kVmgiIdentifierSize = 12;
constexpr char kVmgiIdentifierText[] = "DVDVIDEO-VMG";
constexpr size_t kVmgiVmgLastSector = 0x00C;   // 4 bytes: last sector of the VMG (IFO, VOB, BUP)
constexpr size_t kVmgiVmgiLastSector = 0x01C;  // 4 bytes: last sector of the VMGI (the IFO)
constexpr size_t kVmgiVersion = 0x020;         // 2 bytes: format version, 0x0010 = 1.0
constexpr size_t kVmgiCategory = 0x022;        // 4 bytes: VMG category
constexpr size_t kVmgiRegionMask = 0x023;      // 1 byte within it: bit n set = not for region n + 1
constexpr size_t kVmgiNrOfVolumes = 0x026;     // 2 bytes
constexpr size_t kVmgiVolumeNr = 0x028;        // 2 bytes
constexpr size_t kVmgiDiscSide = 0x02A;        // 1 byte
constexpr size_t kVmgiNrOfTitleSets = 0x03E;   // 2 bytes
constexpr size_t kVmgiProviderId = 0x040;      // 32 bytes, text padded with zeros
constexpr size_t kVmgiProviderIdSize = 32;
constexpr size_t kVmgiMatLastByte = 0x080;        // 4 bytes: end byte address of VMGI_MAT
constexpr size_t kVmgiFirstPlayPgcStart = 0x084;  // 4 bytes: byte position of the first-play chain, 0 = none
constexpr size_t kVmgiVmgmVobsSector = 0x0C0;     // 4 bytes: sector of the menu VOBs, 0 = none
constexpr size_t kVmgiTtSrptSector = 0x0C4;       // 4 bytes: sector of TT_SRPT
constexpr size_t kVmgiVmgmPgciUtSector = 0x0C8;   // 4 bytes: sector of VMGM_PGCI_UT, 0 = none
constexpr size_t kVmgiPtlMaitSector = 0x0CC;      // 4 bytes: sector of VMG_PTL_MAIT, 0 = none
constexpr size_t kVmgiVtsAtrtSector = 0x0D0;      // 4 bytes: sector of VMG_VTS_ATRT, 0 = none
constexpr size_t kVmgiVmgmVAtr = 0x100;           // 2 bytes: video attributes of the menus
constexpr size_t kVmgiVmgmAstNs = 0x102;          // 2 bytes: menu audio streams
constexpr size_t kVmgiVmgmAstAtr = 0x104;         // 8 bytes: attributes of menu audio stream 0
constexpr size_t kVmgiVmgmSpstNs = 0x154;         // 2 bytes: menu sub-picture streams
constexpr size_t kVmgiMatSize = 0x400;            // VMGI_MAT without a first-play chain

// The first-play chain, right after VMGI_MAT when there is one.
constexpr size_t kVmgiFirstPlayPgc = 0x400;

// The chains the VMG holds (first-play chain, title sequencer) have neither programs nor cells:
// the general information, then the command table at once. Offsets within the chain.
// Their prohibited operations and command table use the chain fields of pgc.h.
constexpr size_t kVmgPgcCommandTable = 0xEC;   // where the command table starts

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

// VMGM_PGCI_UT, the menu chains by language: a header, language units, then each unit's chain
// table (laid out like VTS_PGCIT). Offsets from the table's start.
constexpr size_t kPgciUtNrOfLus = 0x00;   // 2 bytes: number of language units
constexpr size_t kPgciUtLastByte = 0x04;  // 4 bytes: end address of the table
constexpr size_t kPgciUtHeaderSize = 8;
constexpr size_t kPgciLuSize = 8;       // one search pointer per language unit
constexpr size_t kPgciLuLangCode = 0;   // 2 bytes: ISO 639 code
constexpr size_t kPgciLuExists = 3;     // 1 byte: menus present in the unit
constexpr size_t kPgciLuStartByte = 4;  // 4 bytes: bytes from the table to the unit

// VMG_VTS_ATRT, the title sets' attributes: a header, one offset per title set, the records.
constexpr size_t kVtsAtrtNrOfVtss = 0x00;  // 2 bytes
constexpr size_t kVtsAtrtLastByte = 0x04;  // 4 bytes: end address of the table
constexpr size_t kVtsAtrtHeaderSize = 8;
constexpr size_t kVtsAtrtOffsetSize = 4;   // per title set: bytes from the table to its record
constexpr size_t kVtsAttrLastByte = 0x00;  // 4 bytes: end address of the record
constexpr size_t kVtsAttrCategory = 0x04;  // 4 bytes: VTS category
constexpr size_t kVtsAttrCopy = 0x08;      // bytes 0x100-0x3FF of the title set's VTSI
constexpr size_t kVtsAttrCopySize = 0x300;
constexpr size_t kVtsAttrSize = kVtsAttrCopy + kVtsAttrCopySize;  // 776

}  // namespace nemra
