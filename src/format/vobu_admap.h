// VOBU_ADMAP, the VOBU address map (VTS_VOBU_ADMAP of the titles). Offsets from the map's
// start; fields are big-endian.
#pragma once

#include <cstddef>

namespace nemra {

constexpr size_t kVobuAdmapLastByte = 0x00;  // 4 bytes: end address of the map
constexpr size_t kVobuAdmapHeaderSize = 4;
constexpr size_t kVobuAdmapEntrySize = 4;  // title VOB sector of a VOBU's NAV pack

}  // namespace nemra
