/*
 * Paints the box in one pass: the etched frame, then a strip of window background over its top
 * line, then the caption on that strip. The order matters, because a frame drawn later would
 * strike through the text.
 */
#include "gui/group_box.h"

#include <QPainter>

namespace nemra::gui {
namespace {

constexpr int kCaptionLeft = 8;  // pixels from the frame's left edge to the caption
constexpr int kCaptionPad = 2;   // background kept clear on each side of the caption

}  // namespace

void GroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  // The top line sits at half the font height: a 16 pixel font puts it at y = 8.
  const int frameTop = metrics.height() / 2;
  const int right = width() - 1;
  const int bottom = height() - 1;
  if (right >= 1 && bottom > frameTop) {
    // A one pixel pen makes drawRect cover a pixel more than its width, so the dark frame ends at
    // right - 1 and leaves the last column to the light one.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(0, frameTop, right - 1, bottom - 1 - frameTop);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(1, frameTop + 1, right - 2, frameTop + 1);
    painter.drawLine(1, frameTop + 1, 1, bottom - 1);
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, frameTop, right, bottom);
  }
  const QString caption = title();
  if (caption.isEmpty()) return;
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
  QRect text = metrics.boundingRect(QRect(kCaptionLeft, 0, width() - kCaptionLeft, metrics.height()), flags, caption);
  text.setWidth(std::max(text.width(), metrics.horizontalAdvance(caption)));
  painter.fillRect(text.adjusted(-kCaptionPad, 0, kCaptionPad, 0), palette().color(QPalette::Window));
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(text, flags, caption);
}

}  // namespace nemra::gui
