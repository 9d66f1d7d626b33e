// B.14 and B.15: the DCT coefficient codes of MPEG-2 video, each listed as in the standard by its
// bits without the trailing sign bit, with its run and level. The first coefficient of a non-intra
// block under B.14 ("1s" = run 0, level 1) is handled by the block parser.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "preview/vlc_tables.h"

namespace nemra {

struct DctCode {
  const char* bits;
  int run;
  int level;
};

// Leaf of a coefficient lookup: run 0-31 with a level, or one of the two markers; length 0 = no
// code.
constexpr uint8_t kDctEndOfBlock = 64;
constexpr uint8_t kDctEscape = 65;
struct DctLeaf {
  uint8_t run = 0;
  uint8_t level = 0;
  uint8_t length = 0;
};

inline constexpr DctCode kDctCoefficientsZero[] = {
    {"10", kDctEndOfBlock, 0},
    {"0000 01", kDctEscape, 0},
    {"11", 0, 1},
    {"011", 1, 1},
    {"0101", 2, 1},
    {"0100", 0, 2},
    {"0011 1", 3, 1},
    {"0011 0", 4, 1},
    {"0010 1", 0, 3},
    {"0001 11", 5, 1},
    {"0001 10", 1, 2},
    {"0001 01", 6, 1},
    {"0001 00", 7, 1},
    {"0000 111", 8, 1},
    {"0000 110", 0, 4},
    {"0000 101", 9, 1},
    {"0000 100", 2, 2},
    {"0010 0111", 10, 1},
    {"0010 0110", 0, 5},
    {"0010 0101", 1, 3},
    {"0010 0100", 3, 2},
    {"0010 0011", 11, 1},
    {"0010 0010", 12, 1},
    {"0010 0001", 0, 6},
    {"0010 0000", 13, 1},
    {"0000 0011 11", 4, 2},
    {"0000 0011 10", 14, 1},
    {"0000 0011 01", 15, 1},
    {"0000 0011 00", 1, 4},
    {"0000 0010 11", 2, 3},
    {"0000 0010 10", 0, 7},
    {"0000 0010 01", 5, 2},
    {"0000 0010 00", 16, 1},
    {"0000 0001 1111", 17, 1},
    {"0000 0001 1110", 6, 2},
    {"0000 0001 1101", 0, 8},
    {"0000 0001 1100", 3, 3},
    {"0000 0001 1011", 1, 5},
    {"0000 0001 1010", 18, 1},
    {"0000 0001 1001", 19, 1},
    {"0000 0001 1000", 0, 9},
    {"0000 0001 0111", 20, 1},
    {"0000 0001 0110", 21, 1},
    {"0000 0001 0101", 7, 2},
    {"0000 0001 0100", 2, 4},
    {"0000 0001 0011", 0, 10},
    {"0000 0001 0010", 4, 3},
    {"0000 0001 0001", 8, 2},
    {"0000 0001 0000", 0, 11},
    {"0000 0000 1111 1", 22, 1},
    {"0000 0000 1111 0", 23, 1},
    {"0000 0000 1110 1", 24, 1},
    {"0000 0000 1110 0", 25, 1},
    {"0000 0000 1101 1", 26, 1},
    {"0000 0000 1101 0", 0, 12},
    {"0000 0000 1100 1", 0, 13},
    {"0000 0000 1100 0", 0, 14},
    {"0000 0000 1011 1", 0, 15},
    {"0000 0000 1011 0", 1, 6},
    {"0000 0000 1010 1", 1, 7},
    {"0000 0000 1010 0", 2, 5},
    {"0000 0000 1001 1", 3, 4},
    {"0000 0000 1001 0", 5, 3},
    {"0000 0000 1000 1", 9, 2},
    {"0000 0000 1000 0", 10, 2},
    {"0000 0000 0111 11", 0, 16},
    {"0000 0000 0111 10", 0, 17},
    {"0000 0000 0111 01", 0, 18},
    {"0000 0000 0111 00", 0, 19},
    {"0000 0000 0110 11", 0, 20},
    {"0000 0000 0110 10", 0, 21},
    {"0000 0000 0110 01", 0, 22},
    {"0000 0000 0110 00", 0, 23},
    {"0000 0000 0101 11", 0, 24},
    {"0000 0000 0101 10", 0, 25},
    {"0000 0000 0101 01", 0, 26},
    {"0000 0000 0101 00", 0, 27},
    {"0000 0000 0100 11", 0, 28},
    {"0000 0000 0100 10", 0, 29},
    {"0000 0000 0100 01", 0, 30},
    {"0000 0000 0100 00", 0, 31},
    {"0000 0000 0011 111", 1, 8},
    {"0000 0000 0011 110", 1, 9},
    {"0000 0000 0011 101", 1, 10},
    {"0000 0000 0011 100", 1, 11},
    {"0000 0000 0011 011", 1, 12},
    {"0000 0000 0011 010", 1, 13},
    {"0000 0000 0011 001", 1, 14},
    {"0000 0000 0011 000", 0, 32},
    {"0000 0000 0010 111", 0, 33},
    {"0000 0000 0010 110", 0, 34},
    {"0000 0000 0010 101", 0, 35},
    {"0000 0000 0010 100", 0, 36},
    {"0000 0000 0010 011", 0, 37},
    {"0000 0000 0010 010", 0, 38},
    {"0000 0000 0010 001", 0, 39},
    {"0000 0000 0010 000", 0, 40},
    {"0000 0000 0001 1111", 27, 1},
    {"0000 0000 0001 1110", 28, 1},
    {"0000 0000 0001 1101", 29, 1},
    {"0000 0000 0001 1100", 30, 1},
    {"0000 0000 0001 1011", 31, 1},
    {"0000 0000 0001 1010", 11, 2},
    {"0000 0000 0001 1001", 12, 2},
    {"0000 0000 0001 1000", 13, 2},
    {"0000 0000 0001 0111", 14, 2},
    {"0000 0000 0001 0110", 15, 2},
    {"0000 0000 0001 0101", 16, 2},
    {"0000 0000 0001 0100", 6, 3},
    {"0000 0000 0001 0011", 1, 15},
    {"0000 0000 0001 0010", 1, 16},
    {"0000 0000 0001 0001", 1, 17},
    {"0000 0000 0001 0000", 1, 18},
};

inline constexpr DctCode kDctCoefficientsOne[] = {
    {"0110", kDctEndOfBlock, 0},
    {"0000 01", kDctEscape, 0},
    {"10", 0, 1},
    {"110", 0, 2},
    {"010", 1, 1},
    {"0111", 0, 3},
    {"1110 1", 0, 5},
    {"1110 0", 0, 4},
    {"0011 1", 3, 1},
    {"0011 0", 1, 2},
    {"0010 1", 2, 1},
    {"0001 11", 5, 1},
    {"0001 10", 4, 1},
    {"0001 01", 0, 6},
    {"0001 00", 0, 7},
    {"1111 100", 0, 9},
    {"1111 011", 0, 8},
    {"1111 010", 10, 1},
    {"1111 001", 1, 3},
    {"1111 000", 9, 1},
    {"0000 111", 2, 2},
    {"0000 110", 6, 1},
    {"0000 101", 8, 1},
    {"0000 100", 7, 1},
    {"1111 1111", 0, 15},
    {"1111 1110", 0, 14},
    {"1111 1101", 4, 2},
    {"1111 1100", 2, 3},
    {"1111 1011", 0, 13},
    {"1111 1010", 0, 12},
    {"0010 0111", 1, 4},
    {"0010 0110", 3, 2},
    {"0010 0101", 12, 1},
    {"0010 0100", 13, 1},
    {"0010 0011", 0, 10},
    {"0010 0010", 0, 11},
    {"0010 0001", 11, 1},
    {"0010 0000", 1, 5},
    {"0000 0011 1", 15, 1},
    {"0000 0010 1", 14, 1},
    {"0000 0010 0", 5, 2},
    {"0000 0011 01", 16, 1},
    {"0000 0011 00", 2, 4},
    {"0000 0001 1111", 17, 1},
    {"0000 0001 1110", 6, 2},
    {"0000 0001 1100", 3, 3},
    {"0000 0001 1010", 18, 1},
    {"0000 0001 1001", 19, 1},
    {"0000 0001 0111", 20, 1},
    {"0000 0001 0110", 21, 1},
    {"0000 0001 0101", 7, 2},
    {"0000 0001 0010", 4, 3},
    {"0000 0001 0001", 8, 2},
    {"0000 0000 1111 1", 22, 1},
    {"0000 0000 1111 0", 23, 1},
    {"0000 0000 1110 1", 24, 1},
    {"0000 0000 1110 0", 25, 1},
    {"0000 0000 1101 1", 26, 1},
    {"0000 0000 1011 0", 1, 6},
    {"0000 0000 1010 1", 1, 7},
    {"0000 0000 1010 0", 2, 5},
    {"0000 0000 1001 1", 3, 4},
    {"0000 0000 1001 0", 5, 3},
    {"0000 0000 1000 1", 9, 2},
    {"0000 0000 1000 0", 10, 2},
    {"0000 0000 0111 11", 0, 16},
    {"0000 0000 0111 10", 0, 17},
    {"0000 0000 0111 01", 0, 18},
    {"0000 0000 0111 00", 0, 19},
    {"0000 0000 0110 11", 0, 20},
    {"0000 0000 0110 10", 0, 21},
    {"0000 0000 0110 01", 0, 22},
    {"0000 0000 0110 00", 0, 23},
    {"0000 0000 0101 11", 0, 24},
    {"0000 0000 0101 10", 0, 25},
    {"0000 0000 0101 01", 0, 26},
    {"0000 0000 0101 00", 0, 27},
    {"0000 0000 0100 11", 0, 28},
    {"0000 0000 0100 10", 0, 29},
    {"0000 0000 0100 01", 0, 30},
    {"0000 0000 0100 00", 0, 31},
    {"0000 0000 0011 111", 1, 8},
    {"0000 0000 0011 110", 1, 9},
    {"0000 0000 0011 101", 1, 10},
    {"0000 0000 0011 100", 1, 11},
    {"0000 0000 0011 011", 1, 12},
    {"0000 0000 0011 010", 1, 13},
    {"0000 0000 0011 001", 1, 14},
    {"0000 0000 0011 000", 0, 32},
    {"0000 0000 0010 111", 0, 33},
    {"0000 0000 0010 110", 0, 34},
    {"0000 0000 0010 101", 0, 35},
    {"0000 0000 0010 100", 0, 36},
    {"0000 0000 0010 011", 0, 37},
    {"0000 0000 0010 010", 0, 38},
    {"0000 0000 0010 001", 0, 39},
    {"0000 0000 0010 000", 0, 40},
    {"0000 0000 0001 1111", 27, 1},
    {"0000 0000 0001 1110", 28, 1},
    {"0000 0000 0001 1101", 29, 1},
    {"0000 0000 0001 1100", 30, 1},
    {"0000 0000 0001 1011", 31, 1},
    {"0000 0000 0001 1010", 11, 2},
    {"0000 0000 0001 1001", 12, 2},
    {"0000 0000 0001 1000", 13, 2},
    {"0000 0000 0001 0111", 14, 2},
    {"0000 0000 0001 0110", 15, 2},
    {"0000 0000 0001 0101", 16, 2},
    {"0000 0000 0001 0100", 6, 3},
    {"0000 0000 0001 0011", 1, 15},
    {"0000 0000 0001 0010", 1, 16},
    {"0000 0000 0001 0001", 1, 17},
    {"0000 0000 0001 0000", 1, 18},
};

// Two-level lookup: codes not starting with six zeros are at most 8 bits long and are found by
// an 8-bit peek; the others (10-16 bits) by a 10-bit peek after the six zeros.
struct DctLookup {
  std::array<DctLeaf, 256> shortCodes{};
  std::array<DctLeaf, 1024> longCodes{};
};

// Leaf of the signed lookup: run 0-31 with its signed level, or a marker (end of block, escape,
// no code); length counts the sign bit where there is one, and is 0 for no code.
constexpr uint8_t kDctNoCode = 66;
struct DctSignedLeaf {
  int16_t level = 0;
  uint8_t run = kDctNoCode;
  uint8_t length = 0;
};

namespace vlc_detail {

template <size_t N>
constexpr DctLookup BuildDctLookup(const DctCode (&codes)[N]) {
  DctLookup t{};
  for (const DctCode& c : codes) {
    const int len = CodeLength(c.bits);
    const uint32_t value = CodeValue(c.bits);
    const DctLeaf leaf{static_cast<uint8_t>(c.run), static_cast<uint8_t>(c.level), static_cast<uint8_t>(len)};
    if (len <= 8 && (value >> (len - (len < 6 ? len : 6))) != 0) {
      const uint32_t first = value << (8 - len);
      for (uint32_t i = 0; i < (uint32_t{1} << (8 - len)); ++i) t.shortCodes[first + i] = leaf;
    } else {
      const int rest = len - 6;  // bits after the six zeros
      const uint32_t first = (value & ((uint32_t{1} << rest) - 1)) << (10 - rest);
      for (uint32_t i = 0; i < (uint32_t{1} << (10 - rest)); ++i) t.longCodes[first + i] = leaf;
    }
  }
  return t;
}

// The short codes with their sign bit in one lookup by the first nine bits: each entry holds
// the signed level and the length including the sign, so the common coefficient takes one load
// and no bit work. End of block and escape have no sign bit and keep their own length.
template <size_t N>
constexpr std::array<DctSignedLeaf, 512> BuildDctSignedLookup(const DctCode (&codes)[N]) {
  std::array<DctSignedLeaf, 512> t{};
  for (size_t i = 0; i < t.size(); ++i) t[i].run = kDctNoCode;
  for (const DctCode& c : codes) {
    const int len = CodeLength(c.bits);
    const uint32_t value = CodeValue(c.bits);
    if (len > 8 || (value >> (len - (len < 6 ? len : 6))) == 0) continue;
    const bool marker = c.run >= kDctEndOfBlock;
    const int total = marker ? len : len + 1;
    const uint32_t first = value << (9 - len);
    for (uint32_t i = 0; i < (uint32_t{1} << (9 - len)); ++i) {
      const bool negative = !marker && ((i >> (8 - len)) & 1) != 0;
      t[first + i] = DctSignedLeaf{static_cast<int16_t>(negative ? -c.level : c.level), static_cast<uint8_t>(c.run),
                                   static_cast<uint8_t>(total)};
    }
  }
  return t;
}

}  // namespace vlc_detail

inline constexpr DctLookup kDctZeroLookup = vlc_detail::BuildDctLookup(kDctCoefficientsZero);
inline constexpr DctLookup kDctOneLookup = vlc_detail::BuildDctLookup(kDctCoefficientsOne);

inline constexpr auto kDctZeroSignedLookup = vlc_detail::BuildDctSignedLookup(kDctCoefficientsZero);
inline constexpr auto kDctOneSignedLookup = vlc_detail::BuildDctSignedLookup(kDctCoefficientsOne);

// The leaf for the bits at the front of peek16 (the next 16 bits of the stream).
inline DctLeaf LookupDct(const DctLookup& t, uint32_t peek16) {
  if ((peek16 >> 10) != 0) return t.shortCodes[peek16 >> 8];
  return t.longCodes[peek16 & 0x3FF];
}

}  // namespace nemra
