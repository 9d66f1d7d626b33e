// Playing a segment group of the DVD Contents: its packs are copied VOBU by VOBU, across the
// group's files, into a work file and the external player is started on it.
#pragma once

#include <cstdint>

#include "input/playback_files.h"
#include "input/playback_result.h"

namespace nemra {

class Session;
namespace ui {
class Host;
struct Control;
}  // namespace ui

// With more VOBUs than this to play the copy shows its progress.
inline constexpr int32_t kEntryProgressAboveVobus = 32;

// Copies at most maxVobus VOBUs of the group of entries [g0, g1] (global entry indexes) from
// DC_StartVobu of g0 on, whole VOBUs only, into the first name of `to` that can be created.
// Busy is set meanwhile. Failures have shown their message. The player is not started here.
PlaybackOutcome CopyEntryGroup(Session& session, ui::Host& host, int g0, int g1, int32_t maxVobus,
                               const WorkFilePair& to);

// Buttons 122 "再生" (max = false: at most play-length VOBUs) and 135 "MAX" (at most 600): the
// group of the current title that holds the caret line of the contents list (115). Nothing
// happens for the empty title slot.
PlaybackOutcome PlayContentsEntry(Session& session, ui::Host& host, const ui::Control& contentsList, bool max);

}  // namespace nemra
