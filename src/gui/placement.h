// Where windows open.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace nemra::gui {

// Top-left of a frame centred on the screen for its client size, as the main window is
// placed: x = (screen width - 2 border - client width) / 2, likewise y.
QPoint CentredFramePosition(const QRect& available, const QSize& client, int border);

// Top-left of a window of `size` centred over `outer` (the main window's frame).
QPoint CentredOver(const QRect& outer, const QSize& size);

}  // namespace nemra::gui
