// What the user sees of a long operation: the Busy flag, the progress window and the wait
// cursor. Each is put back once, by the calls below or on scope exit, so no return path can
// leave the window open or the program marked busy.
#pragma once

#include <cstdint>
#include <string>

#include "ui/host.h"

namespace nemra::ui {

class LongWorkScope {
 public:
  // busy and abortReq are the session's run-time flags; the scope touches them only after
  // MarkBusy and OpenProgress.
  LongWorkScope(Host& host, int32_t& busy, int32_t& abortReq) : host_(host), busy_(busy), abortReq_(abortReq) {}
  ~LongWorkScope() {
    ReleaseBusy();
    CloseProgress();
  }
  LongWorkScope(const LongWorkScope&) = delete;
  LongWorkScope& operator=(const LongWorkScope&) = delete;

  // Busy = 1 and a fresh cancel request.
  void MarkBusy() {
    busy_ = 1;
    abortReq_ = 0;
    busyMarked_ = true;
  }
  // Busy = 0 if MarkBusy set it and it was not released yet.
  void ReleaseBusy() {
    if (!busyMarked_) return;
    busyMarked_ = false;
    busy_ = 0;
  }
  // Opens the progress window (a cancel sets AbortReq) with the wait cursor; while it is open,
  // a second call only changes the window's caption.
  void OpenProgress(const std::string& caption) {
    host_.OpenProgress(caption, &abortReq_);
    if (progressOpen_) return;
    progressOpen_ = true;
    host_.SetWaitCursor(true);
  }
  void DrawProgress(int64_t done, int64_t total, ProgressColor color = ProgressColor::Blue) {
    if (progressOpen_) host_.DrawProgress(done, total, color);
  }
  // Closes the window and restores the cursor if they are open.
  void CloseProgress() {
    if (!progressOpen_) return;
    progressOpen_ = false;
    host_.CloseProgress();
    host_.SetWaitCursor(false);
  }
  // Both, Busy first: the state a message after the work is shown in.
  void Finish() {
    ReleaseBusy();
    CloseProgress();
  }

 private:
  Host& host_;
  int32_t& busy_;
  int32_t& abortReq_;
  bool busyMarked_ = false;
  bool progressOpen_ = false;
};

}  // namespace nemra::ui
