// The VOBU search information (VOBU_SRI) of a title's VOBUs, worked out from the VOBU tables.
// A timed entry names the VOBU of the same cell that holds the presentation time n half-seconds
// from the VOBU's own start (VOBU_S_PTM), as a player seeking by time would find it; it never
// names the VOBU itself and is "none" only when that time lies outside the cell.
#pragma once

#include <array>
#include <cstdint>

#include "authoring/vobu_tables.h"
#include "format/vobu_sri.h"

namespace nemra {

// The 42 entries in the order they lie in the NAV pack, from FWDI Video at kSriFwdiVideo on.
using SriEntries = std::array<uint32_t, kSriEntries>;

// The first and last VOBU of the cell a VOBU belongs to.
struct CellSpan {
  int32_t first = 0;
  int32_t last = -1;
};

class VobuSearch {
 public:
  // tables must outlive the search and have spans of one length.
  explicit VobuSearch(const VobuTables& tables) : tb_(tables), count_(static_cast<int32_t>(tables.vobuAdr.size())) {}

  // The cell of VOBU s (0 <= s < count).
  CellSpan CellOf(int32_t s);

  // The entries of VOBU s. Calls must come with s growing: each interval's search goes on
  // from where the previous VOBU's ended, so a whole title takes time in proportion to its
  // VOBU count, whatever the times in the tables say.
  SriEntries Entries(int32_t s);

 private:
  void Timed(int32_t s, const CellSpan& cell, bool forward, SriEntries& out);
  void Neighbours(int32_t s, const CellSpan& cell, SriEntries& out) const;

  const VobuTables& tb_;
  int32_t count_;
  CellSpan cell_;  // the cell last asked for
  // Per interval, where the search stopped: forward, the first VOBU starting after the target
  // time; backward, the first VOBU starting after it (the target is the one before).
  std::array<int32_t, kSriIntervals> fwdStop_{};
  std::array<int32_t, kSriIntervals> bwdStop_{};
};

// The index of a timed entry within SriEntries.
constexpr size_t SriForwardIndex(int i) { return (SriForwardInterval(i) - kSriFwdiVideo) / 4; }
constexpr size_t SriBackwardIndex(int i) { return (SriBackwardInterval(i) - kSriFwdiVideo) / 4; }

}  // namespace nemra
