// Every dialog of the program built from its model, as the screenshots and the rendering
// tests need them: the main window's dialogs, the choosers and the subsystems' dialogs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/path_select_dialogs.h"
#include "contents/vtsi_attributes.h"
#include "ui/dialog.h"
#include "ui/host.h"

namespace nemra {
class Session;
}

namespace nemra::gui {

class DialogGallery {
 public:
  struct Entry {
    std::string name;
    std::unique_ptr<ui::Dialog> dialog;
  };

  // `dataDir` holds the fixtures (tests/data/) the dialogs are opened on.
  DialogGallery(Session& session, ui::Host& host, const std::string& dataDir);
  DialogGallery(const DialogGallery&) = delete;
  DialogGallery& operator=(const DialogGallery&) = delete;

  // The dialogs with onInit already run, so their lists are filled.
  std::vector<Entry>& entries() { return entries_; }

 private:
  app::DialogPathChooser chooser_;
  int32_t interval_ = 180;
  VtsiImage vtsi_;  // the dialogs of a VTSI's program chains show it
  std::vector<Entry> entries_;
};

}  // namespace nemra::gui
