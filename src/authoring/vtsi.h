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
