/*
 * Opens the file anew for a single sector and gives the stored end only after a full sector was
 * read and recognised as a NAV pack.
 */
#include "input/vobu_end.h"

#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "platform/file.h"

namespace nemra {

std::optional<uint32_t> ReadVobuEnd(const std::string& path, int64_t sector) {
  if (sector < 0) return std::nullopt;
  File f = File::Open(path, FileMode::Read);
  if (!f) return std::nullopt;
  uint8_t pack[kSectorSize];
  if (f.ReadAt(sector * static_cast<int64_t>(kSectorSize), pack, kSectorSize) != kSectorSize) return std::nullopt;
  if (!IsNavPack(pack)) return std::nullopt;
  return GetBE32(pack + kDsiVobuEa);
}

}  // namespace nemra
