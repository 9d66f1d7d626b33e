// Sizes a window placement depends on: the frame a window system draws around a client area,
// and the screen.
#pragma once

namespace nemra::ui {

struct WindowMetrics {
  int frameWidth = 4;      // sizing border, on each side, pixels
  int frameHeight = 4;     // sizing border, top and bottom
  int captionHeight = 19;  // title bar
  int screenWidth = 1024;  // the whole screen
  int screenHeight = 768;
};

}  // namespace nemra::ui
