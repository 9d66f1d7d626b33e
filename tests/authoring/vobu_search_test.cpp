// The VOBU search entries worked out from the VOBU tables, against targets found by hand from
// the VOBUs' presentation times.
#include "authoring/vobu_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "workspace/time_list_block.h"

namespace nemra {
namespace {

constexpr uint32_t N = kSriNoTarget;
constexpr uint32_t NB = kSriNoTargetBeyond;
constexpr uint32_t T = kSriTargetExists;
constexpr uint32_t TB = kSriTargetExists | kSriVobusBetween;
constexpr uint32_t kNtscVobu = 45045;  // 15 frames at 29.97 frames/s

// A title as the VOB writer leaves its tables: VOBU v's NAV pack at sector 10 v, the cells and
// presentation times as given.
struct Title {
  std::vector<uint32_t> adr, sPtm, ePtm;
  std::vector<uint8_t> vobNo, cell;
  int32_t lastVideo = 0;

  void Add(uint32_t start, uint32_t end, uint8_t cellNo) {
    adr.push_back(static_cast<uint32_t>(adr.size()) * 10);
    sPtm.push_back(start);
    ePtm.push_back(end);
    vobNo.push_back(1);
    cell.push_back(cellNo);
    lastVideo = static_cast<int32_t>(adr.size()) - 1;
  }
  // n VOBUs of `length` ticks from `start` on, in one cell.
  void AddRun(int n, uint32_t start, uint32_t length, uint8_t cellNo) {
    for (int k = 0; k < n; ++k)
      Add(start + static_cast<uint32_t>(k) * length, start + static_cast<uint32_t>(k + 1) * length, cellNo);
  }
  VobuTables Tables() const { return {adr, vobNo, cell, sPtm, ePtm, lastVideo, 524287}; }

  // Every VOBU's entries, computed in order as the pass does.
  std::vector<SriEntries> All() const {
    const VobuTables tables = Tables();
    VobuSearch search(tables);
    std::vector<SriEntries> all;
    for (int32_t s = 0; s < static_cast<int32_t>(adr.size()); ++s) all.push_back(search.Entries(s));
    return all;
  }
};

uint32_t Fwd(const SriEntries& e, int i) { return e[SriForwardIndex(i)]; }
uint32_t Bwd(const SriEntries& e, int i) { return e[SriBackwardIndex(i)]; }
uint32_t To(int vobus) { return static_cast<uint32_t>(10 * vobus); }  // sectors to a VOBU that far

struct Case {
  int vobu;
  bool forward;
  int interval;  // 0 = 0.5 s ... 14 = 7.5 s, 15 = 10 s, 16 = 30 s, 17 = 60 s, 18 = 120 s
  uint32_t expected;
};

void ExpectCases(const std::vector<SriEntries>& all, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "VOBU " << c.vobu << (c.forward ? " forward " : " backward ") << c.interval);
    const SriEntries& e = all[static_cast<size_t>(c.vobu)];
    EXPECT_EQ(c.forward ? Fwd(e, c.interval) : Bwd(e, c.interval), c.expected);
  }
}

// A plain 60 s title: 120 VOBUs of 15 frames and a last one of a single frame, one cell. A
// VOBU is slightly longer than 0.5 s, so n half-seconds ahead of VOBU k lies in VOBU k + n - 1
// (k + 1 for n = 1: the time is still in VOBU k itself) and n half-seconds back in k - n.
TEST(VobuSearch, PlainSixtySecondTitleFindsTheVobuHoldingEachTime) {
  Title t;
  t.AddRun(120, 48003, kNtscVobu, 1);
  t.Add(48003 + 120 * kNtscVobu, 48003 + 120 * kNtscVobu + 3003, 1);
  const std::vector<SriEntries> all = t.All();
  ExpectCases(all, {
                       {0, true, 0, T | To(1)},
                       {0, true, 1, T | To(1)},
                       {0, true, 2, T | To(2)},
                       {0, true, 14, T | To(14)},
                       {0, true, 15, TB | To(19)},  // 10 s: VOBUs 15-18 are passed
                       {0, true, 16, TB | To(59)},
                       {0, true, 17, TB | To(119)},  // 60 s lies before the last VOBU starts
                       {0, true, 18, NB},            // 120 s is past the end, VOBUs 120 passed
                       {0, false, 0, N},
                       {60, false, 0, T | To(1)},
                       {60, false, 1, T | To(2)},
                       {60, false, 14, T | To(15)},
                       {60, false, 15, TB | To(20)},
                       {60, false, 16, TB | To(60)},  // 30 s back is within VOBU 0
                       {60, false, 17, N},
                       {60, true, 16, TB | To(59)},  // VOBU 119
                       {60, true, 17, NB},
                       {119, true, 0, T | To(1)},  // the last VOBU, one frame long
                       {119, true, 1, N},
                       {120, true, 0, N},
                       {120, false, 17, TB | To(120)},
                       {120, false, 18, N},
                   });
  // No entry of any VOBU points at the VOBU itself.
  auto self = [](uint32_t entry) { return (entry & kSriTargetExists) && (entry & kSriDistanceMask) == 0; };
  for (size_t v = 0; v < all.size(); ++v)
    for (int i = 0; i < kSriIntervals; ++i) {
      EXPECT_FALSE(self(Fwd(all[v], i))) << v << " " << i;
      EXPECT_FALSE(self(Bwd(all[v], i))) << v << " " << i;
    }
}

// Three cells of five full VOBUs: an entry never leaves its cell, a time in the cell's last
// VOBU finds that VOBU, and a time outside the cell is "none".
TEST(VobuSearch, EntriesStayInTheirCellAndReachItsLastVobu) {
  Title t;
  for (uint8_t c = 1; c <= 3; ++c) t.AddRun(5, 90000 + (c - 1u) * 5 * kNtscVobu, kNtscVobu, c);
  const std::vector<SriEntries> all = t.All();
  ExpectCases(all, {
                       {5, false, 0, N},  // first VOBU of cell 2: nothing behind it
                       {5, true, 3, T | To(3)},
                       {5, true, 4, T | To(4)},  // 2.5 s: still within VOBU 9, the cell's last
                       {5, true, 5, N},          // 3.0 s: outside the cell
                       {7, true, 1, T | To(1)},
                       {7, true, 2, T | To(2)},
                       {7, true, 3, N},
                       {8, true, 0, T | To(1)},
                       {9, true, 0, N},  // last VOBU of cell 2: nothing ahead of it
                       {9, false, 3, T | To(4)},
                       {9, false, 4, N},
                       {6, false, 0, T | To(1)},
                       {6, false, 1, N},
                   });
  for (int v : {4, 9, 14}) EXPECT_EQ(all[static_cast<size_t>(v)][(kSriFwdiNext - kSriFwdiVideo) / 4], N);
  for (int v : {5, 10}) EXPECT_EQ(all[static_cast<size_t>(v)][(kSriBwdiPrev - kSriFwdiVideo) / 4], N);
}

// A 2 s VOBU (a still, say) and a gap in the times: the times the long VOBU holds are reached
// through the VOBU after it, never through the VOBU itself; a time in the gap belongs to the
// VOBU before it.
TEST(VobuSearch, LongVobusAndGapsInTheTimes) {
  Title t;
  t.Add(0, 45000, 1);             // 0
  t.Add(45000, 225000, 1);        // 1: 0.5 s to 2.5 s
  t.Add(225000, 270000, 1);       // 2
  t.Add(270000, 315000, 1);       // 3, then 1 s without presentation
  t.AddRun(4, 405000, 45000, 1);  // 4-7
  const std::vector<SriEntries> all = t.All();
  ExpectCases(all, {
                       {1, true, 0, T | To(1)},
                       {1, true, 2, T | To(1)},  // 1.5 s ahead is still VOBU 1's: the next VOBU
                       {1, true, 3, T | To(1)},  // 2.0 s: VOBU 2 starts exactly then
                       {1, true, 4, T | To(2)},
                       {1, true, 6, T | To(2)},  // 3.5 s: in the gap after VOBU 3, so VOBU 3
                       {1, true, 7, T | To(3)},
                       {0, true, 0, T | To(1)},
                       {0, true, 3, T | To(1)},
                       {0, true, 4, T | To(2)},
                       {0, true, 5, T | To(3)},
                       {2, false, 0, T | To(1)},
                       {2, false, 3, T | To(1)},
                       {2, false, 4, T | To(2)},
                       {4, false, 0, T | To(1)},  // 0.5 s back lies in the gap: VOBU 3
                       {4, false, 1, T | To(1)},
                       {4, false, 2, T | To(1)},  // 1.5 s back: VOBU 3's own start
                       {4, false, 3, T | To(2)},
                   });
}

// Times that wrap past 2^32 within the title give the same entries as the same title without
// the wrap.
TEST(VobuSearch, TimesWrappingThroughZeroGiveTheSameEntries) {
  Title plain, wrapped;
  plain.AddRun(300, 90000, kNtscVobu, 1);
  wrapped.AddRun(300, 0u - 100u * kNtscVobu, kNtscVobu, 1);
  ASSERT_LT(wrapped.sPtm[150], wrapped.sPtm[50]);
  EXPECT_EQ(plain.All(), wrapped.All());
}

// Tables with times that make no sense (all equal, falling, random) still give entries that
// name VOBUs of the cell other than the VOBU itself, and a full-size title of them is searched
// in one pass (each interval's search only ever moves on).
TEST(VobuSearch, SenselessTimesStillNameOtherVobusOfTheCell) {
  struct Shape {
    const char* what;
    uint32_t (*ptm)(uint32_t v);
  };
  const Shape shapes[] = {
      {"all zero", [](uint32_t) { return 0u; }},
      {"falling", [](uint32_t v) { return 0xF0000000u - v * 45045u; }},
      {"scattered", [](uint32_t v) { return v * 2654435761u; }},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    Title t;
    const int n = shape.ptm(1) == 0 ? kVobuSlots : 3000;
    for (int v = 0; v < n; ++v) {
      const uint32_t p = shape.ptm(static_cast<uint32_t>(v));
      t.Add(p, p + 45045, static_cast<uint8_t>(1 + v / 1000));
    }
    const VobuTables tables = t.Tables();
    VobuSearch search(tables);
    for (int32_t s = 0; s < n; ++s) {
      const SriEntries e = search.Entries(s);
      const CellSpan cell = search.CellOf(s);
      for (int i = 0; i < kSriIntervals; ++i) {
        for (int dir : {+1, -1}) {
          const uint32_t entry = dir > 0 ? Fwd(e, i) : Bwd(e, i);
          if (!(entry & kSriTargetExists)) continue;
          const int64_t target = s + dir * int64_t{entry & kSriDistanceMask} / 10;
          ASSERT_NE(target, s) << s;
          ASSERT_GE(target, cell.first) << s;
          ASSERT_LE(target, cell.last) << s;
        }
      }
    }
  }
}

}  // namespace
}  // namespace nemra
