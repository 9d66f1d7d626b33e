// What libdvdread reads from a title set's program chains, in the form of the time list
// block's VTSI fields: the independent reading the IFO reader is checked against.
#pragma once

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <cstdint>
#include <string>
#include <vector>

#include "workspace/time_list_block.h"

namespace nemra::test {

struct DvdreadChapters {
  int32_t firstCellSector = 0;
  std::vector<int32_t> chapterSectors;                                      // program_map -> first_sector
  std::vector<uint8_t> flags = std::vector<uint8_t>(kCellChapterSlots, 0);  // by running cell count
};

// Title set 1 of the DVD-Video folder `disc`.
inline DvdreadChapters ReadChaptersWithLibdvdread(const std::string& disc) {
  DvdreadChapters e;
  dvd_reader_t* dvd = DVDOpen(disc.c_str());
  if (!dvd) return e;
  ifo_handle_t* vts = ifoOpen(dvd, 1);
  if (vts && vts->vts_pgcit) {
    size_t cellsBefore = 0;
    for (int n = 0; n < vts->vts_pgcit->nr_of_pgci_srp; ++n) {
      const pgc_t* pgc = vts->vts_pgcit->pgci_srp[n].pgc;
      if (n == 0) e.firstCellSector = static_cast<int32_t>(pgc->cell_playback[0].first_sector);
      for (int p = 0; p < pgc->nr_of_programs; ++p) {
        const int cell = pgc->program_map[p];
        e.chapterSectors.push_back(static_cast<int32_t>(pgc->cell_playback[cell - 1].first_sector));
        if (cellsBefore + static_cast<size_t>(cell) - 1 < e.flags.size())
          e.flags[cellsBefore + static_cast<size_t>(cell) - 1] = 1;
      }
      cellsBefore += pgc->nr_of_cells;
    }
  }
  if (vts) ifoClose(vts);
  DVDClose(dvd);
  return e;
}

}  // namespace nemra::test
