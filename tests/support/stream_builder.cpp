#include "support/stream_builder.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "format/byte_order.h"

namespace nemra {
namespace {

constexpr uint32_t kMuxRate = 25200;  // 50 bytes/s units: the DVD rate of 10.08 Mbit/s

// Positions of the DVD NAV pack layout.
constexpr size_t kPciPacket = 38;  // 00 00 01 BF, length, substream 0x00
constexpr size_t kPciPacketLength = 0x3D4;
constexpr size_t kPciData = 45;      // PCI_GI.NV_PCK_LBN
constexpr size_t kNavVobuSPtm = 57;  // PCI_GI.VOBU_S_PTM
constexpr size_t kNavVobuEPtm = 61;  // PCI_GI.VOBU_E_PTM
constexpr size_t kDsiPacket = 1024;  // 00 00 01 BF, length, substream 0x01
constexpr size_t kDsiPacketLength = 0x3FA;
constexpr size_t kDsiData = 1031;  // DSI_GI.NV_PCK_SCR
constexpr size_t kDsiNavPackLbn = 1035;
constexpr size_t kDsiCellElapsedTime = 1059;  // DSI_GI.C_ELTM

constexpr uint8_t kStreamVideo = 0xE0;
constexpr uint8_t kStreamPrivate1 = 0xBD;
constexpr uint8_t kStreamPadding = 0xBE;
constexpr uint8_t kStreamPrivate2 = 0xBF;

uint8_t Byte(uint64_t v) { return static_cast<uint8_t>(v & 0xFFu); }

void PutStartCode(uint8_t* p, uint8_t id) {
  p[0] = 0x00;
  p[1] = 0x00;
  p[2] = 0x01;
  p[3] = id;
}

// MPEG-2 pack header: '01', the 33-bit SCR base and 9-bit extension (0) split by marker bits,
// the mux rate with its two marker bits, then 5 reserved bits and the stuffing length.
// Returns the header length.
size_t WritePackHeader(uint8_t* s, uint32_t scr, bool bit32, uint8_t stuffing) {
  const uint64_t base = (uint64_t{bit32 ? 1u : 0u} << 32) | scr;
  PutStartCode(s, 0xBA);
  s[4] = Byte(0x44 | (((base >> 30) & 0x07) << 3) | ((base >> 28) & 0x03));
  s[5] = Byte(base >> 20);
  s[6] = Byte((((base >> 15) & 0x1F) << 3) | 0x04 | ((base >> 13) & 0x03));
  s[7] = Byte(base >> 5);
  s[8] = Byte(((base & 0x1F) << 3) | 0x04);  // extension bits 8-7 are 0
  s[9] = 0x01;                               // extension bits 6-0 are 0, marker
  const uint32_t rate = (kMuxRate << 2) | 0x03;
  s[10] = Byte(rate >> 16);
  s[11] = Byte(rate >> 8);
  s[12] = Byte(rate);
  s[13] = Byte(0xF8u | (stuffing & 0x07u));
  std::memset(s + kPackHeaderLen, 0xFF, stuffing & 0x07u);
  return kPackHeaderLen + (stuffing & 0x07u);
}

// The system header DVD NAV packs carry: rate bound, one audio and one video bound, and
// buffer bounds for video, MPEG audio, private stream 1 and private stream 2. 24 bytes.
size_t WriteSystemHeader(uint8_t* p) {
  static constexpr uint8_t kBody[] = {0x80, 0xC4, 0xE1,   // marker, rate bound 25200, marker
                                      0x04, 0xE1, 0x7F,   // bounds, locks, reserved
                                      0xB9, 0xE0, 0xE8,   // all video: 232 KiB
                                      0xB8, 0xC0, 0x20,   // all MPEG audio: 32 x 128 bytes
                                      0xBD, 0xE0, 0x3A,   // private stream 1: 58 KiB
                                      0xBF, 0xE0, 0x02};  // private stream 2: 2 KiB
  PutStartCode(p, 0xBB);
  PutBE16(p + 4, sizeof kBody);
  std::memcpy(p + 6, kBody, sizeof kBody);
  return 6 + sizeof kBody;
}

// A PES packet from p to end: start code, length, then for every stream but padding and
// private stream 2 the MPEG-2 header flags without PTS. Returns where the payload begins.
uint8_t* BeginPes(uint8_t* p, const uint8_t* end, uint8_t id) {
  PutStartCode(p, id);
  PutBE16(p + 4, static_cast<uint32_t>(end - p - 6));
  if (id == kStreamPadding || id == kStreamPrivate2) return p + 6;
  p[6] = 0x80;  // '10', not scrambled, no flags
  p[7] = 0x00;  // no PTS/DTS, no extensions
  p[8] = 0x00;  // header data length
  return p + 9;
}

// DVD time code of a frame count at 30 frames/s: BCD hours, minutes, seconds, frames + 0xC0.
void PutTimeCode(uint8_t* p, uint32_t frames) {
  auto bcd = [](uint32_t v) { return static_cast<uint8_t>((((v / 10) % 10) << 4) | (v % 10)); };
  p[0] = bcd(frames / 108000);
  p[1] = bcd(frames / 1800 % 60);
  p[2] = bcd(frames / 30 % 60);
  p[3] = static_cast<uint8_t>(bcd(frames % 30) | 0xC0);
}

}  // namespace

size_t StreamBuilder::NewSector() {
  const size_t index = SectorCount();
  bytes_.resize(bytes_.size() + kSectorSize, 0);
  return index;
}

size_t StreamBuilder::AppendNavPack(const NavFields& nav) {
  const size_t index = NewSector();
  uint8_t* s = sector(index);
  WritePackHeader(s, nav.scr, nav.scrBit32, 0);
  WriteSystemHeader(s + kSystemHeaderStart);

  uint8_t* pci = BeginPes(s + kPciPacket, s + kDsiPacket, kStreamPrivate2);
  pci[0] = 0x00;  // PCI substream
  PutBE32(s + kPciData, static_cast<uint32_t>(index));
  PutBE32(s + kNavVobuSPtm, nav.vobuSPtm);
  PutBE32(s + kNavVobuEPtm, nav.vobuEPtm);
  std::memcpy(s + kPciCEltm, nav.cellElapsed, 4);

  uint8_t* dsi = BeginPes(s + kDsiPacket, s + kSectorSize, kStreamPrivate2);
  dsi[0] = 0x01;  // DSI substream
  PutBE32(s + kDsiData, nav.scr);
  PutBE32(s + kDsiNavPackLbn, static_cast<uint32_t>(index));
  PutBE32(s + kDsiVobuEa, nav.vobuEa);
  std::memcpy(s + kDsiCellElapsedTime, nav.cellElapsed, 4);
  s[kDsiSmlCategory] = nav.smlCategoryHigh;
  PutBE16(s + kNavMarker, nav.marker);
  PutBE16(s + kNavWriterMarker, nav.writerMarker);
  return index;
}

size_t StreamBuilder::AppendVideoPack(uint32_t scr) {
  const size_t index = NewSector();
  uint8_t* s = sector(index);
  const size_t h = WritePackHeader(s, scr, false, 0);
  uint8_t* payload = BeginPes(s + h, s + kSectorSize, kStreamVideo);
  std::fill(payload, s + kSectorSize, uint8_t{0xFF});
  return index;
}

size_t StreamBuilder::AppendAudioPack(uint32_t scr, uint8_t substream) {
  const size_t index = NewSector();
  uint8_t* s = sector(index);
  const size_t h = WritePackHeader(s, scr, false, 0);
  uint8_t* payload;
  if (substream >= 0xC0 && substream <= 0xC7) {
    payload = BeginPes(s + h, s + kSectorSize, substream);
  } else {
    payload = BeginPes(s + h, s + kSectorSize, kStreamPrivate1);
    *payload++ = substream;
    // Audio substreams carry a frame count and a first-access-unit pointer; LPCM adds three
    // more bytes of format fields.
    const size_t extra = (substream >= 0xA0 && substream <= 0xA7) ? 6 : 3;
    payload[0] = 0x01;
    PutBE16(payload + 1, 0x0001);
    std::memset(payload + 3, 0, extra - 3);
    payload += extra;
  }
  std::fill(payload, s + kSectorSize, uint8_t{0xFF});
  return index;
}

size_t StreamBuilder::AppendSubpicturePack(uint32_t scr, uint8_t id) {
  const size_t index = NewSector();
  uint8_t* s = sector(index);
  const size_t h = WritePackHeader(s, scr, false, 0);
  uint8_t* payload = BeginPes(s + h, s + kSectorSize, kStreamPrivate1);
  *payload++ = id;
  std::fill(payload, s + kSectorSize, uint8_t{0xFF});
  return index;
}

size_t StreamBuilder::AppendPackWithStuffing(uint32_t scr, uint8_t nStuffing) {
  const size_t index = NewSector();
  uint8_t* s = sector(index);
  const size_t h = WritePackHeader(s, scr, false, nStuffing);
  const size_t sys = h + WriteSystemHeader(s + h);
  uint8_t* payload = BeginPes(s + sys, s + kSectorSize, kStreamPadding);
  std::fill(payload, s + kSectorSize, uint8_t{0xFF});
  return index;
}

size_t StreamBuilder::AppendDamagedSector(uint8_t fill) {
  const size_t index = NewSector();
  std::memset(sector(index), fill, kSectorSize);
  return index;
}

std::vector<size_t> StreamBuilder::AppendVobus(int count, const VobuPlan& plan) {
  std::vector<size_t> navs;
  if (count <= 0) return navs;
  navs.reserve(static_cast<size_t>(count));
  const uint32_t k = plan.packsPerVobu;
  const uint32_t framesPerStep = plan.scrStep / 3000;  // 90,000 ticks / 30 frames
  int lastCellStart = -1;
  for (int i = 0; i < count; ++i) {
    const bool cellStart = std::find(plan.cellStarts.begin(), plan.cellStarts.end(), i) != plan.cellStarts.end();
    if (cellStart) lastCellStart = i;
    NavFields nav;
    nav.scr = plan.firstScr + static_cast<uint32_t>(i) * plan.scrStep;
    nav.vobuEa = k;
    nav.vobuSPtm = nav.scr;
    nav.vobuEPtm = nav.scr + plan.scrStep;
    const uint32_t steps = static_cast<uint32_t>(i - lastCellStart);
    PutTimeCode(nav.cellElapsed, cellStart ? 0 : std::max<uint32_t>(1, steps * framesPerStep));
    if (plan.adjust) plan.adjust(i, nav);
    navs.push_back(AppendNavPack(nav));
    for (uint32_t j = 1; j <= k; ++j) {
      const uint32_t scr = nav.scr + static_cast<uint32_t>(uint64_t{plan.scrStep} * j / (k + 1));
      if (j == 2) {
        AppendAudioPack(scr, 0x80);
      } else {
        AppendVideoPack(scr);
      }
    }
  }
  return navs;
}

bool StreamBuilder::WriteTo(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace nemra
