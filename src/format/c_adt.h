// C_ADT, the cell address table (VTS_C_ADT of the titles). Offsets from the table's start;
// fields are big-endian.
#pragma once

#include <cstddef>

namespace nemra {

constexpr size_t kCAdtNrOfVobIds = 0x00;  // 2 bytes
constexpr size_t kCAdtLastByte = 0x04;    // 4 bytes: end address of the table
constexpr size_t kCAdtHeaderSize = 8;
constexpr size_t kCellAdrSize = 12;        // one entry per cell piece
constexpr size_t kCellAdrVobId = 0;        // 2 bytes
constexpr size_t kCellAdrCellId = 2;       // 1 byte
constexpr size_t kCellAdrStartSector = 4;  // 4 bytes: title VOB sector of the cell's first pack
constexpr size_t kCellAdrLastSector = 8;   // 4 bytes: title VOB sector of the cell's last pack

}  // namespace nemra
