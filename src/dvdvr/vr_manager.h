// What VR_MANGR.IFO holds of the recordings: its programs, their cells and the cells' entry
// points (the recorder's chapter marks), parsed from bytes already read. No file access.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "dvdvr/chapter_mark_table.h"

namespace nemra {

struct VrEntryPoint {
  uint8_t type = 0;   // the type byte as stored; top two bits 01 = type B (with a text)
  uint32_t time = 0;  // 90 kHz ticks
  bool IsTypeB() const;
};

struct VrCell {
  uint8_t type = 0;                       // top three bits of the type byte: 0 = movie, else a still cell
  uint16_t vobNumber = 0;                 // the VOB of the recording it plays, from 1
  uint32_t start = 0;                     // movie cells: C_V_S_PTM, 90 kHz ticks
  uint32_t end = 0;                       // C_V_E_PTM
  std::vector<VrEntryPoint> entryPoints;  // movie cells only
  bool IsMovie() const { return type == 0; }
};

struct VrProgram {
  int cellCount = 0;  // as the program record gives it
};

// Where the program table (ORG_PGCI) was found.
enum class VrTableSource {
  kOrgPgciAddress,    // at the address stored at 0x130
  kStillTableSearch,  // by the search from the still-picture table's address (0x104)
};

struct VrManager {
  VrTableSource source = VrTableSource::kOrgPgciAddress;
  uint32_t tableAddress = 0;  // byte offset of ORG_PGCI in the file
  std::vector<VrProgram> programs;
  std::vector<VrCell> cells;  // in table order, movie and still cells
};

// Whether the bytes begin with the manager's identifier "DVD_RTR_VMG" (any 12th byte).
bool IsVrManager(std::span<const uint8_t> bytes);

// The program table: first at the ORG_PGCI address (0x130); when that gives no plausible table,
// at T + 8 + 2048 k for k = 0 … 31, T being the address at 0x104. Plausible: 1 to 256 programs
// and cells, every cell address within 1 … 0x100000 and the bytes read, at most 256 entry points
// per movie cell, each stepped over by its type. Every offset is checked against `bytes`.
// nullopt when the identifier is wrong or no position gives a table.
std::optional<VrManager> ParseVrManager(std::span<const uint8_t> bytes);

// The chapter-mark table of a parsed manager: one line per movie cell (still cells are not
// in the recording the converter reads), its start time first unless its first mark falls on
// it. Fills table.CellCount and table.RecordCount.
void FillChapterMarks(const VrManager& manager, ChapterMarkTable& table);

}  // namespace nemra
