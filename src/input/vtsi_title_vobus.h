// Where the cells of a chosen VTSI title lie in the loaded time list. The VTSI counts sectors
// over the title set's VOB files; the time list keeps each VOBU's file and in-file sector.
#pragma once

#include <cstdint>
#include <vector>

#include "workspace/time_list_block.h"
#include "workspace/vtsi_title_choice.h"

namespace nemra {

// Sectors of the files before VOBU n's file plus its in-file sector.
int64_t VobuTitleSector(const TimeListBlock& tl, int32_t n);
// The VOBU whose NAV pack is at title sector `sector`; -1 when there is none.
int32_t VobuAtTitleSector(const TimeListBlock& tl, int64_t sector);

// The first and last VOBU of the title in file order: S and E of a load guided by it. False
// when its first cell is not in the time list.
bool TitleFileOrderSpan(const TimeListBlock& tl, const VtsiTitleChoice& title, int32_t& first, int32_t& last);

// One cell of the title as a range of the time list's VOBUs.
struct PlayRange {
  int32_t first = 0;
  int32_t last = 0;
  bool chapter = false;
};
// The title's cells in play order as VOBU ranges; false (and `ranges` unspecified) when a cell's
// first or last VOBU is not in the time list.
bool TitlePlayRanges(const TimeListBlock& tl, const VtsiTitleChoice& title, std::vector<PlayRange>& ranges);

}  // namespace nemra
