#include "authoring/vobu_search.h"

#include <algorithm>
#include <cstdlib>

namespace nemra {
namespace {

// Ticks from one presentation time to another. The times are the low 32 bits of the clock, so
// the signed difference still goes the short way across a wrap.
int32_t Ticks(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }

}  // namespace

CellSpan VobuSearch::CellOf(int32_t s) {
  if (s >= cell_.first && s <= cell_.last) return cell_;
  const uint8_t c = tb_.vobuCellNo[static_cast<size_t>(s)];
  int32_t first = s, last = s;
  while (first > 0 && tb_.vobuCellNo[static_cast<size_t>(first - 1)] == c) --first;
  while (last + 1 < count_ && tb_.vobuCellNo[static_cast<size_t>(last + 1)] == c) ++last;
  cell_ = {first, last};
  return cell_;
}

SriEntries VobuSearch::Entries(int32_t s) {
  SriEntries out{};
  const CellSpan cell = CellOf(s);
  Timed(s, cell, true, out);
  Timed(s, cell, false, out);
  Neighbours(s, cell, out);
  return out;
}

// A VOBU holds a time from its VOBU_S_PTM up to the next VOBU's; the cell's last VOBU up to
// its VOBU_E_PTM. Each interval keeps the position its search reached for the previous VOBU:
// with times that grow along the cell that is where this VOBU's search would pass anyway, and
// with times that do not, the searches still never go back, so they stay bounded.
void VobuSearch::Timed(int32_t s, const CellSpan& cell, bool forward, SriEntries& out) {
  auto ptm = [&](int32_t v) { return tb_.vobuSPtm[static_cast<size_t>(v)]; };
  auto adr = [&](int32_t v) { return tb_.vobuAdr[static_cast<size_t>(v)]; };
  const uint32_t start = ptm(s);
  int32_t ref = s;  // the previous interval's target
  bool ended = false;
  for (int i = 0; i < kSriIntervals; ++i) {
    const size_t at = forward ? SriForwardIndex(i) : SriBackwardIndex(i);
    const int32_t reach = kSriIntervalTicks[i];
    int32_t target = -1;
    if (forward && !ended) {
      int32_t& stop = fwdStop_[static_cast<size_t>(i)];
      stop = std::max(stop, s + 1);
      while (stop <= cell.last && Ticks(start, ptm(stop)) <= reach) ++stop;
      const int32_t holder = stop - 1;
      const bool inCell = holder < cell.last || reach < Ticks(start, tb_.vobuEPtm[static_cast<size_t>(cell.last)]);
      // A time this VOBU still holds is reached by the next one: a pointer to itself would
      // leave a player stepping on the spot.
      if (inCell && std::max(holder, s + 1) <= cell.last) target = std::max(holder, s + 1);
    } else if (!ended) {
      int32_t& stop = bwdStop_[static_cast<size_t>(i)];
      stop = std::max(stop, cell.first);
      while (stop < s && Ticks(start, ptm(stop)) <= -reach) ++stop;
      if (stop > cell.first) target = stop - 1;
    }
    if (target >= 0) {
      const uint32_t distance = forward ? adr(target) - adr(s) : adr(s) - adr(target);
      uint32_t value = (distance & kSriDistanceMask) | kSriTargetExists;
      if (std::abs(target - ref) > 1) value |= kSriVobusBetween;
      out[at] = value;
      ref = target;
    } else {
      // Nothing within the cell at this distance, nor at the longer ones.
      const bool passed = !ended && (forward ? ref < cell.last : ref > cell.first);
      out[at] = passed ? kSriNoTargetBeyond : kSriNoTarget;
      ended = true;
    }
  }
}

void VobuSearch::Neighbours(int32_t s, const CellSpan& cell, SriEntries& out) const {
  auto distance = [&](int32_t earlier, int32_t later) {
    return (tb_.vobuAdr[static_cast<size_t>(later)] - tb_.vobuAdr[static_cast<size_t>(earlier)]) & kSriDistanceMask;
  };
  uint32_t next = kSriNoTarget, nextVideo = kSriNoVideo;
  if (s < cell.last) {
    next = distance(s, s + 1) | kSriTargetExists;
    if (s + 1 <= tb_.lastVideoVobu) nextVideo = next;
  }
  uint32_t prev = kSriNoTarget, prevVideo = kSriNoVideo;
  if (s > cell.first) {
    prev = distance(s - 1, s) | kSriTargetExists;
    if (s - 1 <= tb_.lastVideoVobu) {
      prevVideo = prev;
    } else if (tb_.lastVideoVobu >= cell.first) {
      prevVideo = distance(tb_.lastVideoVobu, s) | kSriTargetExists;
    }  // else the last video lies in an earlier cell, out of this one's reach
  }
  out[(kSriFwdiVideo - kSriFwdiVideo) / 4] = nextVideo;
  out[(kSriFwdiNext - kSriFwdiVideo) / 4] = next;
  out[(kSriBwdiPrev - kSriFwdiVideo) / 4] = prev;
  out[(kSriBwdiVideo - kSriFwdiVideo) / 4] = prevVideo;
}

}  // namespace nemra
