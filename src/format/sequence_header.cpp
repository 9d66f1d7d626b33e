/*
 * Finds the first sequence header start code in a video pack by a byte scan, then unpacks the
 * fields behind it.
 */
#include "format/sequence_header.h"

#include "format/byte_order.h"
#include "format/nav_pack.h"

namespace nemra {

bool ParseSequenceHeader(const uint8_t* p, size_t avail, SequenceHeader& out) {
  if (avail < kSequenceHeaderBytes || GetBE32(p) != kSequenceHeaderCode) return false;
  // The two 12-bit sizes share the middle byte: 2D 02 40 gives 0x2D0 = 720 by 0x240 = 576.
  out.hSize = (uint32_t{p[4]} << 4) | (p[5] >> 4);
  out.vSize = ((uint32_t{p[5]} & 0x0F) << 8) | p[6];
  out.aspect = static_cast<uint8_t>(p[7] >> 4);
  out.frameRateCode = static_cast<uint8_t>(p[7] & 0x0F);
  return true;
}

bool FindSequenceHeader(const uint8_t* sector, size_t first, size_t last, SequenceHeader& out) {
  if (GetBE32(sector + kSystemHeaderStart) != 0x000001E0) return false;
  // A start code takes four bytes, so 2044 is the last position that can be compared.
  if (last > kSectorSize - 4) last = kSectorSize - 4;
  for (size_t i = first; i <= last; ++i) {
    if (sector[i] == 0 && sector[i + 1] == 0 && sector[i + 2] == 1 && sector[i + 3] == 0xB3)
      return ParseSequenceHeader(sector + i, kSectorSize - i, out);
  }
  return false;
}

}  // namespace nemra
