/*
 * Converts the bitmap afresh at each paint, then draws it unscaled when the sizes match and
 * smoothly stretched over the pane otherwise.
 */
#include "gui/bitmap_pane.h"

#include <QPainter>

#include "gui/bitmap_image.h"

namespace nemra::gui {

void BitmapPane::paintEvent(QPaintEvent*) {
  if (!bitmap_) return;
  const QImage image = BitmapToImage(*bitmap_);
  if (image.isNull()) return;
  QPainter painter(this);
  if (image.size() == size()) {
    painter.drawImage(0, 0, image);
  } else {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image);
  }
}

}  // namespace nemra::gui
