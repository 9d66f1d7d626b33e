/*
 * Rewrites the IFO tables of a DVD title set so that a test gets other chains and titles over the
 * same VOB data. MakeTitleSet reads the base folder, passes the bytes through PatchVtsi and
 * PatchVmgi, writes each result as both IFO and BUP, and cuts the VOB into files. PatchVtsi has
 * BuildChain assemble each chain from cell entries of the base's first chain, so a plan can name
 * only cells which that chain has. Both patch functions must get the same plan, or title numbers
 * and chapter counts would differ between the two IFO files.
 */
#include "support/title_set_patch.h"

#include <algorithm>
#include <cstring>

#include "format/byte_order.h"
#include "format/pgc.h"
#include "format/tt_srpt.h"
#include "format/vmgi_mat.h"
#include "format/vtsi.h"
#include "platform/fs.h"
#include "platform/text_file.h"

namespace nemra::test {
namespace {

constexpr size_t kSector = 2048;

size_t Sectors(size_t bytes) { return (bytes + kSector - 1) / kSector; }

// Frames at 30 per second of a BCD time code, and back.
int Frames(const uint8_t* t) {
  const auto bcd = [](uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); };
  // The top two bits of the frame byte hold the rate, so the mask drops them: 00 01 02 C5 is 62
  // seconds and 5 frames, 62 * 30 + 5 = 1865.
  return ((bcd(t[0]) * 60 + bcd(t[1])) * 60 + bcd(t[2])) * 30 + bcd(t[3] & 0x3F);
}
void PutTime(uint8_t* t, int frames) {
  const auto bcd = [](int v) { return static_cast<uint8_t>(((v / 10) << 4) | (v % 10)); };
  // Rate bits 11 mean 30 frames/s, matching the divisor used here: 1865 frames turn back into 00
  // 01 02 C5.
  t[3] = static_cast<uint8_t>(bcd(frames % 30) | 0xC0);
  frames /= 30;
  t[2] = bcd(frames % 60);
  frames /= 60;
  t[1] = bcd(frames % 60);
  t[0] = bcd(frames / 60);
}

// Lays out general info, commands if any, program map, cell playback and cell position tables in
// that order. The offsets stored inside count from the chain's own first byte, so the caller can
// place the result anywhere in its table.
std::vector<uint8_t> BuildChain(const uint8_t* baseChain, const PatchChain& c) {
  const size_t mapAt =
      kPgcGeneralInfoSize + (c.preCommands > 0 ? kPgcCmdHeaderSize + c.preCommands * kVmCommandSize : 0);
  // One byte per program, padded to an even length: 3 programs take 4 bytes, and so do 4.
  const size_t mapSize = (c.programs.size() + 1) & ~size_t{1};
  const size_t playbackAt = mapAt + mapSize;
  const size_t positionAt = playbackAt + c.cells.size() * kCellPlaybackSize;
  std::vector<uint8_t> pgc(positionAt + c.cells.size() * kCellPositionSize, 0);
  std::memcpy(pgc.data(), baseChain, kPgcGeneralInfoSize);
  pgc[kPgcNrOfPrograms] = static_cast<uint8_t>(c.programs.size());
  pgc[kPgcNrOfCells] = static_cast<uint8_t>(c.cells.size());
  PutBE16(pgc.data() + kPgcCommandTableOffset, c.preCommands > 0 ? kPgcGeneralInfoSize : 0);
  if (c.preCommands > 0) {
    // The command bytes keep the vector's zero fill, which is a NOP. The last-byte field is
    // inclusive and counts from the command table's start, not the chain's.
    uint8_t* cmd = pgc.data() + kPgcGeneralInfoSize;
    PutBE16(cmd + kPgcCmdNrOfPre, static_cast<uint32_t>(c.preCommands));
    PutBE16(cmd + kPgcCmdLastByte, static_cast<uint32_t>(kPgcCmdHeaderSize + c.preCommands * kVmCommandSize - 1));
  }
  // Offset 0 says that a table is absent, so a chain without cells points at none.
  const bool commandOnly = c.cells.empty();
  PutBE16(pgc.data() + kPgcProgramMapOffset, commandOnly ? 0 : static_cast<uint32_t>(mapAt));
  PutBE16(pgc.data() + kPgcCellPlaybackOffset, commandOnly ? 0 : static_cast<uint32_t>(playbackAt));
  PutBE16(pgc.data() + kPgcCellPositionOffset, commandOnly ? 0 : static_cast<uint32_t>(positionAt));
  for (size_t p = 0; p < c.programs.size(); ++p) pgc[mapAt + p] = static_cast<uint8_t>(c.programs[p]);
  const uint8_t* basePlayback = baseChain + GetBE16(baseChain + kPgcCellPlaybackOffset);
  const uint8_t* basePosition = baseChain + GetBE16(baseChain + kPgcCellPositionOffset);
  int frames = 0;
  // Cell numbers count from 1 in the base chain. For cells 3, 1, 2 the first two entries get the
  // discontinuity flag and cell 2, following cell 1, is seamless; in 1, 1, 2, 3 the repeated cell
  // 1 is flagged too.
  for (size_t i = 0; i < c.cells.size(); ++i) {
    const int cell = c.cells[i];
    uint8_t* to = pgc.data() + playbackAt + i * kCellPlaybackSize;
    std::memcpy(to, basePlayback + (cell - 1) * kCellPlaybackSize, kCellPlaybackSize);
    // A cell that does not follow its predecessor in the VOB restarts the clock.
    to[kCellPlaybackCategory] = i == 0 || cell != c.cells[i - 1] + 1 ? kCellStcDiscontinuity : kCellSeamless;
    frames += Frames(to + kCellPlaybackTime);
    std::memcpy(pgc.data() + positionAt + i * kCellPositionSize, basePosition + (cell - 1) * kCellPositionSize,
                kCellPositionSize);
  }
  // The chain's time is the sum of its cells' times, a repeated cell counting each time it plays;
  // a command-only chain gets zero.
  PutTime(pgc.data() + kPgcPlaybackTime, frames);
  return pgc;
}

}  // namespace

std::vector<uint8_t> PatchVtsi(const std::vector<uint8_t>& base, const TitleSetPlan& plan) {
  const uint8_t* b = base.data();
  const size_t basePgcit = size_t{GetBE32(b + kVtsiVtsPgcitSector)} * kSector;
  // The base's first chain is the template for each new one. Its start byte is relative to the
  // PGCIT, hence the added basePgcit.
  const uint8_t* baseChain = b + basePgcit + GetBE32(b + basePgcit + PgciSrpPosition(1) + kPgciSrpPgcStartByte);
  // C_ADT and VOBU_ADMAP, the tables after the time map, move as one block.
  const size_t blockSector = std::min(GetBE32(b + kVtsiVtsCAdtSector), GetBE32(b + kVtsiVtsVobuAdmapSector));
  const size_t baseSectors = GetBE32(b + kVtsiVtsiLastSector) + 1;

  // VTS_PTT_SRPT
  std::vector<uint8_t> ptt(8 + 4 * plan.titles.size(), 0);
  PutBE16(ptt.data(), static_cast<uint32_t>(plan.titles.size()));
  for (size_t t = 0; t < plan.titles.size(); ++t) {
    // Taken before the title's parts are appended, the size is where they will start. Three titles
    // of two chapters each: 8 + 3 * 4 = 20, then 28 and 36, and a last byte of 43.
    PutBE32(ptt.data() + 8 + 4 * t, static_cast<uint32_t>(ptt.size()));
    for (const PatchPart& part : plan.titles[t]) {
      ptt.resize(ptt.size() + 4, 0);
      PutBE16(ptt.data() + ptt.size() - 4, static_cast<uint32_t>(part.chain));
      PutBE16(ptt.data() + ptt.size() - 2, static_cast<uint32_t>(part.program));
    }
  }
  PutBE32(ptt.data() + 4, static_cast<uint32_t>(ptt.size() - 1));

  // VTS_PGCIT
  std::vector<uint8_t> pgcit(kPgcitHeaderSize + plan.chains.size() * kPgciSrpSize, 0);
  PutBE16(pgcit.data() + kPgcitNrOfPgci, static_cast<uint32_t>(plan.chains.size()));
  for (size_t n = 0; n < plan.chains.size(); ++n) {
    // Valid only until the insert below, which may move the buffer, so the entry is filled in
    // first.
    uint8_t* srp = pgcit.data() + PgciSrpPosition(n + 1);
    // The chain holding a title's first chapter becomes its entry chain: 0x80 plus the title
    // number, 0x81 for title 1. If several titles start in one chain the lowest number stays; a
    // chain that starts no title keeps 0.
    for (size_t t = 0; t < plan.titles.size(); ++t)
      if (!plan.titles[t].empty() && plan.titles[t][0].chain == static_cast<int>(n + 1) && srp[0] == 0)
        srp[0] = static_cast<uint8_t>(0x80 | (t + 1));
    PutBE32(srp + kPgciSrpPgcStartByte, static_cast<uint32_t>(pgcit.size()));
    const std::vector<uint8_t> chain = BuildChain(baseChain, plan.chains[n]);
    pgcit.insert(pgcit.end(), chain.begin(), chain.end());
  }
  PutBE32(pgcit.data() + kPgcitLastByte, static_cast<uint32_t>(pgcit.size() - 1));

  const size_t pttSector = 1;
  const size_t pgcitSector = pttSector + Sectors(ptt.size());
  const size_t newBlockSector = pgcitSector + Sectors(pgcit.size());
  const size_t blockSectors = baseSectors - blockSector;
  const size_t total = newBlockSector + blockSectors;
  std::vector<uint8_t> d(total * kSector, 0);
  // Sector 0 is copied whole, so the fields not set below keep their base values.
  std::memcpy(d.data(), b, kSector);
  std::memcpy(d.data() + pttSector * kSector, ptt.data(), ptt.size());
  std::memcpy(d.data() + pgcitSector * kSector, pgcit.data(), pgcit.size());
  std::memcpy(d.data() + newBlockSector * kSector, b + blockSector * kSector, blockSectors * kSector);
  uint8_t* mat = d.data();
  // The title set's sector count covers the IFO, the VOBs and the BUP, so taking off two IFO
  // lengths leaves the VOBs. With 8 IFO sectors and a last sector of 515 that is 516 - 16 = 500; a
  // new IFO of 10 sectors gives a last sector of 519.
  const uint32_t vobSectors = GetBE32(b + kVtsiVtsLastSector) + 1 - 2 * static_cast<uint32_t>(baseSectors);
  PutBE32(mat + kVtsiVtsiLastSector, static_cast<uint32_t>(total - 1));
  PutBE32(mat + kVtsiVtsLastSector, static_cast<uint32_t>(2 * total + vobSectors - 1));
  PutBE32(mat + kVtsiVtsttVobsSector, static_cast<uint32_t>(total));
  PutBE32(mat + kVtsiVtsPttSrptSector, static_cast<uint32_t>(pttSector));
  PutBE32(mat + kVtsiVtsPgcitSector, static_cast<uint32_t>(pgcitSector));
  PutBE32(mat + kVtsiVtsTmaptSector, 0);
  // Signed, because the new tables may be shorter than the old ones. Both addresses move by the
  // same amount, which keeps the two tables' distance within the block.
  const int64_t shift = static_cast<int64_t>(newBlockSector) - static_cast<int64_t>(blockSector);
  for (size_t field : {kVtsiVtsCAdtSector, kVtsiVtsVobuAdmapSector})
    PutBE32(mat + field, static_cast<uint32_t>(GetBE32(b + field) + shift));
  return d;
}

std::vector<uint8_t> PatchVmgi(const std::vector<uint8_t>& base, const TitleSetPlan& plan) {
  std::vector<uint8_t> d = base;
  uint8_t* table = d.data() + size_t{GetBE32(d.data() + kVmgiTtSrptSector)} * kSector;
  // Saved before the sector is cleared, as the first entry is the template for all titles. The
  // fields not set in the loop, such as the title set number, stay as in the base.
  std::vector<uint8_t> first(table + kTtSrptHeaderSize, table + kTtSrptHeaderSize + kTitleInfoSize);
  // The table is rebuilt in place, so header and entries must fit this one sector.
  std::memset(table, 0, kSector);
  PutBE16(table + kTtSrptNrOfSrpts, static_cast<uint32_t>(plan.titles.size()));
  PutBE32(table + kTtSrptLastByte, static_cast<uint32_t>(kTtSrptHeaderSize + plan.titles.size() * kTitleInfoSize - 1));
  for (size_t t = 0; t < plan.titles.size(); ++t) {
    uint8_t* e = table + kTtSrptHeaderSize + t * kTitleInfoSize;
    std::memcpy(e, first.data(), kTitleInfoSize);
    PutBE16(e + kTitleNrOfPtts, static_cast<uint32_t>(plan.titles[t].size()));
    e[kTitleVtsTtn] = static_cast<uint8_t>(t + 1);
  }
  return d;
}

bool MakeTitleSet(const std::string& base, const std::string& disc, const TitleSetPlan& plan,
                  const std::vector<int64_t>& splits) {
  const auto read = [](const std::string& path) -> std::vector<uint8_t> {
    // An unreadable file and an empty one both come back as an empty vector, which the check below
    // turns into false before any output is made.
    const auto text = ReadWholeFile(path, size_t{1} << 30);
    return text ? std::vector<uint8_t>(text->begin(), text->end()) : std::vector<uint8_t>{};
  };
  const auto write = [](const std::string& path, const uint8_t* p, size_t n) {
    return WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(p), n));
  };
  const std::string from = base + "/VIDEO_TS/", to = disc + "/VIDEO_TS/";
  const std::vector<uint8_t> vtsi = read(from + "VTS_01_0.IFO"), vmgi = read(from + "VIDEO_TS.IFO"),
                             vob = read(from + "VTS_01_1.VOB");
  if (vtsi.empty() || vmgi.empty() || vob.empty() || !MakeAllDirectories(to)) return false;
  const std::vector<uint8_t> newVtsi = PatchVtsi(vtsi, plan), newVmgi = PatchVmgi(vmgi, plan);
  for (const char* name : {"VTS_01_0.IFO", "VTS_01_0.BUP"})
    if (!write(to + name, newVtsi.data(), newVtsi.size())) return false;
  for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP"})
    if (!write(to + name, newVmgi.data(), newVmgi.size())) return false;
  // Splits must ascend and lie within the VOB. Splits 200 and 400 give cuts 0, 200, 400 and the
  // end, so three files: sectors 0-199, 200-399 and the rest. Without splits there is one file.
  std::vector<int64_t> cuts = splits;
  cuts.insert(cuts.begin(), 0);
  cuts.push_back(static_cast<int64_t>(vob.size() / kSector));
  for (size_t f = 0; f + 1 < cuts.size(); ++f) {
    const std::string name = to + "VTS_01_" + std::to_string(f + 1) + ".VOB";
    if (!write(name, vob.data() + cuts[f] * kSector, static_cast<size_t>(cuts[f + 1] - cuts[f]) * kSector))
      return false;
  }
  return true;
}

}  // namespace nemra::test
