/*
 * Records one VOBU per NAV pack in the session's time list and decides its chapter, cell and
 * interleave marks. PrepareChapterLookup must run first, as AddVobu searches the sorted sector
 * lists it leaves in LoadState. AddVobu must then see the packs in file order, since the cell
 * counter and the interleave run carry over from one call to the next.
 */
#include "input/vobu_marker.h"

#include <algorithm>

#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "format/time_code.h"
#include "workspace/display_text.h"
#include "workspace/session.h"

namespace nemra {
namespace {

// Means that no unit start is remembered: against an SCR of 0 it lies some 23,860,929 ms away, far
// outside the window.
constexpr uint32_t kNoIlvuStart = 0x7FFFFFFF;
constexpr int32_t kIlvuWindowMs = 1200;

bool ChapterByVtsi(const Session& s, const LoadState& state, bool cellStart) {
  const TimeListBlock& tl = s.timeList();
  if (tl.TL_ChapterByCell == 0) {
    const int32_t pack = static_cast<int32_t>(state.runningPack);
    return std::binary_search(state.chapterSectors.begin(), state.chapterSectors.end(), pack);
  }
  // The counter runs from 1 and the flags from 0, so AddVobu must count the current cell before it
  // asks here.
  const int32_t cell = state.cellCounter;
  return cellStart && cell >= 1 && cell <= kCellChapterSlots && tl.TL_CellChapterFlg[cell - 1] == 1;
}

// Interleaved units seen as one SCR-close pair of unit starts begin an X run.
bool MarkInterleave(LoadState& state, uint8_t category, uint32_t scr) {
  if (!state.inInterleaveRun) {
    if (!(category & kSmlIlvuStart)) return false;
    // The unsigned difference read as signed works in both directions; 90 ticks make a
    // millisecond. Starts at 900,000 and 945,000 are 500 ms apart and open a run.
    const int32_t d = static_cast<int32_t>(scr - state.lastIlvuStartScr) / 90;
    if (-kIlvuWindowMs < d && d < kIlvuWindowMs) {
      state.inInterleaveRun = true;
      state.interleaveSeen = true;
      return true;
    }
    state.lastIlvuStartScr = scr;
    return false;
  }
  // A further unit start closes the run but is remembered, so another start close to it can open
  // the next one.
  if (category & kSmlIlvuStart) {
    state.inInterleaveRun = false;
    state.lastIlvuStartScr = scr;
    return false;
  }
  if (category & kSmlIlvuAny) return true;
  state.inInterleaveRun = false;
  state.lastIlvuStartScr = kNoIlvuStart;
  return false;
}

}  // namespace

void PrepareChapterLookup(const Session& s, LoadState& state) {
  const TimeListBlock& tl = s.timeList();
  // Keeps the copy within the table whatever count the block holds.
  const int32_t count = std::clamp(tl.TL_ChapterSectorNum, 0, kMaxChapterSectors);
  state.chapterSectors.assign(tl.TL_ChapterSector, tl.TL_ChapterSector + count);
  std::sort(state.chapterSectors.begin(), state.chapterSectors.end());
  state.titleCells.clear();
  if (tl.TL_VtsiRead == 1 && s.vtsiTitle.title != 0) state.titleCells = s.vtsiTitle.cellSectors;
}

bool AddVobu(Session& s, LoadState& state, const uint8_t* pack, int32_t sector, int32_t file) {
  TimeListBlock& tl = s.timeList();
  const int32_t n = tl.TL_VobuNum;
  const uint32_t scr = PackScr(pack);
  const bool cellStart = TimeCodeToFrames(pack + kPciCEltm) == 0;

  tl.TL_VobuFileNo[n] = static_cast<uint8_t>(file);
  tl.TL_VobuSector[n] = sector;

  char chapterMark = ' ';
  char cellMark = ' ';
  if (tl.TL_VtsiRead == 0) {
    if (cellStart) {
      chapterMark = '>';
      cellMark = '*';
      tl.TL_VobuFlg[n] |= kVobuCellStart | kVobuChapterStart;
    } else if (GetBE16(pack + kNavMarker) == kMarkerChapterStart) {
      chapterMark = '>';
      tl.TL_VobuFlg[n] |= kVobuChapterStart;
    }
  } else {
    // With a chosen title only its own cells are marked and counted.
    const bool titleCell = state.titleCells.empty()
                               ? cellStart
                               : std::binary_search(state.titleCells.begin(), state.titleCells.end(),
                                                    static_cast<int32_t>(state.runningPack));
    if (titleCell) {
      cellMark = '*';
      tl.TL_VobuFlg[n] |= kVobuCellStart;
      // The max keeps a negative first sector from turning into a huge unsigned one, which would
      // stop the count.
      if (state.runningPack >= static_cast<uint32_t>(std::max(tl.TL_FirstCellSector, 0))) ++state.cellCounter;
    }
    if (ChapterByVtsi(s, state, titleCell)) {
      chapterMark = '>';
      tl.TL_VobuFlg[n] |= kVobuChapterStart;
    }
  }

  // Called for each VOBU because it tracks the run. X replaces the star in the line, while the
  // cell flag already set stays.
  if (MarkInterleave(state, pack[kDsiSmlCategory], scr)) cellMark = 'X';

  tl.TL_VobuNum = n + 1;
  AppendTimeListLine(s.lines, chapterMark, cellMark, n + 1, scr);
  // The VOBU is already stored when this gives false; the caller must then stop, as the next index
  // would lie past the table.
  return tl.TL_VobuNum < kVobuSlots;
}

}  // namespace nemra
