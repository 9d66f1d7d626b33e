// VTS_PGCIT, the program chain information table of a title set (a language unit of a menu
// chain table has the same layout). Offsets from the table's start; fields are big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

// VTS_PGCIT: a header, then one search pointer per program chain.
constexpr size_t kPgcitNrOfPgci = 0x00;  // 2 bytes: number of program chains
constexpr size_t kPgcitLastByte = 0x04;  // 4 bytes: end address of the table
constexpr size_t kPgcitHeaderSize = 8;
constexpr size_t kPgciSrpSize = 8;          // one search pointer per chain
constexpr size_t kPgciSrpCategory = 0;      // 4 bytes: title number, entry flag, ...
constexpr size_t kPgciSrpPgcStartByte = 4;  // 4 bytes: bytes from VTS_PGCIT to the chain

constexpr uint8_t kPgcCategoryEntryTitle1 = 0x81;  // first category byte: entry chain (bit 7) of title 1

// Bytes from the start of VTS_PGCIT to search pointer n (1-based).
constexpr size_t PgciSrpPosition(size_t n) { return kPgcitHeaderSize + (n - 1) * kPgciSrpSize; }

}  // namespace nemra
