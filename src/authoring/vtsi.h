// Video title set information (VTS_xx_0.IFO): the fields the program reads or writes. Offsets
// are bytes from the start of the file; every multi-byte field is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

// VTSI_MAT
constexpr size_t kVtsiIdentifier = 0x000;  // 12 bytes "DVDVIDEO-VTS"
constexpr size_t kVtsiIdentifierSize = 12;
constexpr char kVtsiIdentifierText[] = "DVDVIDEO-VTS";
constexpr size_t kVtsiVtsPgcitSector = 0x0CC;  // 4 bytes: sector of VTS_PGCIT

// The attribute part of VTSI_MAT: menu attributes from 0x100, title attributes from 0x200.
constexpr size_t kVtsiAttributesStart = 0x100;
constexpr size_t kVtsiAttributesSize = 0x200;  // up to 0x2FF
constexpr size_t kVtsiVtsVAtr = 0x200;         // 2 bytes: video attributes of the titles
constexpr uint8_t kVtsVAtrAspectMask = 0x0C;   // in the first byte: 11 = 16:9, 00 = 4:3
constexpr size_t kVtsiVtsAstNs = 0x203;        // 1 byte (low byte of a 2-byte field): audio streams
constexpr size_t kVtsiVtsAstAtrt = 0x204;      // 8 bytes per audio stream
constexpr size_t kAudioAttrSize = 8;
constexpr size_t kMaxAudioStreams = 8;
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

// VTS_PGCIT: a header, then one search pointer per program chain.
constexpr size_t kPgcitNrOfPgci = 0x00;  // 2 bytes: number of program chains
constexpr size_t kPgcitLastByte = 0x04;  // 4 bytes: end address of the table
constexpr size_t kPgcitHeaderSize = 8;
constexpr size_t kPgciSrpSize = 8;          // one search pointer per chain
constexpr size_t kPgciSrpCategory = 0;      // 4 bytes: title number, entry flag, ...
constexpr size_t kPgciSrpPgcStartByte = 4;  // 4 bytes: bytes from VTS_PGCIT to the chain

// Bytes from the start of VTS_PGCIT to search pointer n (1-based).
constexpr size_t PgciSrpPosition(size_t n) { return kPgcitHeaderSize + (n - 1) * kPgciSrpSize; }

}  // namespace nemra
