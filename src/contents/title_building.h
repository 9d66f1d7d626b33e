// Building titles from the time list: appending ranges of VOBUs as segment groups with their
// chapter starts, and moving between titles. Every command takes the DVD Contents list (115) it
// refreshes; the append commands that start from the time list take the input list (114).
#pragma once

#include "contents/edit_result.h"

namespace nemra {

class Session;
namespace ui {
class Host;
struct Control;
}  // namespace ui

// Appends VOBUs a ... b of the time list to the current title: one entry per input file the
// range touches, a chapter at a and at every chapter start after it. The limits (127 chapters
// a title, 999 in all, 511 entries) are checked before anything changes.
EditResult AppendRange(Session& session, ui::Host& host, ui::Control& contentsList, int a, int b);

// Menu item 1260 "選択ﾀｲﾄﾙを再生順に追加(&T)": the title chosen for the VTSI-guided load, its cells in play order
// as entries with its chapter starts, so it plays what the source title played. One message
// tells when that order is not the time list's (or the title had commands, not carried over).
EditResult AppendChosenTitle(Session& session, ui::Host& host, ui::Control& contentsList);

// Button 106 "⇒ 追加 ⇒": the range S ... E.
EditResult AppendMarkedRange(Session& session, ui::Host& host, ui::Control& contentsList);
// Button 127 "⇒   ｾﾙ   ⇒": the cell holding the input list's caret line.
EditResult AppendCell(Session& session, ui::Host& host, const ui::Control& inputList, ui::Control& contentsList);
// Button 128 "⇒ ﾁｬﾌﾟﾀｰ ⇒": the chapter holding the caret line.
EditResult AppendChapter(Session& session, ui::Host& host, const ui::Control& inputList, ui::Control& contentsList);
// Button 136 "⇒ A-B間  ⇒": the first to the last selected line (the whole list when none is).
EditResult AppendSelection(Session& session, ui::Host& host, const ui::Control& inputList, ui::Control& contentsList);

// Button 108 "←": the previous title.
void PrevTitle(Session& session, ui::Control& contentsList);
// Button 109 "→": the next title, up to the empty slot after the last one and at most title 99;
// with "全ﾀｲﾄﾙ共通" the empty slot first takes title 1's attributes.
void NextTitle(Session& session, ui::Control& contentsList);

}  // namespace nemra
