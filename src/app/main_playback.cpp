// The main window's range playback: ranges of the time list or of the DVD Contents are copied
// to a work file and played in the external player.
#include "app/main_window.h"
#include "app/main_window_ids.h"
#include "input/entry_playback.h"
#include "input/range_playback.h"
#include "workspace/session.h"

namespace nemra::app {

void MyDialog::MapPlaybackCommands() {
  using ui::Notify;
  Session& s = session_;
  ui::Host& h = host_;
  auto input = [this]() -> ui::Control& { return Get(kIdTimeList); };
  // The copies change no control; the player runs on its own.
  On(kIdPlayFromCaret, Notify::Clicked, [&s, &h, input] { PlayFromCaret(s, h, input()); });
  On(kIdPlaySelection, Notify::Clicked, [&s, &h, input] { PlaySelection(s, h, input()); });
  On(kIdTimeList, Notify::DoubleClick, [&s, &h, input] { PlayLine(s, h, input()); });
  On(kIdPlayEntry, Notify::Clicked, [this, &s, &h] { PlayContentsEntry(s, h, Get(kIdContents), false); });
  On(kIdPlayEntryMax, Notify::Clicked, [this, &s, &h] { PlayContentsEntry(s, h, Get(kIdContents), true); });

  // "≫" selects the lines it plays and leaves the keyboard on them; the preview follows the
  // caret as it does for every command that moves it.
  On(kIdPlayOn, Notify::Clicked, [this, &s, &h, input] {
    const PlaybackResult result = PlayOn(s, h, input()).result;
    const bool moved = result != PlaybackResult::kIgnored && result != PlaybackResult::kNoInput &&
                       result != PlaybackResult::kEndOfInput;
    if (!moved) return;
    focusRequest = kIdTimeList;
    ++revision;
    UpdatePreview();
  });
}

}  // namespace nemra::app
