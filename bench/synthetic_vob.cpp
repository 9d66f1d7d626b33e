/*
 * Plans sets of synthetic VOB files and writes them to disk. A plan holds just paths and VOBU
 * lengths; MakeVobSet turns each length into one NAV pack followed by media packs. Sector number,
 * SCR and VOBU index run on across the files of a set, so the files must be handled in order and a
 * reused file has to advance all three.
 */
#include "synthetic_vob.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "platform/file.h"
#include "platform/fs.h"

namespace nemra::bench {
namespace {

constexpr int64_t kMaxVobSectors = int64_t{1} << 19;  // 1 GiB, the DVD limit of one VOB file
constexpr uint32_t kMinVobuSectors = 100;
constexpr uint32_t kMaxVobuSectors = 200;
constexpr int kAudioEvery = 8;        // every eighth pack of a VOBU is audio
constexpr uint32_t kMuxRate = 25200;  // 50-byte units: 10.08 Mbit/s
constexpr size_t kWriteChunk = size_t{16} << 20;

// NAV pack layout (PCI packet at 38, DSI packet at 1024).
constexpr size_t kPciPacket = 38;
// Packet start 38, 6 bytes of start code and length, 1 substream byte: 45. In the same way the DSI
// fields begin at 1024 + 7 = 1031.
constexpr size_t kPciNavPackLbn = 45;
constexpr size_t kDsiPacket = 1024;
constexpr size_t kDsiNavPackScr = 1031;
constexpr size_t kDsiNavPackLbn = 1035;
constexpr size_t kDsiCellElapsed = 1059;

uint8_t Byte(uint64_t v) { return static_cast<uint8_t>(v & 0xFFu); }

void PutStartCode(uint8_t* p, uint8_t id) {
  p[0] = 0x00;
  p[1] = 0x00;
  p[2] = 0x01;
  p[3] = id;
}

// MPEG-2 pack header without stuffing; 14 bytes.
void PutPackHeader(uint8_t* s, uint32_t scr) {
  const uint64_t base = scr;
  PutStartCode(s, 0xBA);
  // The SCR base is split around marker bits (the 0x04s), which must be 1. It comes from 32 bits,
  // so the field's 33rd bit stays 0. For scr 45000 bytes 4 to 9 are 44 00 0D 7E 44 01, with the
  // extension 0.
  s[4] = Byte(0x44 | (((base >> 30) & 0x07) << 3) | ((base >> 28) & 0x03));
  s[5] = Byte(base >> 20);
  s[6] = Byte((((base >> 15) & 0x1F) << 3) | 0x04 | ((base >> 13) & 0x03));
  s[7] = Byte(base >> 5);
  s[8] = Byte(((base & 0x1F) << 3) | 0x04);
  s[9] = 0x01;
  // A 22-bit rate and two marker bits: 25200 becomes 01 89 C3.
  const uint32_t rate = (kMuxRate << 2) | 0x03;
  s[10] = Byte(rate >> 16);
  s[11] = Byte(rate >> 8);
  s[12] = Byte(rate);
  s[13] = 0xF8;
}

// A PES packet from p to the end of the sector; returns where its payload starts.
uint8_t* PutPes(uint8_t* p, const uint8_t* end, uint8_t id, bool mpegHeader) {
  PutStartCode(p, id);
  // The length counts what follows the length field, hence minus 6: the PCI packet gets 1024 - 38
  // - 6 = 980.
  PutBE16(p + 4, static_cast<uint32_t>(end - p - 6));
  if (!mpegHeader) return p + 6;
  // No flags and a header data length of 0, so the packet carries no time stamps and the payload
  // follows at once.
  p[6] = 0x80;
  p[7] = 0x00;
  p[8] = 0x00;
  return p + 9;
}

// DVD time code at 30 frames/s: BCD hours, minutes, seconds, frames with the rate bits.
void PutTimeCode(uint8_t* p, uint32_t frames) {
  // Two decimal digits per byte. 5000 frames are 2 min 46 s and 20 frames, written as 00 02 46 E0,
  // where E0 is BCD 20 with the rate bits C0.
  auto bcd = [](uint32_t v) { return static_cast<uint8_t>((((v / 10) % 10) << 4) | (v % 10)); };
  p[0] = bcd(frames / 108000);
  p[1] = bcd(frames / 1800 % 60);
  p[2] = bcd(frames / 30 % 60);
  p[3] = static_cast<uint8_t>(bcd(frames % 30) | 0xC0);
}

void PutNavPack(uint8_t* s, uint32_t scr, uint32_t lbn, uint32_t vobuEa, uint32_t cellFrames) {
  // The write buffer is reused, so fields not set below would otherwise keep bytes of earlier
  // packs.
  std::memset(s, 0, kSectorSize);
  PutPackHeader(s, scr);
  static constexpr uint8_t kSystemHeader[] = {0x00, 0x00, 0x01, 0xBB, 0x00, 0x12, 0x80, 0xC4, 0xE1, 0x04, 0xE1, 0x7F,
                                              0xB9, 0xE0, 0xE8, 0xB8, 0xC0, 0x20, 0xBD, 0xE0, 0x3A, 0xBF, 0xE0, 0x02};
  std::memcpy(s + kSystemHeaderStart, kSystemHeader, sizeof kSystemHeader);
  uint8_t* pci = PutPes(s + kPciPacket, s + kDsiPacket, 0xBF, false);
  pci[0] = 0x00;
  PutBE32(s + kPciNavPackLbn, lbn);
  PutTimeCode(s + kPciCEltm, cellFrames);
  uint8_t* dsi = PutPes(s + kDsiPacket, s + kSectorSize, 0xBF, false);
  dsi[0] = 0x01;
  PutBE32(s + kDsiNavPackScr, scr);
  PutBE32(s + kDsiNavPackLbn, lbn);
  PutBE32(s + kDsiVobuEa, vobuEa);
  PutTimeCode(s + kDsiCellElapsed, cellFrames);
}

// Video (stream 0xE0) or AC-3 (private stream 1, substream 0x80) pack with a filler payload.
void PutMediaPack(uint8_t* s, uint32_t scr, bool audio) {
  PutPackHeader(s, scr);
  uint8_t* payload = PutPes(s + kPackHeaderLen, s + kSectorSize, audio ? 0xBD : 0xE0, true);
  if (audio) {
    payload[0] = 0x80;
    payload[1] = 0x01;
    PutBE16(payload + 2, 0x0001);
    payload += 4;
  }
  // The filler holds no zero byte, so it can never look like a start code.
  std::memset(payload, audio ? 0x77 : 0x55, static_cast<size_t>(s + kSectorSize - payload));
}

// Compares the size and the first sector only; the VOBU lengths inside an existing file are not
// checked against the plan.
bool HasExpectedFile(const VobFile& file) {
  const auto info = Stat(file.path);
  if (!info || info->isDirectory || info->size != file.Sectors() * static_cast<int64_t>(kSectorSize)) return false;
  File f = File::Open(file.path, FileMode::Read);
  uint8_t first[kSectorSize];
  return f && f.Read(first, kSectorSize) == kSectorSize && IsNavPack(first);
}

}  // namespace

int64_t VobFile::Sectors() const {
  int64_t n = 0;
  for (uint32_t v : vobuSectors) n += v;
  return n;
}

int64_t VobSet::Sectors() const {
  int64_t n = 0;
  for (const VobFile& f : files) n += f.Sectors();
  return n;
}

int64_t VobSet::Vobus() const {
  int64_t n = 0;
  for (const VobFile& f : files) n += static_cast<int64_t>(f.vobuSectors.size());
  return n;
}

std::vector<std::string> VobSet::Paths() const {
  std::vector<std::string> paths;
  for (const VobFile& f : files) paths.push_back(f.path);
  return paths;
}

VobSet PlanTitleSet(const std::string& dir, int64_t minBytes) {
  VobSet set;
  std::mt19937 random(20261218);  // mt19937's sequence is fixed by the standard
  // Rounded up to whole sectors: 5000 bytes need 3. With minBytes 0 the loop does not run and the
  // set has no files.
  const int64_t minSectors = (minBytes + static_cast<int64_t>(kSectorSize) - 1) / static_cast<int64_t>(kSectorSize);
  int64_t total = 0;
  VobFile* file = nullptr;
  int64_t inFile = 0;
  while (total < minSectors) {
    // Plain modulo instead of a standard distribution, whose results may differ between libraries.
    // The remainder of 101 gives 100 to 200, both included.
    const uint32_t length = kMinVobuSectors + static_cast<uint32_t>(random() % (kMaxVobuSectors - kMinVobuSectors + 1));
    if (file == nullptr || inFile + length > kMaxVobSectors) {
      set.files.push_back({dir + "/VTS_01_" + std::to_string(set.files.size() + 1) + ".VOB", {}});
      // Fetched again after each push_back, because growing the vector can move its elements and
      // leave the old pointer dangling.
      file = &set.files.back();
      inFile = 0;
    }
    file->vobuSectors.push_back(length);
    inFile += length;
    total += length;
  }
  return set;
}

VobSet PlanNavOnlySet(const std::string& path, int64_t vobus) {
  VobSet set;
  set.scrStep = 3003;  // one frame, so 262,143 VOBUs stay within the 32-bit SCR
  set.cellEvery = 1000;
  set.files.push_back({path, std::vector<uint32_t>(static_cast<size_t>(vobus), 1)});
  return set;
}

bool MakeVobSet(const VobSet& set, int& wrote) {
  wrote = 0;
  std::vector<uint8_t> chunk(kWriteChunk);
  uint32_t lbn = 0;  // sectors before this VOBU in the whole set
  uint64_t scr = 0;
  int64_t vobuIndex = 0;
  // 45000 / 3000 = 15 frames for a title set; 3003 / 3000 = 1 for a NAV-only set.
  const uint32_t framesPerVobu = set.scrStep / 3000;
  for (const VobFile& file : set.files) {
    if (HasExpectedFile(file)) {
      // Advance as if the file had been written, so that the next file gets the same sector
      // numbers and SCRs whether or not this one is reused.
      lbn += static_cast<uint32_t>(file.Sectors());
      scr += set.scrStep * file.vobuSectors.size();
      vobuIndex += static_cast<int64_t>(file.vobuSectors.size());
      continue;
    }
    std::fprintf(stderr, "writing %s (%lld MiB)\n", file.path.c_str(),
                 static_cast<long long>(file.Sectors() * static_cast<int64_t>(kSectorSize) >> 20));
    File out = File::Open(file.path, FileMode::Write);
    size_t used = 0;
    auto flush = [&]() {
      const bool ok = out.Write(chunk.data(), used);
      used = 0;
      return ok;
    };
    bool ok = static_cast<bool>(out);
    for (size_t v = 0; ok && v < file.vobuSectors.size(); ++v, ++vobuIndex) {
      const uint32_t length = file.vobuSectors[v];
      // Flush before a VOBU that would not fit, so each one is built in one piece. This relies on
      // no VOBU being longer than the chunk; 200 sectors are far below it.
      if (used + length * kSectorSize > chunk.size()) ok = flush();
      const uint32_t vobuScr = static_cast<uint32_t>(scr);
      const uint32_t cellVobu = static_cast<uint32_t>(vobuIndex % set.cellEvery);
      // Elapsed time restarts with each cell: VOBU 601 is number 1 of its cell and gets 15 frames.
      // The maximum keeps the time rising by a frame per VOBU if scrStep is below 3000, where
      // framesPerVobu is 0.
      PutNavPack(&chunk[used], vobuScr, lbn, length - 1, std::max<uint32_t>(cellVobu * framesPerVobu, cellVobu));
      for (uint32_t k = 1; k < length; ++k) {
        // Spreads the packs evenly over the VOBU's time: pack 60 of 120 lies 22500 ticks after the
        // NAV pack.
        const uint32_t packScr = vobuScr + static_cast<uint32_t>(uint64_t{set.scrStep} * k / length);
        PutMediaPack(&chunk[used + k * kSectorSize], packScr, k % kAudioEvery == 0);
      }
      used += length * kSectorSize;
      lbn += length;
      scr += set.scrStep;
    }
    // Writes the remainder that never filled a chunk.
    if (ok && used > 0) ok = flush();
    if (!ok) {
      std::fprintf(stderr, "cannot write %s\n", file.path.c_str());
      return false;
    }
    ++wrote;
  }
  return true;
}

}  // namespace nemra::bench
