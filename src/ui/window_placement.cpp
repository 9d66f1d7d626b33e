/*
 * Stateless arithmetic on screen rectangles: WorkArea() picks a rectangle that can serve as the
 * area BesideWindow() must stay within.
 */
#include "ui/window_placement.h"

#include <algorithm>

namespace nemra::ui {

std::optional<ScreenPoint> BesideWindow(const ScreenRect& owner, int width, int height, const ScreenRect& area) {
  if (owner.width <= 0 || owner.height <= 0 || area.width <= 0 || area.height <= 0) return std::nullopt;
  // Also keeps the clamp's upper bound from falling below its lower one, which std::clamp
  // requires.
  if (width > area.width || height > area.height) return std::nullopt;
  // With an area from 0 to 768, a 300 high frame beside an owner at y 600 moves up to 468.
  const int top = std::clamp(owner.y, area.y, area.y + area.height - height);
  const int right = owner.x + owner.width;
  if (right >= area.x && right + width <= area.x + area.width) return ScreenPoint{right, top};
  const int left = owner.x - width;
  if (left >= area.x && owner.x <= area.x + area.width) return ScreenPoint{left, top};
  return std::nullopt;
}

ScreenRect WorkArea(const WindowMetrics& metrics) {
  if (metrics.workArea.width > 0 && metrics.workArea.height > 0) return metrics.workArea;
  return {0, 0, metrics.screenWidth, metrics.screenHeight};
}

}  // namespace nemra::ui
