/*
 * Turns a bottom-up BGR pixel buffer into a QImage that holds its own copy, so the bitmap may
 * change afterwards.
 */
#include "gui/bitmap_image.h"

#include <cstring>

namespace nemra::gui {

QImage BitmapToImage(const ui::Bitmap& bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return {};
  const size_t rowBytes = ui::Bitmap::RowBytes(bitmap.width);
  const size_t height = static_cast<size_t>(bitmap.height);
  // Dividing the buffer size, not multiplying the height, keeps this check from overflowing.
  if (bitmap.pixels.size() / rowBytes < height) return {};
  QImage image(bitmap.width, bitmap.height, QImage::Format_BGR888);
  if (image.isNull()) return {};
  const size_t copy = static_cast<size_t>(bitmap.width) * 3;
  for (int y = 0; y < bitmap.height; ++y) {
    // With height 3, y = 0 reads stored row 2.
    const uint8_t* source = bitmap.pixels.data() + rowBytes * (height - 1 - static_cast<size_t>(y));
    std::memcpy(image.scanLine(y), source, copy);
  }
  return image;
}

}  // namespace nemra::gui
