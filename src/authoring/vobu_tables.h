// What the title VOB writer recorded about the VOBUs of the title it just wrote, as the passes
// over the written NAV packs read it.
#pragma once

#include <cstdint>
#include <span>

namespace nemra {

// One entry per VOBU in each span, all of the same length (the VOBU count).
struct VobuTables {
  std::span<const uint32_t> vobuAdr;    // title-relative sector of each NAV pack
  std::span<const uint8_t> vobuVobNo;   // number (1-9) of the VOB file holding it
  std::span<const uint8_t> vobuCellNo;  // 1-based cell number
  std::span<const uint32_t> vobuSPtm;   // VOBU_S_PTM of each NAV pack, 90 kHz
  std::span<const uint32_t> vobuEPtm;   // VOBU_E_PTM of each NAV pack, 90 kHz
  int32_t lastVideoVobu = 0;            // last VOBU with a video pack
  int32_t vobSectorLimit = 0;           // sectors in every VOB file but the last
};

}  // namespace nemra
