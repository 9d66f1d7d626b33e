// Test helper: bytes from a string of '0' and '1' (other characters ignored), zero-filled to
// whole bytes and followed by the reader's padding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/bit_reader.h"

namespace nemra::testing {

struct BitString {
  std::vector<uint8_t> bytes;
  size_t size = 0;  // valid bytes, without the padding
};

inline BitString MakeBits(const std::string& bits) {
  BitString out;
  size_t n = 0;
  for (char c : bits) {
    if (c != '0' && c != '1') continue;
    if (n % 8 == 0) out.bytes.push_back(0);
    if (c == '1') out.bytes.back() = static_cast<uint8_t>(out.bytes.back() | (0x80 >> (n % 8)));
    ++n;
  }
  out.size = out.bytes.size();
  out.bytes.resize(out.size + kBitReaderPadding, 0);
  return out;
}

}  // namespace nemra::testing
