// The menu import's settings and jump tables, kept in projects as one 80,876-byte image.
// The menu import defines the fields inside; until then the image is carried as held.
#pragma once

#include <cstdint>

namespace nemra {

constexpr size_t kMenuImportStateSize = 80876;

#pragma pack(push, 1)
struct MenuImportState {
  uint8_t bytes[kMenuImportStateSize];
};
#pragma pack(pop)

static_assert(sizeof(MenuImportState) == 80876);

}  // namespace nemra
