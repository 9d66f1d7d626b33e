// Geometry and fill of the progress window's bar, shared by every renderer.
#pragma once

#include <cstdint>

namespace nemra::ui {

enum class ProgressColor { Blue, Cyan };  // cyan marks the VOBU pointer pass

struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// The bar occupies the client area shrunk by width/16 left and right and height/3 top and bottom.
PixelRect ProgressBarRect(int clientWidth, int clientHeight);

// Inside the black frame: [left + 1, split) is the done colour, [split, right - 1) white.
int ProgressSplitX(const PixelRect& bar, int64_t done, int64_t total);

}  // namespace nemra::ui
