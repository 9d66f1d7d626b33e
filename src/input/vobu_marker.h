// Per-VOBU processing of the loader: the VOBU's table entries, marks, interleave runs and line.
#pragma once

#include <cstdint>
#include <vector>

namespace nemra {

class Session;

// State of one load, reset at its start.
struct LoadState {
  int64_t totalSectors = 1;
  int64_t sectorsDone = 0;
  uint32_t runningPack = 0;  // sectors before the current one over all files
  int32_t cellCounter = 0;   // cell starts at or after TL_FirstCellSector (VTSI mode)
  bool inInterleaveRun = false;
  bool interleaveSeen = false;
  uint32_t lastIlvuStartScr = 0x7FFFFFFF;
  std::vector<int32_t> chapterSectors;  // TL_ChapterSector, sorted, for the VTSI chapter test
  std::vector<int32_t> titleCells;      // a chosen VTSI title's cell starts, sorted; empty = all
};

// Prepares the VTSI chapter lookup from the time list block and the chosen VTSI title.
void PrepareChapterLookup(const Session& session, LoadState& state);

// Adds the VOBU whose NAV pack is `pack` (at in-file sector `sector` of file `file`).
// Returns false when the list has become full (the scan ends with kTooManyVobus).
bool AddVobu(Session& session, LoadState& state, const uint8_t* pack, int32_t sector, int32_t file);

}  // namespace nemra
