// The main window's range playback: ranges of the time list or of the DVD Contents are copied
// to a work file and played in the external player.
#include "app/main_window.h"
#include "app/main_window_ids.h"

namespace nemra::app {

void MyDialog::MapPlaybackCommands() {
  using ui::Notify;
  for (int id : {kIdPlayFromCaret, kIdPlayOn, kIdPlaySelection, kIdPlayEntry, kIdPlayEntryMax}) {
    On(id, Notify::Clicked, [] {});
  }
  On(kIdTimeList, Notify::DoubleClick, [] {});
}

}  // namespace nemra::app
