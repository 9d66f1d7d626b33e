/*
 * Reads the table start sectors of an information file, checks them all against the image, then
 * derives each size from the nearest higher start.
 */
#include "menuimport/ifo_tables.h"

#include "format/byte_order.h"

namespace nemra {

std::optional<IfoTables> ReadIfoTables(std::span<const uint8_t> image, std::span<const size_t> fields) {
  constexpr size_t kSector = 2048;
  IfoTables t;
  t.count = fields.size();
  if (image.size() < kSector || fields.size() > t.start.size()) return std::nullopt;
  const auto sectors = static_cast<uint32_t>(image.size() / kSector);
  for (size_t i = 0; i < fields.size(); ++i) {
    t.start[i] = GetBE32(image.data() + fields[i]);
    if (t.start[i] != 0 && t.start[i] >= sectors) return std::nullopt;
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    if (t.start[i] == 0) continue;
    uint32_t next = sectors;
    for (size_t j = 0; j < fields.size(); ++j) {
      if (j == i || t.start[j] == 0) continue;
      if (t.start[j] == t.start[i]) return std::nullopt;
      // The fields need not hold ascending starts, so all the others are searched: starts 9, 1 and
      // 5 in a 12-sector image give sizes 3, 4 and 4.
      if (t.start[j] > t.start[i] && t.start[j] < next) next = t.start[j];
    }
    t.size[i] = next - t.start[i];
  }
  return t;
}

}  // namespace nemra
