// Where a window opens beside another, in the toolkit-free arithmetic every host shares.
#pragma once

#include <optional>

#include "ui/window_metrics.h"

namespace nemra::ui {

struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// The top-left of a frame of width x height next to `owner` inside `area`: to its right when
// the area has room there, else to its left, top edges level (moved up as far as needed to
// keep the frame inside the area). Nothing when neither side has room or either rectangle is
// unknown.
std::optional<ScreenPoint> BesideWindow(const ScreenRect& owner, int width, int height, const ScreenRect& area);

// The usable area of the metrics: the work area when known, else the whole screen.
ScreenRect WorkArea(const WindowMetrics& metrics);

}  // namespace nemra::ui
