// The program chains of a VTSI's VTS_PGCIT, located within the bytes read of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nemra {

// One program chain whose tables lie inside the bytes read. Positions are bytes from the
// start of the VTSI.
struct PgcLocation {
  uint64_t start = 0;
  size_t cells = 0;
  uint64_t programMap = 0;  // the program map and its pad byte run up to the cell playback
  uint64_t cellPlayback = 0;
};

// Checks the identifier, finds VTS_PGCIT and every chain in it, and checks that all each chain
// refers to lies within d[0, size). False when something does not; `pgcit` and `chains` are
// then unspecified.
bool LocateVtsiChains(const uint8_t* d, size_t size, uint64_t& pgcit, std::vector<PgcLocation>& chains);

// A 4-byte field of cell `cell` (1-based, within c.cells) of the chain's cell playback table.
uint32_t CellPlaybackField(const uint8_t* d, const PgcLocation& c, size_t cell, size_t field);

// Text of located chains: per chain its cells, program map, first sectors and first ILVU ends.
std::string VtsiChainsText(const uint8_t* d, uint64_t pgcit, const std::vector<PgcLocation>& chains);

}  // namespace nemra
