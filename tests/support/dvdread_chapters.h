// What libdvdread reads from a title set's program chains, in the form of the time list
// block's VTSI fields: the independent reading the IFO reader is checked against.
#pragma once

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <algorithm>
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

// One title of a title set as libdvdread reads its part-of-title table: the chains its parts
// name (in the order they first name them), each played whole.
struct DvdreadTitle {
  std::vector<int32_t> chapterSectors;  // first sector of each part's entry cell
  struct Cell {
    int32_t first = 0;
    int32_t lastVobuStart = 0;
    int32_t last = 0;
  };
  std::vector<Cell> cells;  // in play order
};

// The titles of title set 1 of the DVD-Video folder `disc`.
inline std::vector<DvdreadTitle> ReadTitlesWithLibdvdread(const std::string& disc) {
  std::vector<DvdreadTitle> titles;
  dvd_reader_t* dvd = DVDOpen(disc.c_str());
  if (!dvd) return titles;
  ifo_handle_t* vts = ifoOpen(dvd, 1);
  if (vts && vts->vts_ptt_srpt && vts->vts_pgcit) {
    for (int t = 0; t < vts->vts_ptt_srpt->nr_of_srpts; ++t) {
      const ttu_t& title = vts->vts_ptt_srpt->title[t];
      DvdreadTitle out;
      std::vector<int> chains;
      for (int k = 0; k < title.nr_of_ptts; ++k) {
        const int pgcn = title.ptt[k].pgcn;
        const pgc_t* pgc = vts->vts_pgcit->pgci_srp[pgcn - 1].pgc;
        const int cell = pgc->program_map[title.ptt[k].pgn - 1];
        out.chapterSectors.push_back(static_cast<int32_t>(pgc->cell_playback[cell - 1].first_sector));
        if (std::find(chains.begin(), chains.end(), pgcn) == chains.end()) chains.push_back(pgcn);
      }
      for (int pgcn : chains) {
        const pgc_t* pgc = vts->vts_pgcit->pgci_srp[pgcn - 1].pgc;
        for (int c = 0; c < pgc->nr_of_cells; ++c)
          out.cells.push_back({static_cast<int32_t>(pgc->cell_playback[c].first_sector),
                               static_cast<int32_t>(pgc->cell_playback[c].last_vobu_start_sector),
                               static_cast<int32_t>(pgc->cell_playback[c].last_sector)});
      }
      titles.push_back(out);
    }
  }
  if (vts) ifoClose(vts);
  DVDClose(dvd);
  return titles;
}

}  // namespace nemra::test
