// The visible side of a playback copy: Busy, the progress window and the wait cursor, undone
// once (by Finish, or on scope exit) before any message or the player.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "input/playback_files.h"
#include "input/playback_result.h"
#include "ui/host.h"
#include "workspace/session.h"

namespace nemra {

class PlaybackCopyScope {
 public:
  PlaybackCopyScope(Session& s, ui::Host& host, bool markBusy, bool showProgress)
      : s_(s), host_(host), markBusy_(markBusy), showProgress_(showProgress) {
    if (markBusy_) {
      s_.Busy = 1;
      s_.AbortReq = 0;
    }
    if (showProgress_) {
      // Cancelling sets AbortReq, which these copies do not look at: they are short.
      host_.OpenProgress(kPlayProgressCaption, &s_.AbortReq);
      host_.SetWaitCursor(true);
    }
  }
  ~PlaybackCopyScope() { Finish(); }
  PlaybackCopyScope(const PlaybackCopyScope&) = delete;
  PlaybackCopyScope& operator=(const PlaybackCopyScope&) = delete;

  void Draw(int64_t done, int64_t total) {
    if (showProgress_ && !finished_) host_.DrawProgress(done, total);
  }
  // Ends the copy with a failure: Busy, the window and the cursor are undone before the message.
  PlaybackOutcome Fail(PlaybackResult result, const std::string& text, std::string workFile = {}) {
    Finish();
    ui::ShowError(host_, text);
    return {result, std::move(workFile), false};
  }
  void Finish() {
    if (finished_) return;
    finished_ = true;
    if (markBusy_) s_.Busy = 0;
    if (showProgress_) {
      host_.CloseProgress();
      host_.SetWaitCursor(false);
    }
  }

 private:
  Session& s_;
  ui::Host& host_;
  bool markBusy_;
  bool showProgress_;
  bool finished_ = false;
};

}  // namespace nemra
