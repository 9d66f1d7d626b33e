// Fixed 260-byte path fields of the stored records (UTF-8, NUL-terminated).
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace nemra {

constexpr size_t kPathFieldSize = 260;

// Shown when a path does not fit its field; it is refused, never cut.
inline constexpr char kPathTooLongMessage[] = "パス名が長過ぎます（259バイトまで）.";
using PathField = char[kPathFieldSize];

// The text of a field, never reading past its end even when no NUL is stored.
inline std::string FieldText(const char (&field)[kPathFieldSize]) {
  return std::string(field, strnlen(field, kPathFieldSize));
}

// Stores text in a field; refuses (returns false, field unchanged) text that does not fit
// with its terminating NUL rather than cutting a path.
inline bool SetFieldText(char (&field)[kPathFieldSize], std::string_view text) {
  if (text.size() >= kPathFieldSize || text.find('\0') != std::string_view::npos) return false;
  std::memset(field, 0, kPathFieldSize);
  std::memcpy(field, text.data(), text.size());
  return true;
}

}  // namespace nemra
