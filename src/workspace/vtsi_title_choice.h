// The title of a title set chosen for a load guided by its VTSI, as the loader marks it and
// the DVD Contents compose it. Not persisted: a load or a time list file replaces it.
#pragma once

#include <cstdint>
#include <vector>

namespace nemra {

// One cell of the title as it plays. Sectors count over the title set's VOB files.
struct VtsiPlayCell {
  int32_t firstSector = 0;
  int32_t lastVobuStart = 0;
  int32_t lastSector = 0;
  bool chapter = false;  // a part of the title starts here
};

struct VtsiTitleChoice {
  int32_t title = 0;                 // within the title set, from 1; 0 = every title
  int32_t titleCount = 0;            // titles of the title set
  std::vector<int32_t> cellSectors;  // first sectors of the title's cells in file order, each once
  std::vector<VtsiPlayCell> playOrder;
  bool inFileOrder = true;  // no cell out of file order, twice, or after a gap
  bool commands = false;    // some chain of the title has commands
};

}  // namespace nemra
