// The main window model: a fixed-size frame with a menu bar around a client dialog.
#pragma once

#include <functional>
#include <string>

#include "ui/dialog.h"
#include "ui/menu.h"

namespace nemra::ui {

struct FrameWindow {
  std::string caption;
  std::string className;
  int clientWidth = 0;  // pixels; the frame is centred for this client size
  int clientHeight = 0;
  bool fixedSize = true;     // no maximize box, cannot be resized
  Menu menu;                 // items dispatch (id, Notify::Clicked) into the client
  Dialog* client = nullptr;  // its onClose is asked whenever the frame is to close
  // Called once when the window is destroyed, after a close was accepted.
  std::function<void()> onDestroy;
  // Set by the renderer that shows the window: closes it as its close box does (the client's
  // onClose first, onDestroy once accepted). The model's own quit commands call it.
  std::function<void()> requestClose;
};

}  // namespace nemra::ui
