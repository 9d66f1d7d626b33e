// The main window's preview: the picture window that shows the VOBU at the time list's caret
// line, and the request it decodes when it next paints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/picture_window.h"
#include "ui/window_placement.h"

namespace nemra::app {

inline constexpr char kPreviewClassName[] = "_NEMRA120:PREVIEW";
inline constexpr char kPreviewCaption[] = "プレビュー";
inline constexpr char kNoPreviewPicture[] = "プレビュー画像がありません.";
inline constexpr char kPreviewImageFolder[] = "IMAGE";
inline constexpr char kPreviewImageSaved[] = "保存しました.";

// Where the preview window opens: where the user last moved it, else beside the main window
// (right, else left), else at x 0, a third down the screen.
ui::ScreenPoint PreviewPlace(const ui::WindowMetrics& metrics, int outerWidth, int outerHeight,
                             const std::optional<ui::ScreenPoint>& userPlace);

struct PreviewWindowState {
  PreviewWindowState() = default;
  PreviewWindowState(const PreviewWindowState&) = delete;
  PreviewWindowState& operator=(const PreviewWindowState&) = delete;
  // Closes a window still open, without calling back into its owner.
  ~PreviewWindowState() {
    if (!window.requestClose) return;
    window.onDestroy = nullptr;
    window.onPaint = nullptr;
    auto close = window.requestClose;
    close();
  }

  ui::PictureWindow window;
  bool open = false;                    // the window is shown
  int32_t pictureValid = 0;             // 1 once the bitmap holds the decode of the current request
  std::string requestPath;              // the file of the selected VOBU
  std::string requestContinuation;      // the next input file, empty after the last
  int64_t requestSector = 0;            // the VOBU's NAV pack within its file
  int outerWidth = 0, outerHeight = 0;  // the frame, computed when the window is made
  int placedX = 0, placedY = 0;         // where the window was last opened
  // Where the user last moved the window to; it reopens there for the rest of the run.
  std::optional<ui::ScreenPoint> userPlace;
};

}  // namespace nemra::app
