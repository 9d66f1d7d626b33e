#include "format/nav_pack.h"

#include "format/byte_order.h"

namespace nemra {

bool IsPack(const uint8_t* sector) { return GetBE32(sector + kPackStartCode) == 0x000001BA; }

bool IsNavPack(const uint8_t* sector) { return IsPack(sector) && GetBE32(sector + kSystemHeaderStart) == 0x000001BB; }

uint32_t PackScr(const uint8_t* sector) {
  const uint8_t* b = sector + kPackScr;
  // Bit 32 of the base (byte 0 bit 5) and the extension are dropped.
  return (uint32_t{b[0] & 0x18u} << 27) | (uint32_t{b[0] & 0x03u} << 28) | (uint32_t{b[1]} << 20) |
         (uint32_t{b[2] & 0xF8u} << 12) | (uint32_t{b[2] & 0x03u} << 13) | (uint32_t{b[3]} << 5) |
         (uint32_t{b[4]} >> 3);
}

}  // namespace nemra
