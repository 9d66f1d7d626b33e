// PGCI_UT, the menu program chains by language (VMGM_PGCI_UT, VTSM_PGCI_UT). Offsets from
// the table's start; fields are big-endian.
#pragma once

#include <cstddef>

namespace nemra {

// VMGM_PGCI_UT, the menu chains by language: a header, language units, then each unit's chain
// table (laid out like VTS_PGCIT). Offsets from the table's start.
constexpr size_t kPgciUtNrOfLus = 0x00;   // 2 bytes: number of language units
constexpr size_t kPgciUtLastByte = 0x04;  // 4 bytes: end address of the table
constexpr size_t kPgciUtHeaderSize = 8;
constexpr size_t kPgciLuSize = 8;       // one search pointer per language unit
constexpr size_t kPgciLuLangCode = 0;   // 2 bytes: ISO 639 code
constexpr size_t kPgciLuExists = 3;     // 1 byte: menus present in the unit
constexpr size_t kPgciLuStartByte = 4;  // 4 bytes: bytes from the table to the unit

}  // namespace nemra
