/*
 * Integer pixel arithmetic for the bar: one function derives its rectangle from the client size,
 * the other finds where inside that rectangle the done colour ends.
 */
#include "ui/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace nemra::ui {

PixelRect ProgressBarRect(int clientWidth, int clientHeight) {
  return PixelRect{clientWidth / 16, clientHeight / 3, clientWidth - clientWidth / 16, clientHeight - clientHeight / 3};
}

int ProgressSplitX(const PixelRect& bar, int64_t done, int64_t total) {
  const int inner = std::max(0, bar.Width() - 2);
  if (total <= 0) total = 1;
  done = std::clamp<int64_t>(done, 0, total);
  // With left 10 and width 102 there are 100 inner pixels; 1 of 3 gives 33.3, so the split is 10 +
  // 1 + 33 = 44.
  const double part = static_cast<double>(inner) * static_cast<double>(done) / static_cast<double>(total);
  return bar.left + 1 + static_cast<int>(std::lround(part));
}

}  // namespace nemra::ui
