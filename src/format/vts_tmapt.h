// VTS_TMAPT, the time map table of a title set. Offsets from the table's start; fields are
// big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

// VTS_TMAPT: a header with one offset per time map, then the maps.
constexpr size_t kTmaptNrOfTmaps = 0x00;              // 2 bytes
constexpr size_t kTmaptLastByte = 0x04;               // 4 bytes: end address of the table
constexpr size_t kTmaptMapOffset = 0x08;              // 4 bytes per map: bytes from the table to the map
constexpr size_t kTmaptOffsetSize = 4;                // bytes per map offset
constexpr size_t kTmapTimeUnit = 0;                   // 1 byte: seconds between entries
constexpr size_t kTmapNrOfEntries = 2;                // 2 bytes
constexpr size_t kTmapEntries = 4;                    // 4 bytes per entry
constexpr size_t kTmapEntrySize = 4;                  // title VOB sector, bit 31 = the clock jumps before it
constexpr uint32_t kTmapDiscontinuity = 0x80000000u;  // the entry's bit 31
constexpr uint8_t kTmapTimeUnitSeconds = 3;

}  // namespace nemra
