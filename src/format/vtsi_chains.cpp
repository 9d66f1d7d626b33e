#include "format/vtsi_chains.h"

#include <algorithm>
#include <cstring>

#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "format/pgc.h"
#include "format/vtsi.h"

namespace nemra {
namespace {

constexpr size_t kPgcitMinBytes = 16;  // the header and the first search pointer
constexpr size_t kPttSrptHeaderSize = 8;

bool HasCommands(const uint8_t* d, size_t size, const uint8_t* pgc, uint64_t start) {
  const uint32_t table = GetBE16(pgc + kPgcCommandTableOffset);
  if (table == 0 || start + table + kPgcCmdHeaderSize > size) return false;
  const uint8_t* cmd = d + start + table;
  return GetBE16(cmd + kPgcCmdNrOfPre) + GetBE16(cmd + kPgcCmdNrOfPost) + GetBE16(cmd + kPgcCmdNrOfCell) != 0;
}

}  // namespace

bool LocateVtsiChains(const uint8_t* d, size_t size, uint64_t& pgcit, std::vector<PgcLocation>& chains) {
  if (size < kVtsiVtsPgcitSector + 4 || std::memcmp(d + kVtsiIdentifier, kVtsiIdentifierText, kVtsiIdentifierSize) != 0)
    return false;
  pgcit = uint64_t{GetBE32(d + kVtsiVtsPgcitSector)} * kSectorSize;
  if (pgcit + kPgcitMinBytes > size) return false;
  const size_t count = GetBE16(d + pgcit + kPgcitNrOfPgci);
  chains.clear();
  chains.reserve(count);
  for (size_t n = 1; n <= count; ++n) {
    const uint64_t srp = pgcit + PgciSrpPosition(n);
    if (srp + kPgciSrpSize > size) return false;
    PgcLocation c;
    c.start = pgcit + GetBE32(d + srp + kPgciSrpPgcStartByte);
    if (c.start + kPgcGeneralInfoSize > size) return false;
    const uint8_t* pgc = d + c.start;
    c.cells = pgc[kPgcNrOfCells];
    c.programs = pgc[kPgcNrOfPrograms];
    c.commands = HasCommands(d, size, pgc, c.start);
    if (c.cells == 0 && c.programs == 0) {
      // Command-only: its table offsets may be 0 and point at nothing.
      c.programMap = c.cellPlayback = c.cellPosition = c.start + kPgcGeneralInfoSize;
      chains.push_back(c);
      continue;
    }
    const uint32_t programMap = GetBE16(pgc + kPgcProgramMapOffset);
    const uint32_t cellPlayback = GetBE16(pgc + kPgcCellPlaybackOffset);
    const uint32_t cellPosition = GetBE16(pgc + kPgcCellPositionOffset);
    if (programMap >= cellPlayback) return false;
    c.programMap = c.start + programMap;
    c.cellPlayback = c.start + cellPlayback;
    c.cellPosition = c.start + cellPosition;
    if (c.cellPlayback + c.cells * kCellPlaybackSize > size) return false;
    if (c.cellPosition + c.cells * kCellPositionSize > size) return false;
    chains.push_back(c);
  }
  return true;
}

bool LocateVtsiTitles(const uint8_t* d, size_t size, const std::vector<PgcLocation>& chains,
                      std::vector<std::vector<PttEntry>>& titles) {
  titles.clear();
  if (size < kVtsiVtsPttSrptSector + 4) return false;
  const uint64_t table = uint64_t{GetBE32(d + kVtsiVtsPttSrptSector)} * kSectorSize;
  if (table == 0) return true;
  if (table + kPttSrptHeaderSize > size) return false;
  const size_t count = GetBE16(d + table + kPttSrptNrOfSrpts);
  // The table's own end, bounded by what was read: the last title's parts run up to it.
  const uint64_t end = std::min<uint64_t>(table + uint64_t{GetBE32(d + table + kPttSrptLastByte)} + 1, size);
  if (table + kPttSrptTitleOffset + count * kPttSrptOffsetSize > end) return false;
  titles.resize(count);
  for (size_t t = 0; t < count; ++t) {
    const uint64_t from = table + GetBE32(d + table + kPttSrptTitleOffset + t * kPttSrptOffsetSize);
    const uint64_t to =
        t + 1 < count ? table + GetBE32(d + table + kPttSrptTitleOffset + (t + 1) * kPttSrptOffsetSize) : end;
    if (from < table + kPttSrptTitleOffset + count * kPttSrptOffsetSize || to < from || to > end ||
        (to - from) % kPttSize != 0)
      return false;
    for (uint64_t p = from; p < to; p += kPttSize) {
      const PttEntry e{static_cast<uint16_t>(GetBE16(d + p + kPttPgcn)),
                       static_cast<uint16_t>(GetBE16(d + p + kPttPgn))};
      if (e.chain == 0 || e.chain > chains.size() || e.program == 0 || e.program > chains[e.chain - 1].programs)
        return false;
      titles[t].push_back(e);
    }
    if (titles[t].empty()) return false;
  }
  return true;
}

std::vector<uint32_t> VobuAdmapSectors(const uint8_t* d, size_t size) {
  std::vector<uint32_t> sectors;
  if (size < kVtsiVtsVobuAdmapSector + 4) return sectors;
  const uint64_t at = uint64_t{GetBE32(d + kVtsiVtsVobuAdmapSector)} * kSectorSize;
  if (at == 0 || at + kVobuAdmapHeaderSize > size) return sectors;
  const uint64_t end = std::min<uint64_t>(at + uint64_t{GetBE32(d + at + kVobuAdmapLastByte)} + 1, size);
  for (uint64_t e = at + kVobuAdmapHeaderSize; e + kVobuAdmapEntrySize <= end; e += kVobuAdmapEntrySize)
    sectors.push_back(GetBE32(d + e));
  return sectors;
}

// Bounds are the caller's duty: cell 1 reads in the table's first entry, cell 3 two entries
// further on.
uint32_t CellPlaybackField(const uint8_t* d, const PgcLocation& c, size_t cell, size_t field) {
  return GetBE32(d + c.cellPlayback + (cell - 1) * kCellPlaybackSize + field);
}

size_t ProgramEntryCell(const uint8_t* d, const PgcLocation& c, size_t program) {
  if (program == 0 || program > c.programs || c.programMap + program > c.cellPlayback) return 0;
  return d[c.programMap + program - 1];
}

}  // namespace nemra
