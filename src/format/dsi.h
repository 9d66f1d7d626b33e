// The data search information (DSI) packet of a NAV pack, at its offsets within the 2048-byte
// pack (DSI data from 0x407). All multi-byte fields are big-endian. VOBU_SRI has its own
// header, format/vobu_sri.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

// DSI_GI.
constexpr size_t kDsiNvPckScr = 0x407;      // 4: the low 32 bits of this pack's SCR base
constexpr size_t kDsiNvPckLbn = 0x40B;      // 4: sector of this pack in the title
constexpr size_t kDsiVobuEa = 0x40F;        // 4: VOBU_EA, sectors from this NAV pack to the VOBU's last pack
constexpr size_t kDsiVobu1stRefEa = 0x413;  // 4: sectors to the end of the 1st reference picture
constexpr size_t kDsiVobu2ndRefEa = 0x417;  // 4: ... of the 2nd
constexpr size_t kDsiVobu3rdRefEa = 0x41B;  // 4: ... of the 3rd
constexpr size_t kDsiVobuVobIdn = 0x41F;    // 2: VOB id
constexpr size_t kDsiVobuCIdn = 0x421;      // 2: reserved byte and cell id, one 16-bit field here
constexpr size_t kDsiCEltm = 0x423;         // 4: C_ELTM, as in the PCI

// SML_PBI: category (2), ILVU end address (4), next ILVU start (4) and size (2).
constexpr size_t kDsiSmlPbi = 0x427;
constexpr size_t kDsiSmlCategory = kDsiSmlPbi;  // 1: high byte of the seamless playback category
constexpr size_t kDsiSmlPbiHeadLen = 12;
constexpr size_t kDsiVobVSPtm = 0x433;  // 4: VOB_V_S_PTM, first video presentation time of the VOB
constexpr size_t kDsiVobVEPtm = 0x437;  // 4: VOB_V_E_PTM, end of the VOB's video presentation
constexpr size_t kDsiSmlAgli = 0x4BB;   // SML_AGLI: 9 angle ILVU addresses and sizes
constexpr size_t kDsiSmlAgliLen = 54;
constexpr size_t kDsiVobuSri = 0x4F1;  // VOBU_SRI: 42 search pointers
constexpr size_t kDsiVobuSriLen = 168;
constexpr size_t kDsiSynci = 0x599;  // SYNCI: 8 audio and 32 sub-picture sync addresses
constexpr size_t kDsiSynciLen = 144;

// Bits of the category's high byte.
constexpr uint8_t kSmlIlvuStart = 0x20;  // interleaved-unit start
constexpr uint8_t kSmlIlvuAny = 0x70;    // unit end, unit start, interleaved unit

}  // namespace nemra
