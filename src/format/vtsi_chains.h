// The program chains of a VTSI's VTS_PGCIT and the titles of its VTS_PTT_SRPT, located within
// the bytes read of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nemra {

// One program chain whose tables lie inside the bytes read. Positions are bytes from the
// start of the VTSI. A command-only chain (no programs and no cells, as discs use for jumps
// and warnings) has cells 0 and an empty program map.
struct PgcLocation {
  uint64_t start = 0;
  size_t cells = 0;
  size_t programs = 0;      // the chain's own count; the map may hold fewer entries
  uint64_t programMap = 0;  // the program map and its pad byte run up to the cell playback
  uint64_t cellPlayback = 0;
  uint64_t cellPosition = 0;
  bool commands = false;  // pre, post or cell commands
};

// One part of a title (a chapter): its chain and its program, both from 1.
struct PttEntry {
  uint16_t chain = 0;
  uint16_t program = 0;
};

// Checks the identifier, finds VTS_PGCIT and every chain in it, and checks that all each chain
// refers to lies within d[0, size). False when something does not; `pgcit` and `chains` are
// then unspecified.
bool LocateVtsiChains(const uint8_t* d, size_t size, uint64_t& pgcit, std::vector<PgcLocation>& chains);

// The titles of VTS_PTT_SRPT, each its parts in order. Every title offset and part must lie
// within d[0, size) and every part must name a chain of `chains` and a program that chain has.
// True with no titles when the VTSI has no VTS_PTT_SRPT (sector 0); false when the table is
// malformed.
bool LocateVtsiTitles(const uint8_t* d, size_t size, const std::vector<PgcLocation>& chains,
                      std::vector<std::vector<PttEntry>>& titles);

// The VOBU start sectors of VTS_VOBU_ADMAP, in its order, as far as the table and the bytes
// read go; empty when the VTSI has none.
std::vector<uint32_t> VobuAdmapSectors(const uint8_t* d, size_t size);

// A 4-byte field of cell `cell` (1-based, within c.cells) of the chain's cell playback table.
uint32_t CellPlaybackField(const uint8_t* d, const PgcLocation& c, size_t cell, size_t field);
// The entry cell (1-based) of program `program` (1-based, within c.programs); 0 when the map
// holds no such entry.
size_t ProgramEntryCell(const uint8_t* d, const PgcLocation& c, size_t program);

}  // namespace nemra
