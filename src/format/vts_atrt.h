// VMG_VTS_ATRT, the title sets' attribute table of the video manager. Offsets from the
// table's start; fields are big-endian.
#pragma once

#include <cstddef>

namespace nemra {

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
