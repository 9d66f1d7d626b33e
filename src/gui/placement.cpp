/*
 * Computes top-left corners by halving the space left over around a window.
 */
#include "gui/placement.h"

namespace nemra::gui {

// With a screen 1920 wide, a client of 640 and a border of 4, x is (1920 - 8 - 640) / 2 = 636.
QPoint CentredFramePosition(const QRect& available, const QSize& client, int border) {
  return QPoint(available.x() + (available.width() - 2 * border - client.width()) / 2,
                available.y() + (available.height() - 2 * border - client.height()) / 2);
}

QPoint CentredOver(const QRect& outer, const QSize& size) {
  return QPoint(outer.x() + (outer.width() - size.width()) / 2, outer.y() + (outer.height() - size.height()) / 2);
}

}  // namespace nemra::gui
