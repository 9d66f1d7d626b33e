// PNG pictures of windows for people to look at, made without running them. Works under
// the offscreen platform: the windows are never put on a screen, and the title bar is drawn.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "ui/dialog.h"
#include "ui/frame_window.h"
#include "ui/picture_window.h"

namespace nemra::gui {

// The model as it stands (onInit is not run: call it first for the state it sets up).
// Popups are pictured without a title bar.
bool SaveDialogScreenshot(ui::Dialog& dialog, const QString& png);
// The main window with its menu bar; onDestroy is not called.
bool SaveFrameScreenshot(ui::FrameWindow& frame, const QString& png);
// A picture window with its bitmap as it stands (onPaint is not called, the model is not touched).
bool SavePictureWindowScreenshot(const ui::PictureWindow& window, const QString& png);
bool SaveProgressScreenshot(const QString& caption, int64_t done, int64_t total, const QString& png);
// Any top-level widget (a message box, a file dialog, the help window) with its caption.
bool SaveWindowScreenshot(QWidget& window, const QString& png);

}  // namespace nemra::gui
