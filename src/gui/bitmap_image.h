// A model bitmap (24-bit bottom-up BGR) as a QImage.
#pragma once

#include <QImage>

#include "ui/bitmap.h"

namespace nemra::gui {

// A top-down copy of the picture; a null image when the bitmap is empty or its pixel
// buffer is shorter than its size says.
QImage BitmapToImage(const ui::Bitmap& bitmap);

}  // namespace nemra::gui
