/*
 * Checks where a second window is put next to its owner and which part of the screen counts as
 * usable. BesideWindow tries the right side, then the left, and gives no position if neither fits;
 * the height follows the owner but is kept inside the area. WorkArea supplies such an area from
 * the screen metrics.
 */
#include "ui/window_placement.h"

#include <gtest/gtest.h>

#include <optional>

namespace nemra::ui {
namespace {

// The preview window's frame beside a main window of 748 x 547, as the desktop program opens them.
constexpr int kWidth = 368, kHeight = 268;
constexpr int kMainWidth = 748, kMainHeight = 547;

TEST(WindowPlacement, BesideTheOwnerRightElseLeftElseNowhere) {
  struct Case {
    const char* what;
    ScreenRect area;
    ScreenRect owner;
    std::optional<ScreenPoint> expected;
  };
  // In the first case the owner ends at 586 + 748 = 1334, and 1334 + 368 = 1702 is within 1920.
  // Moved to 1100 it ends at 1848, which leaves too little, but 1100 - 368 = 732 is still on the
  // screen. Touching the edge exactly counts as fitting.
  const Case cases[] = {
      {"1920 x 1080, centred: room on the right",
       {0, 0, 1920, 1080},
       {586, 266, kMainWidth, kMainHeight},
       ScreenPoint{1334, 266}},
      {"right edge exactly reached",
       {0, 0, 1920, 1080},
       {1920 - kWidth - kMainWidth, 0, kMainWidth, kMainHeight},
       ScreenPoint{1920 - kWidth, 0}},
      {"moved to the right: room on the left only",
       {0, 0, 1920, 1080},
       {1100, 100, kMainWidth, kMainHeight},
       ScreenPoint{1100 - kWidth, 100}},
      {"1280 x 1024, centred: neither side", {0, 0, 1280, 1024}, {266, 238, kMainWidth, kMainHeight}, std::nullopt},
      {"800 x 600: neither side", {0, 0, 800, 600}, {26, 26, kMainWidth, kMainHeight}, std::nullopt},
      {"low on the screen: moved up into it",
       {0, 0, 1920, 1080},
       {586, 900, kMainWidth, kMainHeight},
       ScreenPoint{1334, 1080 - kHeight}},
      {"above a panel: moved down below it",
       {0, 32, 1920, 1048},
       {586, -10, kMainWidth, kMainHeight},
       ScreenPoint{1334, 32}},
      {"a work area that does not start at 0",
       {1920, 0, 1600, 900},
       {1920 + 100, 50, kMainWidth, kMainHeight},
       ScreenPoint{1920 + 100 + kMainWidth, 50}},
      {"owner unknown", {0, 0, 1920, 1080}, {0, 0, 0, 0}, std::nullopt},
      {"area smaller than the window", {0, 0, 300, 200}, {0, 0, 10, 10}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BesideWindow(c.owner, kWidth, kHeight, c.area), c.expected);
  }
}

TEST(WindowPlacement, TheWorkAreaFallsBackToTheWholeScreen) {
  WindowMetrics m;
  // workArea is left at its default here, which counts as not known.
  m.screenWidth = 1280;
  m.screenHeight = 1024;
  const ScreenRect whole = WorkArea(m);
  EXPECT_EQ(whole.width, 1280);
  EXPECT_EQ(whole.height, 1024);
  m.workArea = {0, 24, 1280, 1000};
  EXPECT_EQ(WorkArea(m).y, 24);
  EXPECT_EQ(WorkArea(m).height, 1000);
}

}  // namespace
}  // namespace nemra::ui
