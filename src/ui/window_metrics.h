// Sizes a window placement depends on: the frame a window system draws around a client area,
// the screen, and where the main window is.
#pragma once

namespace nemra::ui {

// A rectangle on the screen, pixels.
struct ScreenRect {
  int x = 0, y = 0;
  int width = 0, height = 0;  // 0: unknown
};

struct WindowMetrics {
  int frameWidth = 4;      // sizing border, on each side, pixels
  int frameHeight = 4;     // sizing border, top and bottom
  int captionHeight = 19;  // title bar
  int screenWidth = 1024;  // the whole screen
  int screenHeight = 768;
  // The part of the screen windows may use (without panels); width 0 takes the whole screen.
  ScreenRect workArea;
  // The main window's outer frame; width 0 when it is not on the screen.
  ScreenRect mainFrame;
};

}  // namespace nemra::ui
