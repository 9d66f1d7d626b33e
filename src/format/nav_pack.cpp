/*
 * Recognises packs by their start codes and converts the SCR between plain integers and its
 * bit-packed form; PackScr and PackScrExtension undo what PutPackScr writes.
 */
#include "format/nav_pack.h"

#include "format/byte_order.h"

namespace nemra {

bool IsPack(const uint8_t* sector) { return GetBE32(sector + kPackStartCode) == 0x000001BA; }

bool IsNavPack(const uint8_t* sector) { return IsPack(sector) && GetBE32(sector + kSystemHeaderStart) == 0x000001BB; }

// Bit 2 of bytes 0, 2 and 4 is a marker that splits the base, so the masks step around it.
uint32_t PackScr(const uint8_t* sector) {
  const uint8_t* b = sector + kPackScr;
  // Bit 32 of the base (byte 0 bit 5) and the extension are dropped.
  return (uint32_t{b[0] & 0x18u} << 27) | (uint32_t{b[0] & 0x03u} << 28) | (uint32_t{b[1]} << 20) |
         (uint32_t{b[2] & 0xF8u} << 12) | (uint32_t{b[2] & 0x03u} << 13) | (uint32_t{b[3]} << 5) |
         (uint32_t{b[4]} >> 3);
}

uint32_t PackScrExtension(const uint8_t* sector) {
  const uint8_t* b = sector + kPackScr;
  return (uint32_t{b[4] & 0x03u} << 7) | (uint32_t{b[5]} >> 1);
}

// A base of 90000 (0x15F90) with extension 0 gives 44 00 16 FC 84 01. Extension bits above the
// ninth are dropped.
void PutPackScr(uint8_t* sector, uint32_t base, uint32_t extension) {
  uint8_t* b = sector + kPackScr;
  b[0] = static_cast<uint8_t>(0x44 | ((base >> 27) & 0x18) | ((base >> 28) & 0x03));
  b[1] = static_cast<uint8_t>(base >> 20);
  b[2] = static_cast<uint8_t>(((base >> 12) & 0xF8) | 0x04 | ((base >> 13) & 0x03));
  b[3] = static_cast<uint8_t>(base >> 5);
  b[4] = static_cast<uint8_t>(((base << 3) & 0xF8) | 0x04 | ((extension >> 7) & 0x03));
  b[5] = static_cast<uint8_t>(((extension << 1) & 0xFE) | 0x01);
}

}  // namespace nemra
