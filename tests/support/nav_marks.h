// The NAV pack markers of a converted VOB as one letter per VOBU: C for a cell start (5A A5),
// M for a chapter mark (5B B5), '.' for neither.
#pragma once

#include <string>

#include "format/byte_order.h"
#include "format/nav_pack.h"

namespace nemra {

inline std::string NavMarks(const std::string& vob) {
  std::string marks;
  for (size_t at = 0; at + kSectorSize <= vob.size(); at += kSectorSize) {
    const auto* s = reinterpret_cast<const uint8_t*>(vob.data() + at);
    if (!IsNavPack(s)) continue;
    const uint32_t m = GetBE16(s + kNavMarker);
    marks += m == kMarkerCellStart ? 'C' : m == kMarkerChapterStart ? 'M' : '.';
  }
  return marks;
}

}  // namespace nemra
