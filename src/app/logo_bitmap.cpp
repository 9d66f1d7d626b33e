/*
 * Decodes an 8-bit BMP, plain or RLE8, into a picture of fixed size, keeping the top left corner
 * of larger images. DecodeLogo blanks the picture, checks the headers and passes palette and
 * pixels to one of two decoders, which draw through Painter. Painter drops positions outside the
 * visible corner, so the decoders may run past it. Whatever the status, the caller gets a picture
 * of the full logo size.
 */
#include "app/logo_bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/file.h"

namespace nemra::app {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
// Offsets in the file of the information header's fields.
constexpr size_t kBiSize = 14;
constexpr size_t kBiWidth = 18;
constexpr size_t kBiHeight = 22;
constexpr size_t kBiBitCount = 28;
constexpr size_t kBiCompression = 30;
constexpr size_t kBiClrUsed = 46;

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kMaxColours = 256;
// Longer files are read up to here only; what is missing then shows as a partial picture.
constexpr size_t kReadLimit = size_t{4} << 20;

uint32_t GetLE32(std::string_view b, size_t at) {
  // Each char goes through uint8_t first, since a signed char of 0x80 or more would spread its
  // sign over the upper bits. The caller makes sure that four bytes exist at this position.
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t GetLE16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
int32_t GetLE32Signed(std::string_view b, size_t at) {
  const uint32_t u = GetLE32(b, at);
  // Builds the negative value without an out-of-range cast: 0xFFFFFFFE has the complement 1,
  // giving -1 - 1 = -2.
  return u <= 0x7FFFFFFFu ? static_cast<int32_t>(u) : -static_cast<int32_t>(~u) - 1;
}

// Draws palette indexes into the visible corner of the picture.
class Painter {
 public:
  // Keeps a reference and a view, so bitmap and file data must outlive it. The bitmap must already
  // have the logo size, because Put checks against that and not against the bitmap.
  Painter(ui::Bitmap& out, std::string_view palette, int64_t width, int64_t height)
      : out_(out),
        palette_(palette),
        visibleWidth_(std::min<int64_t>(width, kLogoWidth)),
        visibleHeight_(std::min<int64_t>(height, kLogoHeight)) {}

  int64_t visibleWidth() const { return visibleWidth_; }
  int64_t visibleHeight() const { return visibleHeight_; }
  bool FillsPicture() const { return visibleWidth_ == kLogoWidth && visibleHeight_ == kLogoHeight; }

  // Picture line counted from the top; anything outside the visible corner is dropped.
  void Put(int64_t x, int64_t line, uint8_t index) {
    if (x < 0 || x >= visibleWidth_ || line < 0 || line >= visibleHeight_) return;
    uint8_t* p = out_.PixelAt(static_cast<int>(x), static_cast<int>(line));
    // Colour table entries take four bytes, of which the last is unused. With 16 colours the table
    // has 64 bytes, so index 16 is already past it and is drawn black.
    const size_t entry = size_t{index} * 4;
    if (entry + 4 > palette_.size()) {  // past the colour table
      p[0] = p[1] = p[2] = 0;
      return;
    }
    p[0] = static_cast<uint8_t>(palette_[entry]);      // B
    p[1] = static_cast<uint8_t>(palette_[entry + 1]);  // G
    p[2] = static_cast<uint8_t>(palette_[entry + 2]);  // R
  }

 private:
  ui::Bitmap& out_;
  std::string_view palette_;
  int64_t visibleWidth_;
  int64_t visibleHeight_;
};

LogoStatus DecodeRows(std::string_view pixels, Painter& paint, int64_t width, int64_t height, bool topDown) {
  // Rows are padded to a multiple of four bytes: width 5 takes 8.
  const uint64_t stride = (static_cast<uint64_t>(width) + 3) & ~uint64_t{3};
  bool complete = paint.FillsPicture();
  for (int64_t line = 0; line < paint.visibleHeight(); ++line) {
    // Without topDown the file begins with the bottom row, so at height 100 the top line is row
    // 99.
    const uint64_t row = static_cast<uint64_t>(topDown ? line : height - 1 - line);
    const uint64_t at = row * stride;
    if (at >= pixels.size()) {
      complete = false;
      // Go on instead of stopping: in a bottom-up file the top lines lie last, so lines further
      // down may still be present when these are cut off.
      continue;
    }
    const uint64_t available = std::min<uint64_t>(pixels.size() - at, static_cast<uint64_t>(paint.visibleWidth()));
    if (available < static_cast<uint64_t>(paint.visibleWidth())) complete = false;
    for (uint64_t x = 0; x < available; ++x)
      paint.Put(static_cast<int64_t>(x), line, static_cast<uint8_t>(pixels[at + x]));
  }
  return complete ? LogoStatus::kDrawn : LogoStatus::kPartial;
}

// RLE8, bottom-up: (n, c) repeats c n times; (0, 0) ends a line, (0, 1) the picture, (0, 2,
// dx, dy) moves, (0, n >= 3) is followed by n literal indexes padded to an even count.
LogoStatus DecodeRle8(std::string_view data, Painter& paint, int64_t height) {
  int64_t x = 0, y = 0;  // y counts rows from the bottom
  size_t pos = 0;
  bool ended = false;
  // Every step consumes at least two bytes, so the loop ends with the data.
  while (!ended && y < height && pos + 2 <= data.size()) {
    const uint8_t count = static_cast<uint8_t>(data[pos]);
    const uint8_t value = static_cast<uint8_t>(data[pos + 1]);
    pos += 2;
    if (count > 0) {
      // A run may pass the right edge; x simply grows and Put drops the excess, as lines end only
      // by a code.
      for (int i = 0; i < count; ++i) paint.Put(x + i, height - 1 - y, value);
      x += count;
      continue;
    }
    switch (value) {
      case 0:
        x = 0;
        ++y;
        break;
      case 1:
        ended = true;
        break;
      case 2:
        if (pos + 2 > data.size()) {
          // A move cut off by the end of the data ends the loop without the end mark, so the
          // result is partial.
          pos = data.size();
          break;
        }
        x += static_cast<uint8_t>(data[pos]);
        y += static_cast<uint8_t>(data[pos + 1]);
        pos += 2;
        break;
      default: {
        // A cut-off literal run still draws the indexes that are there.
        const size_t literal = std::min<size_t>(value, data.size() - pos);
        for (size_t i = 0; i < literal; ++i)
          paint.Put(x + static_cast<int64_t>(i), height - 1 - y, static_cast<uint8_t>(data[pos + i]));
        x += value;
        pos += literal;
        if (literal < value)
          pos = data.size();
        else if (value & 1)
          pos = std::min(pos + 1, data.size());
        break;
      }
    }
  }
  // Complete needs the explicit end code as well as a large enough image; running out of rows or
  // data is not enough. Pixels skipped by moves stay blank and do not count against it.
  return ended && paint.FillsPicture() ? LogoStatus::kDrawn : LogoStatus::kPartial;
}

}  // namespace

LogoStatus DecodeLogo(std::string_view file, ui::Bitmap& out) {
  // Done before any check, so that every refusal leaves a blank picture of the right size.
  out.Resize(kLogoWidth, kLogoHeight);
  std::fill(out.pixels.begin(), out.pixels.end(), kLogoBlank);

  if (file.size() < kHeadersSize || file[0] != 'B' || file[1] != 'M') return LogoStatus::kNotBitmap;
  if (GetLE32(file, kBiSize) != kInfoHeaderSize) return LogoStatus::kUnsupported;
  // Held in 64 bits so that negating the lowest 32-bit height below cannot overflow.
  const int64_t width = GetLE32Signed(file, kBiWidth);
  const int64_t signedHeight = GetLE32Signed(file, kBiHeight);
  const uint32_t compression = GetLE32(file, kBiCompression);
  if (GetLE16(file, kBiBitCount) != 8 || (compression != kBiRgb && compression != kBiRle8))
    return LogoStatus::kUnsupported;
  if (width <= 0 || signedHeight == 0) return LogoStatus::kUnsupported;
  const bool topDown = signedHeight < 0;
  if (topDown && compression == kBiRle8) return LogoStatus::kUnsupported;  // RLE pictures are bottom-up only
  const int64_t height = topDown ? -signedHeight : signedHeight;

  uint32_t colours = GetLE32(file, kBiClrUsed);
  // Zero stands for the full table, and an 8-bit index cannot reach beyond 256 entries. With 256
  // the pixels start at 54 + 1024 = 1078.
  if (colours == 0 || colours > kMaxColours) colours = kMaxColours;
  const size_t tableEnd = kHeadersSize + size_t{colours} * 4;
  if (file.size() < tableEnd) return LogoStatus::kNotBitmap;

  Painter paint(out, file.substr(kHeadersSize, tableEnd - kHeadersSize), width, height);
  const std::string_view pixels = file.substr(tableEnd);
  return compression == kBiRgb ? DecodeRows(pixels, paint, width, height, topDown) : DecodeRle8(pixels, paint, height);
}

LogoStatus LoadLogo(const std::string& path, ui::Bitmap& out) {
  File file = path.empty() ? File() : File::Open(path, FileMode::Read);
  if (!file) {
    // Empty data fails the header check, which leaves the blank picture; its status is dropped in
    // favour of kMissing.
    DecodeLogo({}, out);
    return LogoStatus::kMissing;
  }
  const int64_t size = file.Size().value_or(0);
  // An unknown size counts as 0, which ends as kNotBitmap.
  std::vector<char> bytes(static_cast<size_t>(std::clamp<int64_t>(size, 0, static_cast<int64_t>(kReadLimit))));
  const size_t got = file.Read(bytes.data(), bytes.size());
  // Only the bytes really read are passed on, so a short read is treated like a shorter file.
  return DecodeLogo(std::string_view(bytes.data(), got), out);
}

}  // namespace nemra::app
