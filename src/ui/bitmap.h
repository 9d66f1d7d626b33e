// 24-bit bottom-up device-independent bitmap: rows of (3w + 3) & ~3 bytes, B G R.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nemra::ui {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row 0 is the bottom line of the picture

  static size_t RowBytes(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }

  void Resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(RowBytes(w) * static_cast<size_t>(h), 0);
  }
  // Pixel at column x of picture line y counted from the top.
  uint8_t* PixelAt(int x, int y) {
    return pixels.data() + RowBytes(width) * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x) * 3;
  }
  const uint8_t* PixelAt(int x, int y) const { return const_cast<Bitmap*>(this)->PixelAt(x, y); }
};

}  // namespace nemra::ui
