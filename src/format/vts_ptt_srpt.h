// VTS_PTT_SRPT, the part-of-title search pointer table of a title set. Offsets from the
// table's start; fields are big-endian.
#pragma once

#include <cstddef>

namespace nemra {

// VTS_PTT_SRPT: a header with one offset per title, then per title its parts (chapters).
constexpr size_t kPttSrptNrOfSrpts = 0x00;    // 2 bytes: number of titles
constexpr size_t kPttSrptLastByte = 0x04;     // 4 bytes: end address of the table
constexpr size_t kPttSrptTitleOffset = 0x08;  // 4 bytes per title: bytes from the table to its parts
constexpr size_t kPttSrptOffsetSize = 4;      // bytes per title offset
constexpr size_t kPttSize = 4;                // one part of title
constexpr size_t kPttPgcn = 0;                // 2 bytes: program chain number
constexpr size_t kPttPgn = 2;                 // 2 bytes: program number

}  // namespace nemra
