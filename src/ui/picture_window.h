// A small top-level window owned by the main window that shows one bitmap at a fixed size and
// cannot be resized (the preview window). The model paints lazily: a change only asks for a
// repaint, and the host calls onPaint right before it draws the bitmap.
#pragma once

#include <functional>
#include <string>

#include "ui/bitmap.h"

namespace nemra::ui {

struct PictureWindow {
  std::string caption;
  std::string className;
  // Top-left of the frame on the screen, pixels. The host writes back where the frame is when
  // the window closes, before onDestroy, so a window the user moved can reopen there.
  int x = 0, y = 0;
  // Drawn at (0, 0) of the client area; its size is the client size, fixed while the window is open.
  Bitmap bitmap;
  // Called at every paint before the bitmap is drawn; it may fill the bitmap.
  std::function<void()> onPaint;
  // Called once when the window has gone, closed by the user or through requestClose.
  std::function<void()> onDestroy;

  // Set by the host that shows the window, cleared when it has gone.
  std::function<void()> invalidate;    // repaint the whole client area later, without erasing it
  std::function<void()> requestClose;  // close it as its close box does (onDestroy runs before it returns)
};

}  // namespace nemra::ui
