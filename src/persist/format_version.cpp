/*
 * Checks the kind for null and length, then copies the magic by size, since it has no NUL.
 */
#include "persist/format_version.h"

#include <cstring>

namespace nemra {

std::string FormatMagic(const char* kind) {
  if (kind == nullptr || std::strlen(kind) != kFormatKindSize) return {};
  const std::array<char, kFormatMagicSize> magic = BuildFormatMagic(kind);
  return std::string(magic.data(), magic.size());
}

}  // namespace nemra
