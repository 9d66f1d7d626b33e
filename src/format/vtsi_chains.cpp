/*
 * Finds the program chains of a title set file and prints their main tables as text.
 * LocateVtsiChains does the bounds checking for the other two functions, which index the bytes
 * with the positions it stored and test no bounds themselves. So call it first, go on only when it
 * returned true, and pass the same bytes together with the locations it filled in.
 */
#include "format/vtsi_chains.h"

#include <cstdio>
#include <cstring>

#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "format/pgc.h"
#include "format/vtsi.h"

namespace nemra {
namespace {

constexpr size_t kPgcitMinBytes = 16;  // the header and the first search pointer

}  // namespace

bool LocateVtsiChains(const uint8_t* d, size_t size, uint64_t& pgcit, std::vector<PgcLocation>& chains) {
  if (size < kVtsiVtsPgcitSector + 4 || std::memcmp(d + kVtsiIdentifier, kVtsiIdentifierText, kVtsiIdentifierSize) != 0)
    return false;
  // The product is formed in 64 bits, so even the largest sector number cannot wrap and slip past
  // the size check below.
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
    const uint32_t programMap = GetBE16(pgc + kPgcProgramMapOffset);
    const uint32_t cellPlayback = GetBE16(pgc + kPgcCellPlaybackOffset);
    const uint32_t cellPosition = GetBE16(pgc + kPgcCellPositionOffset);
    // The program map has to come before the cell playback table because VtsiChainsText walks from
    // one to the other, having no length for the map. Equal offsets fail too, so a chain with both
    // at 0 is rejected.
    if (programMap >= cellPlayback) return false;
    c.programMap = c.start + programMap;
    c.cellPlayback = c.start + cellPlayback;
    if (c.cellPlayback + c.cells * kCellPlaybackSize > size) return false;
    if (c.start + cellPosition + c.cells * kCellPositionSize > size) return false;
    chains.push_back(c);
  }
  return true;
}

// Bounds are the caller's duty: cell 1 reads in the table's first entry, cell 3 two entries
// further on.
uint32_t CellPlaybackField(const uint8_t* d, const PgcLocation& c, size_t cell, size_t field) {
  return GetBE32(d + c.cellPlayback + (cell - 1) * kCellPlaybackSize + field);
}

std::string VtsiChainsText(const uint8_t* d, uint64_t pgcit, const std::vector<PgcLocation>& chains) {
  std::string text;
  char line[96];
  std::snprintf(line, sizeof line, "VTS_PGCIT at byte %llu: %zu program chain%s\n",
                static_cast<unsigned long long>(pgcit), chains.size(), chains.size() == 1 ? "" : "s");
  text += line;
  for (size_t n = 0; n < chains.size(); ++n) {
    const PgcLocation& c = chains[n];
    std::snprintf(line, sizeof line, "chain %zu: %zu cells\n  program map:", n + 1, c.cells);
    text += line;
    for (uint64_t p = c.programMap; p < c.cellPlayback; ++p) {
      // The map holds cell numbers, which count from 1, so a 0 is padding.
      if (d[p] == 0) continue;
      std::snprintf(line, sizeof line, d[p] > c.cells ? " %u(no such cell)" : " %u", unsigned{d[p]});
      text += line;
    }
    text += "\n  first sectors:";
    for (size_t e = 1; e <= c.cells; ++e)
      text += " " + std::to_string(CellPlaybackField(d, c, e, kCellPlaybackFirstSector));
    text += "\n  first ILVU ends:";
    for (size_t e = 1; e <= c.cells; ++e)
      text += " " + std::to_string(CellPlaybackField(d, c, e, kCellPlaybackFirstIlvuEnd));
    text += "\n";
  }
  return text;
}

}  // namespace nemra
