// Big-endian field access on DVD byte images.
#pragma once

#include <bit>
#include <cstdint>

namespace nemra {

static_assert(std::endian::native == std::endian::little,
              "the workspace blocks are little-endian byte images of the host's structs");

// Each byte is widened to unsigned before shifting; as a promoted int, a top byte of 0x80 or more
// would reach the sign bit.
inline uint32_t GetBE32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

inline uint32_t GetBE16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }

// Returns p itself, not the position behind the field.
inline uint8_t* PutBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
  return p;
}

// Only the low 16 bits are stored: 0x12345 is written as 23 45.
inline uint8_t* PutBE16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
  return p;
}

}  // namespace nemra
