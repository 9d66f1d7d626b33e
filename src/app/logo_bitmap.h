// The start-up logo picture: LOGO.BMP read into a 320 x 200 24-bit bitmap.
//
// The file is a Windows bitmap: "BM", a 14-byte file header, a 40-byte information header, the
// colour table (biClrUsed entries; 256 when biClrUsed is 0 or above 256), then the pixel rows.
// The rows are taken right behind the colour table; the file header's pixel offset is not used.
//
// Only 8-bit pictures are drawn, uncompressed (bottom-up or top-down) or RLE8 (bottom-up). A
// picture of another size is drawn from the top left and clipped to 320 x 200. Rows or runs the
// file does not hold stay blank; an index past the colour table draws black. Everything else
// (other header sizes, other bit depths, other compressions, sizes of zero) leaves the whole
// picture blank. Nothing is ever read beyond the bytes of the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/bitmap.h"

namespace nemra::app {

inline constexpr int kLogoWidth = 320;
inline constexpr int kLogoHeight = 200;
inline constexpr char kLogoFileName[] = "LOGO.BMP";
// What a blank picture shows: the light grey of the windows.
inline constexpr uint8_t kLogoBlank = 192;

enum class LogoStatus {
  kDrawn,        // every line of the 320 x 200 picture came from the file
  kPartial,      // the file ended early or its picture is smaller; the rest is blank
  kMissing,      // no file
  kNotBitmap,    // no "BM", or shorter than its headers and colour table
  kUnsupported,  // a layout that is not drawn (see above)
};

// Always leaves `out` a 320 x 200 picture, blank where nothing was drawn.
LogoStatus DecodeLogo(std::string_view file, ui::Bitmap& out);

// Reads the file at path ("" counts as missing). Only its first 4 MiB are looked at: an 8-bit
// picture needs far less for its 320 x 200 corner.
LogoStatus LoadLogo(const std::string& path, ui::Bitmap& out);

}  // namespace nemra::app
