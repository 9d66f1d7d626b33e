/*
 * Moves the S and E marks, flips chapter flags and jumps between flagged lines of the loaded time
 * list. The button handlers do nothing while Busy is set, which keeps their edits out of a running
 * load. Line indexes come from the list control and are clamped to the VOBU count before they
 * index the flags. Chapter edits go through SetChapterStart, and setting either mark rewrites both
 * labels.
 */
#include "input/marks.h"

#include <algorithm>

#include "ui/dialog.h"
#include "ui/host.h"
#include "workspace/display_text.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr char kAskClearChapters[] = "チャプターをすべて削除してよいですか？";

void WriteMarkLabels(Session& s) {
  s.labels.startMark = StartMarkLabel(s.timeList().TL_StartMark);
  s.labels.endMark = EndMarkLabel(s.timeList().TL_EndMark);
}

// The first line before the top line whose flag is set, line 0 when there is none; -1 when the
// top line already is line 0.
int SearchBack(const Session& s, const ui::Control& list, uint8_t flag) {
  const int n = VobuCount(s);
  // Needs at least one VOBU, since clamp with an upper bound of -1 is undefined; Navigate returns
  // on an empty list before it gets here.
  const int r = std::clamp(list.topIndex, 0, n - 1);
  if (r == 0) return -1;
  for (int i = r - 1; i >= 0; --i)
    if (s.timeList().TL_VobuFlg[i] & flag) return i;
  return 0;
}

// The first line after the top line whose flag is set, -1 when there is none.
int SearchForward(const Session& s, const ui::Control& list, uint8_t flag) {
  const int n = VobuCount(s);
  const int r = std::clamp(list.topIndex, 0, n - 1);
  for (int i = r + 1; i < n; ++i)
    if (s.timeList().TL_VobuFlg[i] & flag) return i;
  return -1;
}

void Navigate(Session& s, ui::Control& list, uint8_t flag, bool back, const std::function<void()>& updatePreview) {
  // Busy or an empty list ends it here, without the preview update that even a fruitless search
  // gets.
  if (s.Busy || VobuCount(s) == 0) return;
  const int target = back ? SearchBack(s, list, flag) : SearchForward(s, list, flag);
  if (target >= 0) {
    list.topIndex = target;
    ReselectLine(list, target);
  }
  if (updatePreview) updatePreview();
}

}  // namespace

// The last slot is held back because a load writes a closing entry at index TL_VobuNum, behind the
// last VOBU.
int VobuCount(const Session& session) { return std::clamp(session.timeList().TL_VobuNum, 0, kVobuSlots - 1); }

int CaretLine(const ui::Control& list, int lines) {
  if (lines <= 0) return 0;
  return std::clamp(list.selection, 0, lines - 1);
}

void SetChapterStart(Session& s, int vobu, bool on) {
  if (vobu < 0 || vobu >= VobuCount(s)) return;
  uint8_t& flags = s.timeList().TL_VobuFlg[vobu];
  // Only the chapter bit changes, so a cell start on the same VOBU survives.
  flags = static_cast<uint8_t>(on ? flags | kVobuChapterStart : flags & ~kVobuChapterStart);
  s.lines.SetChar(static_cast<size_t>(vobu), 1, on ? '>' : ' ');
}

void ClearChapterStarts(Session& s) {
  const int n = VobuCount(s);
  for (int i = 0; i < n; ++i)
    if (s.timeList().TL_VobuFlg[i] & kVobuChapterStart) SetChapterStart(s, i, false);
}

void ReselectLine(ui::Control& list, int line) {
  list.selected.assign(1, line);
  list.selection = line;
}

void SetStartMark(Session& s, const ui::Control& inputList) {
  if (s.Busy) return;
  TimeListBlock& tl = s.timeList();
  tl.TL_StartMark = CaretLine(inputList, VobuCount(s));
  // Keeps S from passing E: with 100 VOBUs and E = 20, setting S to 50 moves E to 99.
  if (tl.TL_EndMark < tl.TL_StartMark) tl.TL_EndMark = VobuCount(s) - 1;
  WriteMarkLabels(s);
}

void SetEndMark(Session& s, const ui::Control& inputList) {
  if (s.Busy) return;
  TimeListBlock& tl = s.timeList();
  tl.TL_EndMark = CaretLine(inputList, VobuCount(s));
  // The reverse case: with S = 50, setting E to 20 moves S to 0.
  if (tl.TL_EndMark < tl.TL_StartMark) tl.TL_StartMark = 0;
  WriteMarkLabels(s);
}

void ToggleChapter(Session& s, ui::Control& inputList) {
  if (s.Busy || VobuCount(s) == 0) return;
  const int i = CaretLine(inputList, VobuCount(s));
  SetChapterStart(s, i, (s.timeList().TL_VobuFlg[i] & kVobuChapterStart) == 0);
  ReselectLine(inputList, i);
}

void ClearAllChapters(Session& s, ui::Host& host, ui::Control& inputList) {
  if (s.Busy || VobuCount(s) == 0) return;
  if (!ui::AskYesNo(host, kAskClearChapters)) return;
  const int caret = CaretLine(inputList, VobuCount(s));
  ClearChapterStarts(s);
  ReselectLine(inputList, caret);
}

void PrevCellStart(Session& s, ui::Control& inputList, const std::function<void()>& updatePreview) {
  Navigate(s, inputList, kVobuCellStart, true, updatePreview);
}

void NextCellStart(Session& s, ui::Control& inputList, const std::function<void()>& updatePreview) {
  Navigate(s, inputList, kVobuCellStart, false, updatePreview);
}

void PrevChapterStart(Session& s, ui::Control& inputList, const std::function<void()>& updatePreview) {
  Navigate(s, inputList, kVobuChapterStart, true, updatePreview);
}

void NextChapterStart(Session& s, ui::Control& inputList, const std::function<void()>& updatePreview) {
  Navigate(s, inputList, kVobuChapterStart, false, updatePreview);
}

}  // namespace nemra
