// Title sets shaped like commercial discs, made from a one-chain dvdauthor title set by
// rewriting its VTS_PTT_SRPT and VTS_PGCIT: chains that share, reorder or repeat the cells of
// the one VOB, command-only chains, titles whose chapters are not every program, many titles,
// and the VOB split into several files. The VOBs' packs are never touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nemra::test {

struct PatchChain {
  std::vector<int> cells;     // cells of the base chain (from 1) in play order; none = command-only
  std::vector<int> programs;  // entry cell of each program, as a position in `cells` from 1
  int preCommands = 0;        // NOP pre-commands, so the chain has commands
};

struct PatchPart {
  int chain = 0;    // from 1
  int program = 0;  // from 1
};

struct TitleSetPlan {
  std::vector<PatchChain> chains;
  std::vector<std::vector<PatchPart>> titles;  // each title's chapters
};

// The base VTSI with the plan's chains and titles; every other table is carried over (moved
// when the new tables need more room), the time map table left out.
std::vector<uint8_t> PatchVtsi(const std::vector<uint8_t>& base, const TitleSetPlan& plan);
// The base VIDEO_TS.IFO with one TT_SRPT entry per title of the plan.
std::vector<uint8_t> PatchVmgi(const std::vector<uint8_t>& base, const TitleSetPlan& plan);

// Writes to `disc`/VIDEO_TS the patched IFO files (with their BUPs) of the base folder
// `base`/VIDEO_TS and its VTS_01_1.VOB, cut into files starting at the title sectors `splits`.
// False when a file cannot be read or written.
bool MakeTitleSet(const std::string& base, const std::string& disc, const TitleSetPlan& plan,
                  const std::vector<int64_t>& splits = {});

}  // namespace nemra::test
