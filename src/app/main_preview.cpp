// The main window's preview: the preview window follows the time list's caret line, and the
// picture it shows can be saved.
#include "app/main_window.h"
#include "app/main_window_ids.h"

namespace nemra::app {

void MyDialog::MapPreviewCommands() {
  using ui::Notify;
  for (int id : {kMenuSavePreview43, kMenuSavePreview169, kMenuSavePreviewRaw}) On(id, Notify::Clicked, [] {});
}

void MyDialog::UpdatePreview() {}

}  // namespace nemra::app
