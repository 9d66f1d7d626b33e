/*
 * Plays the user's part without a screen: requests are recorded in public fields, and replies come
 * from queues and callbacks set beforehand. Picture windows are tracked as raw pointers in two
 * lists, the open ones and those awaiting a paint. Opening or invalidating a window only queues
 * it; its onPaint runs when PaintPictureWindows() is called, and closing takes it off both lists.
 */
#include "ui/headless_host.h"

#include <algorithm>

#include "ui/dialog.h"
#include "ui/translate.h"

namespace nemra::ui {

MsgAnswer HeadlessHost::MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                                   MsgButtons buttons) {
  messages.push_back({Translate(text), Translate(caption), icon, buttons});
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  if (answers.empty()) return defaultAnswer;
  MsgAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

void HeadlessHost::Pump() {
  ++pumps;
  if (onPump) onPump();
}

void HeadlessHost::OpenProgress(const std::string& caption, int32_t* abortFlag) {
  ++progressOpened;
  progressCaption = Translate(caption);
  abortFlag_ = abortFlag;
}

void HeadlessHost::DrawProgress(int64_t done, int64_t total, ProgressColor) {
  ++progressDraws;
  lastDone = done;
  lastTotal = total;
}

void HeadlessHost::CloseProgress() {
  ++progressClosed;
  abortFlag_ = nullptr;
}

int HeadlessHost::RunModal(Dialog& dialog) {
  // Clears the result of an earlier run before onInit, so an EndDialog() from onInit or the script
  // counts and outranks the script's return value.
  dialog.Restart();
  if (dialog.onInit) dialog.onInit();
  if (!modalScript) return kIdCancel;
  int result = modalScript(dialog);
  return dialog.Ended() ? dialog.Result() : result;
}

std::optional<std::string> HeadlessHost::FileOpenDialog(const FileDialogRequest&) {
  if (fileDialogAnswers.empty()) return std::nullopt;
  auto answer = fileDialogAnswers.front();
  fileDialogAnswers.pop_front();
  return answer;
}

std::optional<std::string> HeadlessHost::FileSaveDialog(const FileDialogRequest& request) {
  return FileOpenDialog(request);
}

bool HeadlessHost::StartProcess(const std::vector<std::string>& argv) {
  startedProcesses.push_back(argv);
  return startProcessResult;
}

bool HeadlessHost::OpenDocument(const std::string& path) {
  openedDocuments.push_back(path);
  return startProcessResult;
}

}  // namespace nemra::ui

namespace nemra::ui {

bool HeadlessHost::OpenPictureWindow(PictureWindow& window) {
  if (!showsPictureWindows) return false;
  ++pictureWindowsOpened;
  pictureWindows_.push_back(&window);
  needPaint_.push_back(&window);
  PictureWindow* w = &window;
  // The search keeps one entry per window, so three invalidations before a paint still give one
  // onPaint call.
  window.invalidate = [this, w] {
    if (std::find(needPaint_.begin(), needPaint_.end(), w) == needPaint_.end()) needPaint_.push_back(w);
  };
  window.requestClose = [this, w] { ClosePictureWindow(*w); };
  return true;
}

int HeadlessHost::PaintPictureWindows() {
  // A paint may open, invalidate or close windows; work on what was pending when it started.
  std::vector<PictureWindow*> pending;
  // Swapping empties needPaint_ first, so a window that invalidates itself in onPaint waits for
  // the next call instead of looping here.
  pending.swap(needPaint_);
  int painted = 0;
  for (PictureWindow* w : pending) {
    // An earlier onPaint may have closed this window, so its address is looked up before the
    // pointer is followed.
    if (std::find(pictureWindows_.begin(), pictureWindows_.end(), w) == pictureWindows_.end()) continue;
    ++picturePaints;
    ++painted;
    if (w->onPaint) w->onPaint();
  }
  return painted;
}

void HeadlessHost::ClosePictureWindow(PictureWindow& window) {
  auto it = std::find(pictureWindows_.begin(), pictureWindows_.end(), &window);
  if (it == pictureWindows_.end()) return;
  pictureWindows_.erase(it);
  needPaint_.erase(std::remove(needPaint_.begin(), needPaint_.end(), &window), needPaint_.end());
  window.invalidate = nullptr;
  window.requestClose = nullptr;
  if (window.onDestroy) {
    // Runs from a copy, so the handler may replace window.onDestroy without destroying the
    // function being executed.
    auto onDestroy = window.onDestroy;
    onDestroy();
  }
}

}  // namespace nemra::ui
