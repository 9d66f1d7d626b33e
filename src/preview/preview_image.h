// The preview picture saved as a BMP file: the 360 x 240 preview bitmap resampled to the width
// of a display aspect (or left as it is), as a 24-bit bottom-up Windows bitmap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/bitmap.h"

namespace nemra {

constexpr int kPreviewWidth = 360;  // the preview bitmap, pixels
constexpr int kPreviewHeight = 240;
constexpr size_t kBmpHeaderBytes = 54;  // file header (14) and information header (40)

enum class PreviewImageMode {
  Aspect43 = 0,   // 320 pixels wide
  Aspect169 = 1,  // 427 pixels wide
  Raw = 2,        // 360 pixels wide, the bitmap unchanged
};

enum class PreviewImageResult {
  kOk,
  kNoPicture,     // the bitmap is not a 360 x 240 preview bitmap
  kCannotCreate,  // the file cannot be created
  kWriteFailed,   // a short write; what was written stays on disk
};

// The name the save commands give the picture of time-list line `line` (from 1): IMGnnnnn.bmp.
std::string PreviewImageFileName(int line);

// Output width of a mode: 320, 427 or 360.
int PreviewImageWidth(PreviewImageMode mode);

// The 54 header bytes of a width x 240 picture of (3 width + 3) & ~3 byte rows.
std::array<uint8_t, kBmpHeaderBytes> PreviewImageHeader(int width);

// The 240 pixel rows of the output, bottom-up like the bitmap. Output column x takes source
// column s = x 360 / width and the weight a = (x 360 256 / width) mod 256 of column s + 1 (the
// last column weighs with itself): each byte is ((256 - a) P + a Q) / 256. The bytes behind
// 3 width in a row are zero. Empty when the bitmap is not a 360 x 240 one.
std::vector<uint8_t> PreviewImageRows(const ui::Bitmap& bitmap, int width);

// Header and rows together: the whole file. Empty when the bitmap is not a preview bitmap.
std::vector<uint8_t> PreviewImageFile(const ui::Bitmap& bitmap, PreviewImageMode mode);

// Writes the file to path, replacing any file of that name.
PreviewImageResult WritePreviewImage(const std::string& path, const ui::Bitmap& bitmap, PreviewImageMode mode);

// The error message of a file that could not be created or written, naming path; empty for
// the other results.
std::string PreviewImageFileMessage(PreviewImageResult result, const std::string& path);

}  // namespace nemra
