// The title set information writer: one title, one program chain and no menus per title set,
// written as VTS_nn_0.IFO and its backup VTS_nn_0.BUP.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "format/time_code.h"
#include "workspace/contents_tables.h"
#include "workspace/program_table.h"

namespace nemra {

class Session;
struct StreamSet;

// What the title VOB writer leaves behind for the VTSI of the title it wrote: views of its
// per-title state (VobuAdr/VobuCount, TmapEntry/TmapCount, SeqHSize/SeqVSize), so the tables
// can be built from any source; VobTablesOf takes them from the session.
struct VtsiVobTables {
  std::span<const uint32_t> vobuAdr;    // per VOBU: title-relative sector of its NAV pack
  std::span<const uint32_t> tmapEntry;  // per 3 s: title-relative VOBU sector, bit 31 = clock jump
  int32_t seqHSize = 0;                 // first sequence header's picture width, 0 = none found
  int32_t seqVSize = 0;                 // and height, pixels
  // For a title whose attributes were never set (DC_AttCheck 0, DC_VtsiEnable 0): the attribute
  // image of the VTSI it was loaded by, else the streams its VOBs carry. Without either such a
  // title is written with the values its slot holds.
  const StreamSet* streams = nullptr;
  const uint8_t* sourceAtrImage = nullptr;  // kAtrImageSize bytes, the DC_AtrImage layout
  TvSystem system = TvSystem::k525_60;      // of the title's video: the standard of its attributes
};

// Where the tables go: each starts on a sector boundary, in this order, and L = `sectors`.
struct VtsiLayout {
  uint32_t pttSrpt = 0;  // first sector of each table
  uint32_t pgcit = 0;
  uint32_t tmapt = 0;
  uint32_t cAdt = 0;
  uint32_t vobuAdmap = 0;
  uint32_t sectors = 0;     // the VTSI's length; the title VOBs start here
  size_t pttSrptBytes = 0;  // bytes each table fills
  size_t pgcitBytes = 0;
  size_t tmaptBytes = 0;
  size_t cAdtBytes = 0;
  size_t vobuAdmapBytes = 0;
};

// The layout for `cells` cells, `programs` chapters, `vobus` VOBUs and `tmapEntries` time map
// entries. The image has no fixed upper size: a long title gets the sectors it needs.
VtsiLayout ComputeVtsiLayout(int cells, int programs, size_t vobus, size_t tmapEntries);

// Results of BuildVtsiImage and WriteVtsi.
enum class VtsiWriteResult {
  kOk,
  kCannotCreate,  // a file cannot be created or written
  kBadTitle,      // the program table does not describe a title a VTSI can hold: 1-255 cells
                  // and programs, the chapter flags counting the programs, at most 262,144
                  // VOBUs and 65,535 time map entries
};

// VOB and cell ids of each cell under the numbering mode in bits 0-1 of DC_VobCellId: 0 = every
// cell its own VOB, 1 = one VOB with its cells numbered, 2 and 3 = a new VOB at the first cell
// and at each cell whose clock restarts or that was forced (PrgTimeReset != 0). The title VOB
// writer puts the same ids into the NAV packs when it renumbers them.
struct VobCellId {
  uint16_t vobId = 0;
  uint8_t cellId = 0;
};
std::vector<VobCellId> VobCellIds(const ProgramTable& prg, int t, int32_t vobCellId);

// The 8-byte post command of title t's chain, chosen by DC_TitleSeries (values other than 0-2
// repeat within the title, as the attribute dialog shows them).
std::array<uint8_t, 8> TitlePostCommand(const ContentsTables& dc, int t);

// The VTSI of title t (0-based) in memory: layout.sectors * 2048 bytes, every byte not set zero.
// kOk or kBadTitle (image left empty).
VtsiWriteResult BuildVtsiImage(const ProgramTable& prg, const ContentsTables& dc, int t, const VtsiVobTables& vob,
                               std::vector<uint8_t>& image);

// Builds title t's VTSI, sets VtsInfoBlockLen[t] to its length in sectors and writes it to
// outDir (with a trailing '/') as VTS_nn_0.IFO, then VTS_nn_0.BUP (nn = t + 1).
VtsiWriteResult WriteVtsi(Session& session, int t, const std::string& outDir, const VtsiVobTables& vob);

// The tables the title VOB writer left in the session's authoring state for title t; VobuCount
// and TmapCount must lie within their tables' slots.
VtsiVobTables VobTablesOf(Session& session, int t);

// The disc image driver's call after FinishTitle: title t from the session's authoring state,
// written to its OutDir. kBadTitle also for VOBU or time map counts outside their slots.
VtsiWriteResult WriteVtsi(Session& session, int t);

}  // namespace nemra
