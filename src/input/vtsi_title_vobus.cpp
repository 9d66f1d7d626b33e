/*
 * Converts between a title set's sector count, which runs through its VOB files without a break,
 * and the VOBU indices of the time list. The span and range functions find their cell bounds by
 * binary search, which needs title sectors that rise with the VOBU index.
 */
#include "input/vtsi_title_vobus.h"

#include <algorithm>
#include <cmath>

namespace nemra {
namespace {

int64_t SectorsBefore(const TimeListBlock& tl, int32_t file) {
  int64_t sectors = 0;
  // Each size is rounded to whole sectors before it is added: with files 0 and 1 of 1000 and 500
  // sectors, file 2 starts at 1500.
  for (int32_t f = 0; f < file && f < kMaxInputFiles; ++f) sectors += std::llround(tl.TL_FSize[f] / 2048.0);
  return sectors;
}

// The last VOBU whose title sector is at most `sector`; -1 when every one is after it.
int32_t LastVobuAtOrBefore(const TimeListBlock& tl, int64_t sector) {
  int32_t lo = 0, hi = tl.TL_VobuNum;  // the answer + 1 lies in [lo, hi]
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (VobuTitleSector(tl, mid) <= sector)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo - 1;
}

}  // namespace

int64_t VobuTitleSector(const TimeListBlock& tl, int32_t n) {
  return SectorsBefore(tl, tl.TL_VobuFileNo[n]) + tl.TL_VobuSector[n];
}

int32_t VobuAtTitleSector(const TimeListBlock& tl, int64_t sector) {
  const int32_t n = LastVobuAtOrBefore(tl, sector);
  return n >= 0 && VobuTitleSector(tl, n) == sector ? n : -1;
}

bool TitleFileOrderSpan(const TimeListBlock& tl, const VtsiTitleChoice& title, int32_t& first, int32_t& last) {
  if (title.cellSectors.empty()) return false;
  const int32_t a = VobuAtTitleSector(tl, title.cellSectors.front());
  if (a < 0) return false;
  int64_t end = 0;
  // Play order need not be file order, so the largest lastSector is the end.
  for (const VtsiPlayCell& cell : title.playOrder) end = std::max<int64_t>(end, cell.lastSector);
  first = a;
  last = std::max(a, LastVobuAtOrBefore(tl, end));
  return true;
}

bool TitlePlayRanges(const TimeListBlock& tl, const VtsiTitleChoice& title, std::vector<PlayRange>& ranges) {
  ranges.clear();
  for (const VtsiPlayCell& cell : title.playOrder) {
    const int32_t a = VobuAtTitleSector(tl, cell.firstSector);
    const int32_t b = VobuAtTitleSector(tl, cell.lastVobuStart);
    // b < a also catches a last VOBU that was not found, as -1 lies below a valid a.
    if (a < 0 || b < a) return false;
    ranges.push_back({a, b, cell.chapter});
  }
  return !ranges.empty();
}

}  // namespace nemra
