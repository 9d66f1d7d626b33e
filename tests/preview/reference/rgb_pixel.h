// The preview's colour formula for one pixel, for the tests: the bitmap conversion works on
// rows and groups of pixels at once and must give this for every one.
#pragma once

#include <cstdint>

namespace nemra {

struct Rgb {
  uint8_t r, g, b;
};

// One pixel from Y and the signed chroma samples Cb - 128, Cr - 128, each channel clipped to
// 0 … 255.
inline Rgb YCbCrToRgb(int32_t y, int32_t cb, int32_t cr) {
  const auto clip = [](int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
  return Rgb{clip(y + ((359 * cr) >> 8)), clip(y + ((-88 * cb - 182 * cr) >> 8)), clip(y + ((454 * cb) >> 8))};
}

}  // namespace nemra
