// Copies one title's source segments into its VOB files, decides the output cells, rewrites
// every NAV pack for its new place and fills the program table and the per-VOBU tables.
#pragma once

#include <cstdint>
#include <string>

namespace nemra {

class Session;
struct AuthoringState;
namespace ui {
class Host;
}

enum class VobWriteResult : int {
  kOk = 0,
  kCannotOpenSource = 1,  // a source file could not be opened or positioned
  kCannotWriteVob = 2,    // a VOB file could not be created or fully written
  kStoppedAtBadPack = 3,  // the user stopped after a damaged pack
  kTooManyCells = 4,      // more than 255 cells
  kTooManyVobus = 5,      // more than 262,144 VOBUs
  kCancelled = 10,        // AbortReq
};

// OutDir + "VTS_%02d_%1d.VOB" for the 0-based title and the 1-based file number.
std::string TitleVobPath(const AuthoringState& au, int title, int fileNo);

// The per-title reset before WriteTitleVob: counters to zero, VOB file 1 created. False when
// the file cannot be created.
bool BeginTitleVob(Session& session, int title);
// Closes the current VOB file and removes it when it is empty (a split that fell exactly on
// the end of the title).
void EndTitleVob(Session& session, int title);

// Writes title `title` (0-based) from the authoring state's list entry CurEntry on. On a
// non-zero result the source file is closed and the current VOB file stays open.
VobWriteResult WriteTitleVob(Session& session, ui::Host& host, int title);

// Completes the program table after WriteTitleVob returned kOk: closes the last cell, sets
// the end sentinel, the chapter count and the time codes.
void FinishTitle(Session& session, int title);

// The message disc image creation shows for a result (empty for kOk); srcName is the list
// entry being copied.
std::string TitleVobFailureMessage(VobWriteResult result, const std::string& srcName);

}  // namespace nemra
