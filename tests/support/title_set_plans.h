// The title sets the title-set tests load, each made at test time from tests/data/dvd43 (one
// VOB of four cells at sectors 0, 135, 272 and 398, VOBUs 1-5, 6-10, 11-15 and 16-21).
#pragma once

#include <string>
#include <vector>

#include "support/title_set_patch.h"

namespace nemra::test {

struct NamedTitleSet {
  const char* name;
  TitleSetPlan plan;
  std::vector<int64_t> splits;  // title sectors where VTS_01_2.VOB, _3, ... start
};

inline std::vector<NamedTitleSet> TitleSetPlans() {
  std::vector<NamedTitleSet> sets;
  // Three titles sharing the cells of the one VOB; chain 3 has a cell that starts no program
  // (cell 2) and a program that starts no chapter (program 2, at cell 3).
  sets.push_back({"shared",
                  {{{{1, 2, 3, 4}, {1, 2, 3, 4}}, {{3, 4}, {1, 2}}, {{1, 2, 3, 4}, {1, 3, 4}}},
                   {{{1, 1}, {1, 3}}, {{2, 1}, {2, 2}}, {{3, 1}, {3, 3}}}},
                  {}});
  // The same three cells in two orders.
  sets.push_back({"reordered",
                  {{{{1, 2, 3}, {1, 2, 3}}, {{3, 1, 2}, {1, 2, 3}}}, {{{1, 1}, {1, 2}, {1, 3}}, {{2, 1}, {2, 3}}}},
                  {}});
  // A chain playing its first cell twice, and one skipping a cell.
  sets.push_back({"repeated",
                  {{{{1, 1, 2, 3}, {1, 2, 3}}, {{1, 3, 4}, {1, 2}}}, {{{1, 1}, {1, 2}, {1, 3}}, {{2, 1}, {2, 2}}}},
                  {}});
  // A command-only chain before the title's chain, which has commands of its own.
  sets.push_back({"commands", {{{{}, {}, 2}, {{1, 2, 3, 4}, {1, 3}, 1}}, {{{2, 1}, {2, 2}}}}, {}});
  // Two titles over a VOB split in three files; the second title starts in the second file.
  sets.push_back({"split", {{{{1, 2}, {1, 2}}, {{3, 4}, {1, 2}}}, {{{1, 1}, {1, 2}}, {{2, 1}, {2, 2}}}}, {200, 400}});
  return sets;
}

// 99 titles, chain t playing the four cells from cell t % 4 + 1 on; with 100 pre-commands
// each the chain table runs past the first 64 KiB of the VTSI.
inline TitleSetPlan NinetyNineTitles() {
  TitleSetPlan plan;
  for (int t = 0; t < 99; ++t) {
    std::vector<int> cells;
    for (int k = 0; k < 4; ++k) cells.push_back((t + k) % 4 + 1);
    plan.chains.push_back({cells, {1, 3}, 100});
    plan.titles.push_back({{t + 1, 1}, {t + 1, 2}});
  }
  return plan;
}

}  // namespace nemra::test
