// Editing the loaded time list: the S and E marks, chapter starts per VOBU, and jumping from
// cell start to cell start or chapter start to chapter start. Each operation acts on the time
// list block and its lines and takes the input list control (114) whose caret, selection and
// top line it reads and sets; giving that list the keyboard focus after a reselect is left to
// the window that owns it.
#pragma once

#include <functional>

namespace nemra {

class Session;
namespace ui {
class Host;
struct Control;
}  // namespace ui

// TL_VobuNum bounded by the slots of the block (a table read from a file may hold anything).
int VobuCount(const Session& session);
// The caret line of a list: its selection, clamped to 0 ... lines - 1 (0 for an empty list).
int CaretLine(const ui::Control& list, int lines);

// Sets or clears the chapter start of VOBU i: bit 1 of TL_VobuFlg and character 1 of line i
// ('>' or a space), so flag and line always agree. Indexes outside the list are ignored.
void SetChapterStart(Session& session, int vobu, bool on);
// Clears every chapter start; cell marks stay.
void ClearChapterStarts(Session& session);
// Deselects every line, selects `line` and puts the caret on it.
void ReselectLine(ui::Control& list, int line);

// Button 103 "開始位置設定": S = caret line; E follows to the last VOBU when it was before S.
void SetStartMark(Session& session, const ui::Control& inputList);
// Button 104 "終了位置設定": E = caret line; S goes back to the first VOBU when it was after E.
void SetEndMark(Session& session, const ui::Control& inputList);
// Button 105 "ﾁｬﾌﾟﾀｰON/OFF": flips the chapter start of the caret line and reselects it.
void ToggleChapter(Session& session, ui::Control& inputList);
// Button 118 "ﾁｬﾌﾟﾀｰ全削除": asks, then clears every chapter start and reselects the caret line.
void ClearAllChapters(Session& session, ui::Host& host, ui::Control& inputList);

// Buttons 123 "∧" / 124 "∨": to the previous / next cell start, seen from the top line.
// Buttons 119 "↑" / 120 "↓": the same for chapter starts. A move makes the target the top
// line and reselects it; moved or not, updatePreview is called (when set).
void PrevCellStart(Session& session, ui::Control& inputList, const std::function<void()>& updatePreview);
void NextCellStart(Session& session, ui::Control& inputList, const std::function<void()>& updatePreview);
void PrevChapterStart(Session& session, ui::Control& inputList, const std::function<void()>& updatePreview);
void NextChapterStart(Session& session, ui::Control& inputList, const std::function<void()>& updatePreview);

}  // namespace nemra
