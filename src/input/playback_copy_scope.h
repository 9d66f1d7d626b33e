// The visible side of a playback copy: Busy, the progress window and the wait cursor, undone
// once (by Finish, or on scope exit) before any message or the player.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "input/playback_files.h"
#include "input/playback_result.h"
#include "ui/host.h"
#include "ui/long_work_scope.h"
#include "workspace/session.h"

namespace nemra {

class PlaybackCopyScope {
 public:
  PlaybackCopyScope(Session& s, ui::Host& host, bool markBusy, bool showProgress)
      : host_(host), work_(host, s.Busy, s.AbortReq) {
    if (markBusy) work_.MarkBusy();
    // Cancelling sets AbortReq, which these copies do not look at: they are short.
    if (showProgress) work_.OpenProgress(kPlayProgressCaption);
  }
  PlaybackCopyScope(const PlaybackCopyScope&) = delete;
  PlaybackCopyScope& operator=(const PlaybackCopyScope&) = delete;

  void Draw(int64_t done, int64_t total) { work_.DrawProgress(done, total); }
  // Ends the copy with a failure: Busy, the window and the cursor are undone before the message.
  PlaybackOutcome Fail(PlaybackResult result, const std::string& text, std::string workFile = {}) {
    Finish();
    ui::ShowError(host_, text);
    return {result, std::move(workFile), false};
  }
  void Finish() { work_.Finish(); }

 private:
  ui::Host& host_;
  ui::LongWorkScope work_;
};

}  // namespace nemra
