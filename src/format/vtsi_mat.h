// VTSI_MAT, the first sector of a video title set information file (VTS_xx_0.IFO): the fields
// the program reads or writes. Offsets are bytes from the start of the file; every multi-byte
// field is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/time_code.h"

namespace nemra {

// VTSI_MAT
constexpr size_t kVtsiIdentifier = 0x000;  // 12 bytes "DVDVIDEO-VTS"
constexpr size_t kVtsiIdentifierSize = 12;
constexpr char kVtsiIdentifierText[] = "DVDVIDEO-VTS";
constexpr size_t kVtsiVtsLastSector = 0x00C;        // 4 bytes: last sector of the title set (IFO, VOBs, BUP)
constexpr size_t kVtsiVtsiLastSector = 0x01C;       // 4 bytes: last sector of the VTSI (IFO) itself
constexpr size_t kVtsiVersion = 0x020;              // 2 bytes: format version, 0x0011 = 1.1
constexpr size_t kVtsiMatLastByte = 0x080;          // 4 bytes: end byte address of VTSI_MAT
constexpr size_t kVtsiVtsmVobsSector = 0x0C0;       // 4 bytes: sector of the menu VOBs, 0 = none
constexpr size_t kVtsiVtsttVobsSector = 0x0C4;      // 4 bytes: sector of the title VOBs
constexpr size_t kVtsiVtsPttSrptSector = 0x0C8;     // 4 bytes: sector of VTS_PTT_SRPT
constexpr size_t kVtsiVtsPgcitSector = 0x0CC;       // 4 bytes: sector of VTS_PGCIT
constexpr size_t kVtsiVtsmPgciUtSector = 0x0D0;     // 4 bytes: sector of VTSM_PGCI_UT, 0 = none
constexpr size_t kVtsiVtsTmaptSector = 0x0D4;       // 4 bytes: sector of VTS_TMAPT
constexpr size_t kVtsiVtsmCAdtSector = 0x0D8;       // 4 bytes: sector of VTSM_C_ADT, 0 = none
constexpr size_t kVtsiVtsmVobuAdmapSector = 0x0DC;  // 4 bytes: sector of VTSM_VOBU_ADMAP, 0 = none
constexpr size_t kVtsiVtsCAdtSector = 0x0E0;        // 4 bytes: sector of VTS_C_ADT
constexpr size_t kVtsiVtsVobuAdmapSector = 0x0E4;   // 4 bytes: sector of VTS_VOBU_ADMAP
constexpr size_t kVtsiVtsmVAtr = 0x100;             // 2 bytes: video attributes of the menus
constexpr size_t kVtsiVtsmAstNs = 0x102;            // 2 bytes: menu audio streams
constexpr size_t kVtsiVtsmSpstNs = 0x154;           // 2 bytes: menu sub-picture streams
constexpr uint32_t kVtsiMatLastByteValue = 0x7FF;   // VTSI_MAT fills its one sector
constexpr uint32_t kVtsiVersionValue = 0x0011;

// The attribute part of VTSI_MAT: menu attributes from 0x100, title attributes from 0x200.
constexpr size_t kVtsiAttributesStart = 0x100;
constexpr size_t kVtsiAttributesSize = 0x200;  // up to 0x2FF
constexpr size_t kVtsiVtsVAtr = 0x200;         // 2 bytes: video attributes of the titles
constexpr uint8_t kVtsVAtrAspectMask = 0x0C;   // in the first byte: 11 = 16:9, 00 = 4:3
// Video attribute bytes as written. First byte: MPEG-2 (bits 7-6 = 01), 525/60 (bits 5-4 =
// 00, as below) or 625/50 (01), the aspect in bits 3-2, bit 1 = no automatic pan-scan, bit 0 =
// no automatic letterbox.
constexpr uint8_t kVAtr43 = 0x43;   // 4:3, neither pan-scan nor letterbox
constexpr uint8_t kVAtr169 = 0x4E;  // 16:9, letterbox allowed, no pan-scan
constexpr uint8_t kVAtr625 = 0x10;  // bits 5-4 = 01: 625/50
// A first video attribute byte for the title's TV system: 0x43/0x4E become 0x53/0x5E for 625/50.
constexpr uint8_t VideoAttributeByte(uint8_t byte525, TvSystem system) {
  return system == TvSystem::k625_50 ? static_cast<uint8_t>(byte525 | kVAtr625) : byte525;
}
// Second byte: the picture size in bits 5-3 (000 = 720x480, 010 = 352x480, 011 = 352x240).
constexpr uint8_t kVAtrPictureSizeMask = 0x38;
constexpr uint8_t kVAtrSize720x480 = 0x00;
constexpr uint8_t kVAtrSize352x480 = 0x10;
constexpr uint8_t kVAtrSize352x240 = 0x18;
constexpr size_t kVtsiVtsAstNsField = 0x202;  // 2 bytes: audio streams of the titles
constexpr size_t kVtsiVtsAstNs = 0x203;       // 1 byte (low byte of a 2-byte field): audio streams
constexpr size_t kVtsiVtsAstAtrt = 0x204;     // 8 bytes per audio stream
constexpr size_t kAudioAttrSize = 8;
constexpr size_t kMaxAudioStreams = 8;
constexpr size_t kVtsiVtsSpstNsField = 0x254;  // 2 bytes: sub-picture streams of the titles
constexpr size_t kVtsiVtsSpstNs = 0x255;       // 1 byte (low byte of a 2-byte field): sub-pictures
constexpr size_t kVtsiVtsSpstAtrt = 0x256;     // 6 bytes per sub-picture stream
constexpr size_t kSubpAttrSize = 6;
constexpr size_t kMaxSubpStreams = 32;
// Audio attributes: the coding mode in the top three bits of byte 0, the channel count - 1 in
// the low three bits of byte 1, the language code in bytes 2 and 3.
constexpr size_t kAudioAttrCoding = 0;
constexpr size_t kAudioAttrChannels = 1;
constexpr size_t kAudioAttrLanguage = 2;
// Sub-picture attributes: the language code in bytes 2 and 3.
constexpr size_t kSubpAttrLanguage = 2;

}  // namespace nemra
