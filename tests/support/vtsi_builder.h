// Crafted VTSI files for the IFO reader's tests: a VTSI_MAT with the identifier and the
// VTS_PGCIT sector, then the chain table with the chains a test describes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "format/byte_order.h"
#include "format/pgc.h"
#include "format/vtsi.h"
#include "platform/text_file.h"

namespace nemra::test {

struct CellPlan {
  uint32_t firstSector = 0;
  uint32_t firstIlvuEnd = 0;
};

struct ChainPlan {
  std::vector<CellPlan> cells;
  std::vector<uint8_t> programMap;  // entry cell of each program, 1-based
};

// Positions of what BuildVtsi wrote, for tests that damage single fields.
struct VtsiLayout {
  size_t pgcit = 0;
  std::vector<size_t> chains;  // start of each chain
};

inline std::vector<uint8_t> BuildVtsi(const std::vector<ChainPlan>& chains, uint32_t pgcitSector = 1,
                                      VtsiLayout* layout = nullptr) {
  const size_t pgcit = size_t{pgcitSector} * 2048;
  std::vector<uint8_t> d(pgcit + kPgcitHeaderSize + chains.size() * kPgciSrpSize, 0);
  std::memcpy(d.data() + kVtsiIdentifier, kVtsiIdentifierText, kVtsiIdentifierSize);
  PutBE32(d.data() + kVtsiVtsPgcitSector, pgcitSector);
  PutBE16(d.data() + pgcit + kPgcitNrOfPgci, static_cast<uint32_t>(chains.size()));
  if (layout) layout->pgcit = pgcit;
  for (size_t n = 0; n < chains.size(); ++n) {
    const ChainPlan& c = chains[n];
    const size_t start = d.size();
    const size_t mapSize = (c.programMap.size() + 1) & ~size_t{1};  // with the pad byte
    const size_t programMap = kPgcGeneralInfoSize;
    const size_t cellPlayback = programMap + mapSize;
    const size_t cellPosition = cellPlayback + c.cells.size() * kCellPlaybackSize;
    d.resize(start + cellPosition + c.cells.size() * kCellPositionSize, 0);
    uint8_t* pgc = d.data() + start;
    pgc[kPgcNrOfPrograms] = static_cast<uint8_t>(c.programMap.size());
    pgc[kPgcNrOfCells] = static_cast<uint8_t>(c.cells.size());
    PutBE16(pgc + kPgcProgramMapOffset, static_cast<uint32_t>(programMap));
    PutBE16(pgc + kPgcCellPlaybackOffset, static_cast<uint32_t>(cellPlayback));
    PutBE16(pgc + kPgcCellPositionOffset, static_cast<uint32_t>(cellPosition));
    std::copy(c.programMap.begin(), c.programMap.end(), pgc + programMap);
    for (size_t e = 0; e < c.cells.size(); ++e) {
      uint8_t* cell = pgc + cellPlayback + e * kCellPlaybackSize;
      PutBE32(cell + kCellPlaybackFirstSector, c.cells[e].firstSector);
      PutBE32(cell + kCellPlaybackFirstIlvuEnd, c.cells[e].firstIlvuEnd);
      pgc[cellPosition + e * kCellPositionSize + kCellPositionCellId] = static_cast<uint8_t>(e + 1);
    }
    PutBE32(d.data() + pgcit + PgciSrpPosition(n + 1) + kPgciSrpPgcStartByte, static_cast<uint32_t>(start - pgcit));
    if (layout) layout->chains.push_back(start);
  }
  d.resize((d.size() + 2047) / 2048 * 2048, 0);
  return d;
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A chain of `count` cells at sectors first, first + step, ...
inline std::vector<CellPlan> Cells(size_t count, uint32_t first = 0, uint32_t step = 100) {
  std::vector<CellPlan> cells;
  for (size_t i = 0; i < count; ++i) cells.push_back({static_cast<uint32_t>(first + i * step), 0});
  return cells;
}

}  // namespace nemra::test
