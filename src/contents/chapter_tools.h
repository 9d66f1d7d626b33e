// Setting the chapter starts of the whole time list at once: at a fixed interval, or at the
// times listed in CHPLIST.TXT. Only bit 1 of TL_VobuFlg and character 1 of the lines change;
// titles already built keep their chapters.
#pragma once

#include <cstdint>
#include <vector>

#include "contents/edit_result.h"

namespace nemra {

class Session;
namespace ui {
class Host;
struct Control;
}  // namespace ui

// Replaces every chapter start: one on the first VOBU at which each further interval of
// `seconds` has elapsed, the overshoot carried into the next interval. VOBU 0 gets none.
// Intervals below 1 s change nothing (the dialog keeps it within 30 ... 600).
void ApplyChapterInterval(Session& session, int32_t seconds);
// Adds a chapter start for each time (ms): on the first VOBU whose elapsed time is more than
// the time less 250 ms. Times beyond the list set nothing.
void ApplyChapterTimes(Session& session, const std::vector<int32_t>& timesMs);

// Menu 1310 "&一定時間間隔に設定(&C)...": asks for the interval (ChapterIntervalDialog), then
// applies it to the whole list and reselects the caret line.
EditResult SetChaptersAtInterval(Session& session, ui::Host& host, ui::Control& inputList);
// Menu 1320 "ﾁｬﾌﾟﾀｰﾘｽﾄから新規設定(&N)" (replace = true) and 1330 "ﾁｬﾌﾟﾀｰﾘｽﾄから追加設定(&A)"
// (replace = false): after a question, the times of ProgramDir/CHPLIST.TXT, read whole first.
EditResult SetChaptersFromList(Session& session, ui::Host& host, ui::Control& inputList, bool replace);

}  // namespace nemra
