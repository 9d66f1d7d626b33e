// VMGI_MAT, the start of a video manager information file (VIDEO_TS.IFO), and the chains the
// VMG holds: the fields the program reads or writes. Offsets are bytes from the start of the
// file; every multi-byte field is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/pgc.h"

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
constexpr size_t kVmgiMatLastByte = 0x080;          // 4 bytes: end byte address of VMGI_MAT
constexpr size_t kVmgiFirstPlayPgcStart = 0x084;    // 4 bytes: byte position of the first-play chain, 0 = none
constexpr size_t kVmgiVmgmVobsSector = 0x0C0;       // 4 bytes: sector of the menu VOBs, 0 = none
constexpr size_t kVmgiTtSrptSector = 0x0C4;         // 4 bytes: sector of TT_SRPT
constexpr size_t kVmgiVmgmPgciUtSector = 0x0C8;     // 4 bytes: sector of VMGM_PGCI_UT, 0 = none
constexpr size_t kVmgiPtlMaitSector = 0x0CC;        // 4 bytes: sector of VMG_PTL_MAIT, 0 = none
constexpr size_t kVmgiVtsAtrtSector = 0x0D0;        // 4 bytes: sector of VMG_VTS_ATRT, 0 = none
constexpr size_t kVmgiTxtdtMgSector = 0x0D4;        // 4 bytes: sector of VMG_TXTDT_MG, 0 = none
constexpr size_t kVmgiVmgmCAdtSector = 0x0D8;       // 4 bytes: sector of VMGM_C_ADT, 0 = none
constexpr size_t kVmgiVmgmVobuAdmapSector = 0x0DC;  // 4 bytes: sector of VMGM_VOBU_ADMAP, 0 = none
constexpr size_t kVmgiVmgmVAtr = 0x100;             // 2 bytes: video attributes of the menus
constexpr size_t kVmgiVmgmAstNs = 0x102;            // 2 bytes: menu audio streams
constexpr size_t kVmgiVmgmAstAtr = 0x104;           // 8 bytes: attributes of menu audio stream 0
constexpr size_t kVmgiVmgmSpstNs = 0x154;           // 2 bytes: menu sub-picture streams
// The menu attributes: video, audio and sub-picture attributes of the menus, 0x100-0x1FF (the
// same layout as the title set's menu attributes).
constexpr size_t kVmgiMenuAttributes = 0x100;
constexpr size_t kMenuAttributesSize = 0x100;
constexpr size_t kVmgiMatSize = 0x400;  // VMGI_MAT without a first-play chain

// The first-play chain, right after VMGI_MAT when there is one.
constexpr size_t kVmgiFirstPlayPgc = 0x400;

// The chains the VMG holds (first-play chain, title sequencer) have neither programs nor cells:
// the general information, then the command table at once. Offsets within the chain.
// Their prohibited operations and command table use the chain fields of pgc.h.
constexpr size_t kVmgPgcCommandTable = 0xEC;  // where the command table starts

}  // namespace nemra
