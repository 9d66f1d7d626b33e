// Checks the VOBU search pointers of written NAV packs against the VOBUs' presentation times:
// for every timed entry the VOBU that holds the time n half-seconds away is found by looking at
// every VOBU of the cell, and the entry must name it (or the next VOBU, for a time that the
// VOBU itself still holds), with the flag bits set as the format has them.
#pragma once

#include <dvdread/nav_types.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "format/vobu_sri.h"

namespace nemra::test {

// One written VOBU as read back from its NAV pack.
struct WrittenVobu {
  uint32_t sector;      // title-relative sector of the NAV pack
  uint32_t sPtm, ePtm;  // its PCI VOBU_S_PTM and VOBU_E_PTM
  int cell;             // the cell it belongs to
  vobu_sri_t sri;
};

// The VOBU of [first, last] holding time `at` (ticks from VOBU s's start): the last one that
// starts at or before it, when the time lies between the first VOBU's start and the last one's
// end; -1 otherwise.
inline int HolderOf(const std::vector<WrittenVobu>& v, int s, int first, int last, int64_t at) {
  auto rel = [&](uint32_t ptm) { return int64_t{static_cast<int32_t>(ptm - v[static_cast<size_t>(s)].sPtm)}; };
  if (at < rel(v[static_cast<size_t>(first)].sPtm) || at >= rel(v[static_cast<size_t>(last)].ePtm)) return -1;
  int holder = -1;
  for (int j = first; j <= last; ++j)
    if (rel(v[static_cast<size_t>(j)].sPtm) <= at) holder = j;
  return holder;
}

// Checks every timed entry of every VOBU; returns the number of entries that name a VOBU.
inline int ExpectSearchPointersFollowTimes(const std::vector<WrittenVobu>& v) {
  int targets = 0;
  const int n = static_cast<int>(v.size());
  for (int s = 0; s < n; ++s) {
    int first = s, last = s;
    while (first > 0 && v[static_cast<size_t>(first - 1)].cell == v[static_cast<size_t>(s)].cell) --first;
    while (last + 1 < n && v[static_cast<size_t>(last + 1)].cell == v[static_cast<size_t>(s)].cell) ++last;
    for (int dir : {+1, -1}) {
      int ref = s;
      bool none = false;
      for (int i = 0; i < kSriIntervals; ++i) {
        SCOPED_TRACE(testing::Message() << "VOBU " << s << (dir > 0 ? " forward" : " backward") << " interval " << i);
        const uint32_t entry =
            dir > 0 ? v[static_cast<size_t>(s)].sri.fwda[18 - i] : v[static_cast<size_t>(s)].sri.bwda[i];
        int target = none ? -1 : HolderOf(v, s, first, last, int64_t{dir} * kSriIntervalTicks[i]);
        if (target == s) target = s + 1 <= last ? s + 1 : -1;
        uint32_t expected;
        if (target >= 0) {
          const uint32_t a = v[static_cast<size_t>(s)].sector, b = v[static_cast<size_t>(target)].sector;
          expected = (dir > 0 ? b - a : a - b) | kSriTargetExists;
          if (std::abs(target - ref) > 1) expected |= kSriVobusBetween;
          ref = target;
          ++targets;
        } else {
          const bool passed = !none && (dir > 0 ? ref < last : ref > first);
          expected = passed ? kSriNoTargetBeyond : kSriNoTarget;
          none = true;
        }
        EXPECT_EQ(entry, expected) << std::hex << "entry " << entry << " expected " << expected;
      }
    }
  }
  return targets;
}

}  // namespace nemra::test
