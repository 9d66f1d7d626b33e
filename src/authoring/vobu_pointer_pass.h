// The second pass over a written title's VOB files: rewrites fields of every NAV pack that
// depend on VOBUs written after it, from the VOB writer's tables, and writes each NAV pack
// back in place. It sets the VOBU search pointers (VOBU_SRI) and, when every cell is its own
// VOB, the DSI's VOB_V_S_PTM and VOB_V_E_PTM; nothing else changes.
#pragma once

#include <string>

#include "authoring/vobu_tables.h"

namespace nemra {

class Session;
struct ContentsTables;
namespace ui {
class Host;
}

constexpr int kMaxVobFileNo = 9;  // VOB file numbers are one digit in the file name

enum class VobuPointerResult {
  kOk = 0,
  kFileError = 1,   // a VOB file could not be opened, positioned, read or written back; also
                    // tables that disagree in length or name a file or position no VOB file has
  kCancelled = 10,  // AbortReq was set
};

// Which NAV pack fields the pass writes.
struct NavPassFields {
  bool searchPointers = true;  // VOBU_SRI, all 42 entries
  // VOB_V_S_PTM and VOB_V_E_PTM of the VOB each VOBU belongs to, its cell: the VOBU_S_PTM of
  // the cell's first VOBU and the VOBU_E_PTM of its last VOBU with video.
  bool vobVideoTimes = false;
};

// What title t's settings ask for: search pointers under "update VOBU pointers", VOB video
// times when the ids are renumbered with every cell its own VOB.
NavPassFields NavPassFieldsFor(const ContentsTables& dc, int t);

// Rewrites the chosen fields of the NAV packs of title t (0-based) in outDir +
// "VTS_%02d_%1d.VOB". Holds the packs in a ring of 960 slots in the session's I/O buffer. Draws
// the progress in cyan while search pointers are written, lets the host pump once per VOBU and
// stops on session.AbortReq. A sector that is not a NAV pack is written back unchanged. Packs
// stored before a failure or a cancel keep their new fields; every file is closed on return.
VobuPointerResult UpdateVobuPointers(Session& session, const VobuTables& tables, const std::string& outDir, int t,
                                     ui::Host& host, NavPassFields fields = {});

// The tables the title VOB writer left in the session's authoring state, VobuCount entries
// (clamped to the tables' slots).
VobuTables VobuTablesOf(Session& session);

// The disc image driver's call: title t from the session's authoring state, in its OutDir,
// with the fields its settings ask for. kFileError also for a VobuCount outside the tables'
// slots.
VobuPointerResult UpdateVobuPointers(Session& session, int t, ui::Host& host);

}  // namespace nemra
