// The format version and magic shared by the history, time list and project files.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace nemra {

// Written into every file's magic as four upper-case hex digits.
constexpr int kFormatVersion = 0x232;
static_assert(kFormatVersion >= 0 && kFormatVersion <= 0xFFFF, "the magic holds four hex digits");

// "NEMRAWARE" + "%04X" of the version + a three-letter kind; stored without a NUL.
constexpr size_t kFormatMagicSize = 16;
constexpr std::string_view kFormatMagicPrefix = "NEMRAWARE";
constexpr size_t kFormatKindSize = 3;

// The magic of one file kind ("HST", "TIM", "PRJ"), built at compile time where the kind is
// a constant. A kind that is not exactly three characters gives all NULs, which no file matches.
constexpr std::array<char, kFormatMagicSize> BuildFormatMagic(std::string_view kind) {
  std::array<char, kFormatMagicSize> magic{};
  if (kind.size() != kFormatKindSize) return magic;
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  size_t at = 0;
  for (char c : kFormatMagicPrefix) magic[at++] = c;
  for (int shift = 12; shift >= 0; shift -= 4) {
    magic[at++] = kHexDigits[static_cast<size_t>((kFormatVersion >> shift) & 0xF)];
  }
  for (char c : kind) magic[at++] = c;
  return magic;
}

// The same as text; empty when the kind is not three characters.
std::string FormatMagic(const char* kind);

}  // namespace nemra
