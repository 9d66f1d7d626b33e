// Reading back what the time list and project files hold, for their tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "workspace/time_list_lines.h"

namespace nemra::test {

inline std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

inline std::string ReadAll(const std::string& path) { return ReadWholeFile(path, size_t{64} << 20).value_or(""); }

// The little-endian i32 at offset, 0 past the end.
inline int32_t I32At(const std::string& bytes, size_t offset) {
  int32_t v = 0;
  if (offset + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

inline std::vector<std::string> LinesOf(const TimeListLines& lines) {
  std::vector<std::string> out;
  for (size_t i = 0; i < lines.Count(); ++i) out.emplace_back(lines.Item(i));
  return out;
}

// True when every byte of the block is zero.
template <typename Block>
bool IsZero(const Block& block) {
  static const auto zero = std::make_unique<Block>();
  return std::memcmp(&block, zero.get(), sizeof block) == 0;
}

}  // namespace nemra::test
