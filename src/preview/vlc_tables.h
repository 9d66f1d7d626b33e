// Variable-length codes of MPEG-2 video as data: each table lists its codes as written in the
// standard (bit strings, spaces for reading only) with the value they stand for; lookup arrays
// indexed by peeked bits are built from them at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace nemra {

struct VlcCode {
  const char* bits;
  int value;
};

// Lookup leaf: the value and the code length in bits (0 = no code has these bits).
struct VlcLeaf {
  int8_t value = 0;
  uint8_t length = 0;
};

namespace vlc_detail {

constexpr int CodeLength(const char* bits) {
  int n = 0;
  for (; *bits != '\0'; ++bits) n += (*bits == '0' || *bits == '1') ? 1 : 0;
  return n;
}

constexpr uint32_t CodeValue(const char* bits) {
  uint32_t v = 0;
  for (; *bits != '\0'; ++bits) {
    if (*bits == '0' || *bits == '1') v = (v << 1) | static_cast<uint32_t>(*bits - '0');
  }
  return v;
}

// Every index of a kPeek-bit table whose leading bits are a code gets that code's leaf.
template <int kPeek, size_t N>
constexpr std::array<VlcLeaf, size_t{1} << kPeek> BuildLookup(const VlcCode (&codes)[N]) {
  std::array<VlcLeaf, size_t{1} << kPeek> table{};
  for (const VlcCode& c : codes) {
    const int len = CodeLength(c.bits);
    const uint32_t first = CodeValue(c.bits) << (kPeek - len);
    const uint32_t count = uint32_t{1} << (kPeek - len);
    for (uint32_t i = 0; i < count; ++i) {
      table[first + i] = VlcLeaf{static_cast<int8_t>(c.value), static_cast<uint8_t>(len)};
    }
  }
  return table;
}

}  // namespace vlc_detail

// The code tables keep the rows and columns of the standard's tables.
// clang-format off
// B.1 macroblock_address_increment; the escape adds 33 and is followed by another code.
constexpr int kMbAddressEscape = 34;
inline constexpr VlcCode kMacroblockAddressIncrement[] = {
    {"1", 1},                {"011", 2},              {"010", 3},
    {"0011", 4},             {"0010", 5},             {"0001 1", 6},
    {"0001 0", 7},           {"0000 111", 8},         {"0000 110", 9},
    {"0000 1011", 10},       {"0000 1010", 11},       {"0000 1001", 12},
    {"0000 1000", 13},       {"0000 0111", 14},       {"0000 0110", 15},
    {"0000 0101 11", 16},    {"0000 0101 10", 17},    {"0000 0101 01", 18},
    {"0000 0101 00", 19},    {"0000 0100 11", 20},    {"0000 0100 10", 21},
    {"0000 0100 011", 22},   {"0000 0100 010", 23},   {"0000 0100 001", 24},
    {"0000 0100 000", 25},   {"0000 0011 111", 26},   {"0000 0011 110", 27},
    {"0000 0011 101", 28},   {"0000 0011 100", 29},   {"0000 0011 011", 30},
    {"0000 0011 010", 31},   {"0000 0011 001", 32},   {"0000 0011 000", 33},
    {"0000 0001 000", kMbAddressEscape},
};
inline constexpr auto kMbAddressLookup = vlc_detail::BuildLookup<11>(kMacroblockAddressIncrement);

// macroblock_type flags.
constexpr int kMbQuant = 1;
constexpr int kMbMotionForward = 2;
constexpr int kMbMotionBackward = 4;
constexpr int kMbPattern = 8;
constexpr int kMbIntra = 16;

// B.2 macroblock_type in I-pictures.
inline constexpr VlcCode kMacroblockTypeI[] = {
    {"1", kMbIntra},
    {"01", kMbQuant | kMbIntra},
};
// B.3 macroblock_type in P-pictures.
inline constexpr VlcCode kMacroblockTypeP[] = {
    {"1", kMbMotionForward | kMbPattern},
    {"01", kMbPattern},
    {"001", kMbMotionForward},
    {"0001 1", kMbIntra},
    {"0001 0", kMbQuant | kMbMotionForward | kMbPattern},
    {"0000 1", kMbQuant | kMbPattern},
    {"0000 01", kMbQuant | kMbIntra},
};
// B.4 macroblock_type in B-pictures.
inline constexpr VlcCode kMacroblockTypeB[] = {
    {"10", kMbMotionForward | kMbMotionBackward},
    {"11", kMbMotionForward | kMbMotionBackward | kMbPattern},
    {"010", kMbMotionBackward},
    {"011", kMbMotionBackward | kMbPattern},
    {"0010", kMbMotionForward},
    {"0011", kMbMotionForward | kMbPattern},
    {"0001 1", kMbIntra},
    {"0001 0", kMbQuant | kMbMotionForward | kMbMotionBackward | kMbPattern},
    {"0000 11", kMbQuant | kMbMotionForward | kMbPattern},
    {"0000 10", kMbQuant | kMbMotionBackward | kMbPattern},
    {"0000 01", kMbQuant | kMbIntra},
};
inline constexpr auto kMbTypeILookup = vlc_detail::BuildLookup<6>(kMacroblockTypeI);
inline constexpr auto kMbTypePLookup = vlc_detail::BuildLookup<6>(kMacroblockTypeP);
inline constexpr auto kMbTypeBLookup = vlc_detail::BuildLookup<6>(kMacroblockTypeB);

// B.12 dct_dc_size_luminance.
inline constexpr VlcCode kDctDcSizeLuminance[] = {
    {"100", 0},         {"00", 1},          {"01", 2},           {"101", 3},
    {"110", 4},         {"1110", 5},        {"1111 0", 6},       {"1111 10", 7},
    {"1111 110", 8},    {"1111 1110", 9},   {"1111 1111 0", 10}, {"1111 1111 1", 11},
};
// B.13 dct_dc_size_chrominance.
inline constexpr VlcCode kDctDcSizeChrominance[] = {
    {"00", 0},          {"01", 1},           {"10", 2},            {"110", 3},
    {"1110", 4},        {"1111 0", 5},       {"1111 10", 6},       {"1111 110", 7},
    {"1111 1110", 8},   {"1111 1111 0", 9},  {"1111 1111 10", 10}, {"1111 1111 11", 11},
};
inline constexpr auto kDcSizeLumaLookup = vlc_detail::BuildLookup<9>(kDctDcSizeLuminance);
inline constexpr auto kDcSizeChromaLookup = vlc_detail::BuildLookup<10>(kDctDcSizeChrominance);

// B.9 coded_block_pattern (4:2:0), with the code 0000 0000 1 for pattern 0.
inline constexpr VlcCode kCodedBlockPattern[] = {
    {"111", 60},       {"1101", 4},       {"1100", 8},       {"1011", 16},
    {"1010", 32},      {"1001 1", 12},    {"1001 0", 48},    {"1000 1", 20},
    {"1000 0", 40},    {"0111 1", 28},    {"0111 0", 44},    {"0110 1", 52},
    {"0110 0", 56},    {"0101 1", 1},     {"0101 0", 61},    {"0100 1", 2},
    {"0100 0", 62},    {"0011 11", 24},   {"0011 10", 36},   {"0011 01", 3},
    {"0011 00", 63},   {"0010 111", 5},   {"0010 110", 9},   {"0010 101", 17},
    {"0010 100", 33},  {"0010 011", 6},   {"0010 010", 10},  {"0010 001", 18},
    {"0010 000", 34},  {"0001 1111", 7},  {"0001 1110", 11}, {"0001 1101", 19},
    {"0001 1100", 35}, {"0001 1011", 13}, {"0001 1010", 49}, {"0001 1001", 21},
    {"0001 1000", 41}, {"0001 0111", 14}, {"0001 0110", 50}, {"0001 0101", 22},
    {"0001 0100", 42}, {"0001 0011", 15}, {"0001 0010", 51}, {"0001 0001", 23},
    {"0001 0000", 43}, {"0000 1111", 25}, {"0000 1110", 37}, {"0000 1101", 26},
    {"0000 1100", 38}, {"0000 1011", 29}, {"0000 1010", 45}, {"0000 1001", 53},
    {"0000 1000", 57}, {"0000 0111", 30}, {"0000 0110", 46}, {"0000 0101", 54},
    {"0000 0100", 58}, {"0000 0011 1", 31}, {"0000 0011 0", 47}, {"0000 0010 1", 55},
    {"0000 0010 0", 59}, {"0000 0001 1", 27}, {"0000 0001 0", 39}, {"0000 0000 1", 0},
};
inline constexpr auto kCodedBlockPatternLookup = vlc_detail::BuildLookup<9>(kCodedBlockPattern);

// B.10 motion_code, the sign being the last bit of each code.
inline constexpr VlcCode kMotionCode[] = {
    {"0000 0011 001", -16},
    {"0000 0011 011", -15},
    {"0000 0011 101", -14},
    {"0000 0011 111", -13},
    {"0000 0100 001", -12},
    {"0000 0100 011", -11},
    {"0000 0100 11", -10},
    {"0000 0101 01", -9},
    {"0000 0101 11", -8},
    {"0000 0111", -7},
    {"0000 1001", -6},
    {"0000 1011", -5},
    {"0000 111", -4},
    {"0001 1", -3},
    {"0011", -2},
    {"011", -1},
    {"1", 0},
    {"010", 1},
    {"0010", 2},
    {"0001 0", 3},
    {"0000 110", 4},
    {"0000 1010", 5},
    {"0000 1000", 6},
    {"0000 0110", 7},
    {"0000 0101 10", 8},
    {"0000 0101 00", 9},
    {"0000 0100 10", 10},
    {"0000 0100 010", 11},
    {"0000 0100 000", 12},
    {"0000 0011 110", 13},
    {"0000 0011 100", 14},
    {"0000 0011 010", 15},
    {"0000 0011 000", 16},
};
inline constexpr auto kMotionCodeLookup = vlc_detail::BuildLookup<11>(kMotionCode);

// clang-format on

}  // namespace nemra
