// The second pass over a written title's VOB files: recomputes the VOBU search pointers
// (VOBU_SRI) of every NAV pack from the VOB writer's tables and the packs' clocks and writes
// each NAV pack back in place. Nothing but the 168 bytes of VOBU_SRI changes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace nemra {

class Session;
namespace ui {
class Host;
}

constexpr int kMaxVobFileNo = 9;  // VOB file numbers are one digit in the file name

// What the VOB writer recorded for the title just written: one entry per VOBU in each span,
// all three of the same length (the VOBU count).
struct VobuTables {
  std::span<const uint32_t> vobuAdr;    // title-relative sector of each NAV pack
  std::span<const uint8_t> vobuVobNo;   // number (1-9) of the VOB file holding it
  std::span<const uint8_t> vobuCellNo;  // 1-based cell number
  int32_t lastVideoVobu = 0;            // last VOBU with a video pack
  int32_t vobSectorLimit = 0;           // sectors in every VOB file but the last
};

enum class VobuPointerResult {
  kOk = 0,
  kFileError = 1,   // a VOB file could not be opened, positioned, read or written back; also
                    // tables that disagree in length or name a file or position no VOB file has
  kCancelled = 10,  // AbortReq was set
};

// Rewrites the VOBU_SRI of the NAV packs of title t (0-based) in outDir + "VTS_%02d_%1d.VOB".
// Holds the packs in a ring of 960 slots in the session's I/O buffer, so a search reaches about
// 480 VOBUs ahead and behind. Draws the progress in cyan, lets the host pump once per VOBU and
// stops on session.AbortReq. A sector that is not a NAV pack is written back unchanged. Packs
// stored before a failure or a cancel keep their new pointers; every file is closed on return.
VobuPointerResult UpdateVobuPointers(Session& session, const VobuTables& tables, const std::string& outDir, int t,
                                     ui::Host& host);

// The tables the title VOB writer left in the session's authoring state, VobuCount entries
// (clamped to the tables' slots).
VobuTables VobuTablesOf(Session& session);

// The disc image driver's call: title t from the session's authoring state, in its OutDir.
// kFileError also for a VobuCount outside the tables' slots.
VobuPointerResult UpdateVobuPointers(Session& session, int t, ui::Host& host);

}  // namespace nemra
