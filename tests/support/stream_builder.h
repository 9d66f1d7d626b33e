// Synthetic MPEG-2 program streams for tests: exact 2048-byte packs with chosen header and
// NAV pack fields, so a test controls every byte the input side reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "format/nav_pack.h"
#include "support/test_paths.h"

namespace nemra {

// The NAV pack fields a test chooses. The rest of the pack gets fixed, valid values: a DVD
// system header, PCI and DSI packets with NV_PCK_LBN = the pack's sector in the stream and
// DSI NV_PCK_SCR = scr.
struct NavFields {
  uint32_t scr = 0;                          // low 32 bits of the SCR base, 90 kHz ticks
  bool scrBit32 = false;                     // bit 32 of the 33-bit SCR base
  uint8_t cellElapsed[4] = {0, 0, 0, 0xC0};  // C_ELTM: BCD h, m, s, frames + rate bits
  uint32_t vobuSPtm = 0;                     // PCI VOBU_S_PTM, 90 kHz
  uint32_t vobuEPtm = 0;                     // PCI VOBU_E_PTM, 90 kHz
  uint32_t vobuEa = 0;                       // VOBU_EA: sectors to the VOBU's last pack
  uint8_t smlCategoryHigh = 0;               // high byte of the seamless category
  uint16_t marker = 0;                       // bytes 2032-2033, e.g. kMarkerChapterStart
  uint16_t writerMarker = 0;                 // bytes 2034-2035, e.g. kMarkerWrittenHere
};

// How StreamBuilder::AppendVobus lays out a run of VOBUs.
struct VobuPlan {
  uint32_t packsPerVobu = 3;          // packs after each NAV pack; VOBU_EA is set to this
  uint32_t firstScr = 0;              // SCR of the run's first NAV pack
  uint32_t scrStep = 45000;           // ticks from NAV pack to NAV pack (45,000 = 0.5 s)
  std::vector<int> cellStarts = {0};  // VOBU indexes within the run that begin a cell
  // Called for every VOBU once the defaults are filled in; may change any field (markers,
  // category bits, even a wrong VOBU_EA). The number of packs written stays packsPerVobu.
  std::function<void(int vobu, NavFields& nav)> adjust;
};

// Appends packs to an in-memory stream. Every Append returns the index of the sector it added.
class StreamBuilder {
 public:
  // Pack header (14 bytes, no stuffing), system header at 14, PCI packet at 38, DSI at 1024.
  size_t AppendNavPack(const NavFields& nav);
  // Pack header and one video PES packet (stream 0xE0) filling the sector.
  size_t AppendVideoPack(uint32_t scr);
  // Pack header and one audio PES packet filling the sector: private stream 1 with the given
  // substream (0x80.. AC-3, 0x88.. DTS, 0xA0.. LPCM), or for 0xC0..0xC7 an MPEG audio packet
  // with that stream id.
  size_t AppendAudioPack(uint32_t scr, uint8_t substream = 0x80);
  // Pack header and one private stream 1 packet of sub-picture substream id (0x20..0x3F).
  size_t AppendSubpicturePack(uint32_t scr, uint8_t id = 0x20);
  // Pack header with nStuffing (1..7) stuffing bytes, then a system header and padding. The
  // system header starts after the stuffing, so this is a pack but not a NAV pack.
  size_t AppendPackWithStuffing(uint32_t scr, uint8_t nStuffing);
  // 2048 bytes of fill: no pack start code unless a test picks bytes that make one.
  size_t AppendDamagedSector(uint8_t fill);
  // count VOBUs as laid out by plan; returns the sector index of each NAV pack. C_ELTM is
  // 00:00:00 (frames 0, rate bits 0xC0) at cell starts; elsewhere it is the time since the
  // last cell start at 30 frames/s (at least one frame), counted from one step before the run
  // when the run does not begin with a cell start. VOBU_S_PTM is the NAV pack's SCR and
  // VOBU_E_PTM the next NAV pack's, so the VOBUs' presentation times join. Packs inside a VOBU are video packs, the
  // second one an AC-3 audio pack, with SCRs spread evenly up to the next NAV pack.
  std::vector<size_t> AppendVobus(int count, const VobuPlan& plan);

  size_t SectorCount() const { return bytes_.size() / kSectorSize; }
  size_t size() const { return bytes_.size(); }
  const uint8_t* data() const { return bytes_.data(); }
  uint8_t* data() { return bytes_.data(); }
  // Start of sector index (for tests that damage or inspect single packs).
  const uint8_t* sector(size_t index) const { return bytes_.data() + index * kSectorSize; }
  uint8_t* sector(size_t index) { return bytes_.data() + index * kSectorSize; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  // Writes the stream to path, replacing the file. False when it cannot be written whole.
  bool WriteTo(const std::string& path) const;

 private:
  size_t NewSector();
  std::vector<uint8_t> bytes_;
};

}  // namespace nemra
