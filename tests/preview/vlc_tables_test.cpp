/*
 * Checks MPEG-2 variable-length code lists and the lookup arrays that decode them by indexing with
 * the next bits of a stream. The lists are tested for prefix clashes and value coverage, the
 * lookups by turning a code string into an index and comparing the leaf found there. A leaf length
 * of 0 stands for bits that start no code. The last test takes the two-level DCT lookup as the
 * reference for the signed short one, so an error in the former shows up there too.
 */
#include "preview/vlc_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "preview/dct_tables.h"

namespace nemra {
namespace {

// Drops every character but 0 and 1, so spaces or a sign placeholder in a code do not count: "0000
// 0001 1101 s" would give 000000011101.
std::string Bits(const char* s) {
  std::string out;
  for (; *s != '\0'; ++s) {
    if (*s == '0' || *s == '1') out += *s;
  }
  return out;
}

// The codes of one table: none is a prefix of another, so every lookup leaf is unambiguous.
template <typename Code, size_t N>
void ExpectPrefixFree(const Code (&codes)[N]) {
  for (size_t i = 0; i < N; ++i) {
    for (size_t j = 0; j < N; ++j) {
      if (i == j) continue;
      const std::string a = Bits(codes[i].bits), b = Bits(codes[j].bits);
      // compare cuts its range at the end of b, so a shorter b never matches. Identical codes
      // fail, and so does an entry without bits, since an empty string is a prefix of everything.
      EXPECT_FALSE(b.compare(0, a.size(), a) == 0) << a << " is a prefix of " << b;
    }
  }
}

// Left-aligns the code in width bits and fills up with zeros, as if zeros followed it in the
// stream: Peek("01", 6) is 010000, or 16. A code longer than width loses its tail.
uint32_t Peek(const std::string& code, int width) {
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) {
    v = (v << 1) | (i < static_cast<int>(code.size()) && code[static_cast<size_t>(i)] == '1' ? 1u : 0u);
  }
  return v;
}

TEST(VlcTablesTest, EveryTableIsPrefixFree) {
  ExpectPrefixFree(kMacroblockAddressIncrement);
  ExpectPrefixFree(kMacroblockTypeI);
  ExpectPrefixFree(kMacroblockTypeP);
  ExpectPrefixFree(kMacroblockTypeB);
  ExpectPrefixFree(kDctDcSizeLuminance);
  ExpectPrefixFree(kDctDcSizeChrominance);
  ExpectPrefixFree(kDctCoefficientsZero);
  ExpectPrefixFree(kDctCoefficientsOne);
  ExpectPrefixFree(kCodedBlockPattern);
  ExpectPrefixFree(kMotionCode);
}

TEST(VlcTablesTest, CodedBlockPatternAndMotionCodeCoverEveryValue) {
  std::set<int> patterns, motions;
  for (const VlcCode& c : kCodedBlockPattern) patterns.insert(c.value);
  for (const VlcCode& c : kMotionCode) motions.insert(c.value);
  EXPECT_EQ(patterns.size(), 64u);
  EXPECT_EQ(*patterns.rbegin(), 63);
  // Sets drop duplicates, so 33 distinct integers from -16 to 16 leave no gap.
  EXPECT_EQ(motions.size(), 33u);
  EXPECT_EQ(*motions.begin(), -16);
  EXPECT_EQ(*motions.rbegin(), 16);
  struct Case {
    bool motion;
    const char* code;
    int value, length;
  };
  // Motion codes include their sign as the last bit, so 010 is 1 and 011 is -1. A length of 0
  // expects no code, and the value is then not compared.
  for (const Case& c : {Case{false, "111", 60, 3}, Case{false, "000000001", 0, 9}, Case{false, "00011111", 7, 8},
                        Case{false, "000000010", 39, 9}, Case{true, "1", 0, 1}, Case{true, "011", -1, 3},
                        Case{true, "010", 1, 3}, Case{true, "00000011001", -16, 11}, Case{true, "00000110", 7, 8},
                        Case{true, "00000010000", 0, 0}, Case{true, "00000000000", 0, 0}}) {
    const VlcLeaf leaf = c.motion ? kMotionCodeLookup[Peek(c.code, 11)] : kCodedBlockPatternLookup[Peek(c.code, 9)];
    EXPECT_EQ(leaf.length, c.length) << c.code;
    if (c.length != 0) {
      EXPECT_EQ(leaf.value, c.value) << c.code;
    }
  }
  EXPECT_EQ(kCodedBlockPatternLookup[0].length, 0);  // 0000 0000 0 is no code
}

TEST(VlcTablesTest, LookupsGiveTheStandardsEntries) {
  EXPECT_EQ(kMbAddressLookup[Peek("1", 11)].value, 1);
  EXPECT_EQ(kMbAddressLookup[Peek("00000011000", 11)].value, 33);
  EXPECT_EQ(kMbAddressLookup[Peek("00000011000", 11)].length, 11);
  EXPECT_EQ(kMbAddressLookup[Peek("0000010000", 11)].value, 25);
  EXPECT_EQ(kMbAddressLookup[Peek("00000001000", 11)].value, kMbAddressEscape);
  EXPECT_EQ(kMbAddressLookup[Peek("00000001111", 11)].length, 0);  // stuffing is not MPEG-2
  EXPECT_EQ(kMbTypeILookup[Peek("01", 6)].value, kMbQuant | kMbIntra);
  EXPECT_EQ(kMbTypePLookup[Peek("000001", 6)].value, kMbQuant | kMbIntra);
  EXPECT_EQ(kMbTypePLookup[Peek("001", 6)].value, kMbMotionForward);
  EXPECT_EQ(kMbTypeBLookup[Peek("00010", 6)].value, kMbQuant | kMbMotionForward | kMbMotionBackward | kMbPattern);
  EXPECT_EQ(kMbTypePLookup[Peek("000000", 6)].length, 0);
  EXPECT_EQ(kDcSizeLumaLookup[Peek("100", 9)].value, 0);
  EXPECT_EQ(kDcSizeLumaLookup[Peek("111111111", 9)].value, 11);
  EXPECT_EQ(kDcSizeLumaLookup[Peek("111111111", 9)].length, 9);
  EXPECT_EQ(kDcSizeChromaLookup[Peek("00", 10)].value, 0);
  EXPECT_EQ(kDcSizeChromaLookup[Peek("1111111110", 10)].value, 10);
  EXPECT_EQ(kDcSizeChromaLookup[Peek("1111111111", 10)].value, 11);
}

TEST(VlcTablesTest, DctCodesDecodeToTheirRunAndLevel) {
  struct Case {
    bool tableOne;
    const char* code;
    int run, level, length;
  };
  // The expected length leaves out the sign bit that follows a run/level code: 0000000111010 has
  // 13 bits but a length of 12.
  const Case checked[] = {
      {false, "10", kDctEndOfBlock, 0, 2},
      {false, "11", 0, 1, 2},
      {false, "011", 1, 1, 3},
      {false, "000001", kDctEscape, 0, 6},
      {false, "00100110", 0, 5, 8},
      {false, "0000000111010", 0, 8, 12},  // 0000 0001 1101 s
      {false, "000000000111110", 0, 16, 14},
      {false, "0000000000010000", 1, 18, 16},
      {false, "0000000000011111", 27, 1, 16},
      {true, "0110", kDctEndOfBlock, 0, 4},
      {true, "10", 0, 1, 2},
      {true, "110", 0, 2, 3},
      {true, "000001", kDctEscape, 0, 6},
      {true, "11111011", 0, 13, 8},
      {true, "000000100", 5, 2, 9},
      {true, "0000000000011011", 31, 1, 16},
  };
  for (const Case& c : checked) {
    const DctLeaf leaf = LookupDct(c.tableOne ? kDctOneLookup : kDctZeroLookup, Peek(c.code, 16));
    EXPECT_EQ(leaf.run, c.run) << c.code;
    EXPECT_EQ(leaf.level, c.level) << c.code;
    EXPECT_EQ(leaf.length, c.length) << c.code;
  }
  // Both tables hold the same 111 run/level pairs.
  for (const auto* table : {&kDctCoefficientsZero, &kDctCoefficientsOne}) {
    std::set<std::pair<int, int>> pairs;
    for (const DctCode& c : *table) {
      // Runs from kDctEndOfBlock up are markers, not coefficients, and must stay out of the pair
      // count.
      if (c.run < kDctEndOfBlock) pairs.insert({c.run, c.level});
    }
    EXPECT_EQ(pairs.size(), 111u);
    EXPECT_EQ(std::size(*table), 113u);
  }
  EXPECT_EQ(LookupDct(kDctZeroLookup, 0).length, 0);  // sixteen zeros are no code
}

// The signed nine-bit lookup against the two-level one and the sign bit behind the code, for
// every peek it serves (all but those of six leading zeros), in both tables.
TEST(VlcTablesTest, SignedShortLookupMatchesTheCodeAndItsSignBit) {
  struct Tables {
    const DctLookup& twoLevel;
    const std::array<DctSignedLeaf, 512>& signedShort;
  };
  for (const Tables& t : {Tables{kDctZeroLookup, kDctZeroSignedLookup}, Tables{kDctOneLookup, kDctOneSignedLookup}}) {
    int codes = 0;
    // Seventeen bits hold the longest code, 16 bits, and its sign. Starting at 2048 skips the
    // peeks with six leading zeros. Dropping one bit gives the two-level index, dropping eight the
    // nine-bit one, so each short entry is checked against all 256 continuations.
    for (uint32_t peek17 = 1u << 11; peek17 < (1u << 17); ++peek17) {
      const DctLeaf leaf = LookupDct(t.twoLevel, peek17 >> 1);
      const DctSignedLeaf s = t.signedShort[peek17 >> 8];
      if (leaf.length == 0) {
        ASSERT_EQ(s.run, kDctNoCode) << peek17;
        ASSERT_EQ(s.length, 0) << peek17;
        continue;
      }
      ++codes;
      ASSERT_EQ(s.run, leaf.run) << peek17;
      // Markers have no sign bit behind them, so the lengths must be equal here.
      if (leaf.run >= kDctEndOfBlock) {
        ASSERT_EQ(s.length, leaf.length) << peek17;
        continue;
      }
      // The sign is the bit right after the code. For 11 in table zero the length is 2, so bit 14
      // is the sign: 111 gives level -1 and length 3.
      const bool negative = ((peek17 >> (16 - leaf.length)) & 1) != 0;
      ASSERT_EQ(s.length, leaf.length + 1) << peek17;
      ASSERT_EQ(s.level, negative ? -leaf.level : leaf.level) << peek17;
    }
    EXPECT_EQ(codes, (1 << 17) - (1 << 11));  // every peek not of six zeros starts a code
  }
}

}  // namespace
}  // namespace nemra
