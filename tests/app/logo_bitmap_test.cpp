/*
 * Checks how BMP files become the fixed 320 x 200 logo picture, and how the logo dialog shows it.
 * Most tests build a file in memory from a layout description plus pixel data, decode it, and
 * compare single pixels with colours computed from the same rules. Since table colours, blank and
 * black all differ, a wrong row, column or table index shows up as a wrong colour. Damaged and
 * refused input must still give a picture of full size.
 */
#include "app/logo_bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/logo_dialog.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"

namespace nemra::app {
namespace {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Picture pixels are stored blue, green, red, so the bytes are taken in reverse.
Rgb At(const ui::Bitmap& bmp, int x, int y) {
  const uint8_t* p = bmp.PixelAt(x, y);
  return {p[2], p[1], p[0]};
}

constexpr Rgb kBlank{kLogoBlank, kLogoBlank, kLogoBlank};
constexpr Rgb kBlack{0, 0, 0};

// Overwrites bytes in place, lowest first, so s must already reach at + bytes. For example 1078
// (0x436) in 4 bytes becomes 36 04 00 00.
void PutLE(std::string& s, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A bitmap file: headers, a colour table whose entry i is (i, 255 - i, 7), then `data`.
struct BmpLayout {
  int32_t width = kLogoWidth;
  int32_t height = kLogoHeight;
  uint16_t bitCount = 8;
  uint32_t compression = 0;
  uint32_t clrUsed = 0;
  uint32_t infoSize = 40;
  int tableEntries = -1;  // written entries; -1: as clrUsed says
};

// No entry is a grey, since i and 255 - i can never be equal. A table colour therefore never
// passes for kBlank or kBlack.
Rgb TableColour(int i) { return {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7}; }

// Writes the 14-byte file header and the 40-byte info header as one zeroed block of 54 bytes, then
// fills in fields at their fixed offsets. The pixel offset follows the entries really written: 54
// + 4 x 256 = 1078 for a full table. A negative height is stored as its two's complement, which
// marks a top-down file.
std::string MakeBmp(const BmpLayout& request, const std::string& data) {
  std::string s(54, '\0');
  s[0] = 'B';
  s[1] = 'M';
  int entries = request.tableEntries;
  // A clrUsed of 0 means a full table, and a value above 256 is cut to 256, the most an 8-bit
  // index can reach.
  if (entries < 0) entries = request.clrUsed == 0 || request.clrUsed > 256 ? 256 : static_cast<int>(request.clrUsed);
  PutLE(s, 10, static_cast<uint32_t>(54 + 4 * entries), 4);
  PutLE(s, 14, request.infoSize, 4);
  PutLE(s, 18, static_cast<uint32_t>(request.width), 4);
  PutLE(s, 22, static_cast<uint32_t>(request.height), 4);
  PutLE(s, 26, 1, 2);
  PutLE(s, 28, request.bitCount, 2);
  PutLE(s, 30, request.compression, 4);
  PutLE(s, 46, request.clrUsed, 4);
  for (int i = 0; i < entries; ++i) {
    const Rgb c = TableColour(i);
    s += static_cast<char>(c.b);
    s += static_cast<char>(c.g);
    s += static_cast<char>(c.r);
    s += '\0';
  }
  return s + data;
}

// Uncompressed rows in file order, row r (0 = first stored) filled with index (r + x) % 250.
std::string Rows(int width, int rows) {
  // BMP rows are padded to a multiple of 4 bytes: width 101 takes 104, 403 takes 404, and 320
  // needs no padding.
  const int stride = (width + 3) & ~3;
  std::string data(static_cast<size_t>(stride) * static_cast<size_t>(rows), '\0');
  for (int r = 0; r < rows; ++r)
    for (int x = 0; x < width; ++x) data[static_cast<size_t>(r * stride + x)] = static_cast<char>((r + x) % 250);
  return data;
}

// Walks the fixed logo size and not the bitmap's own, so bmp must already have been sized by a
// load or decode.
bool AllBlank(const ui::Bitmap& bmp) {
  for (int y = 0; y < kLogoHeight; ++y)
    for (int x = 0; x < kLogoWidth; ++x)
      if (At(bmp, x, y) != kBlank) return false;
  return true;
}

TEST(LogoBitmap, ShippedLogoIsAFull8BitPicture) {
  const std::string path = std::string(NEMRA_SOURCE_RESOURCES) + kLogoFileName;
  const std::optional<std::string> file = ReadWholeFile(path, 1 << 20);
  ASSERT_TRUE(file.has_value()) << path;
  EXPECT_EQ(file->size(), 54u + 1024u + 320u * 200u);

  ui::Bitmap bmp;
  ASSERT_EQ(LoadLogo(path, bmp), LogoStatus::kDrawn);
  ASSERT_EQ(bmp.width, kLogoWidth);
  ASSERT_EQ(bmp.height, kLogoHeight);
  // The picture's top left is the first colour of the sky, its bottom right the last (the
  // file stores the bottom row first).
  auto tableColour = [&](int i) {
    // Reads the expected colour from the file itself: entry i lies at 54 + 4 * i, in the order
    // blue, green, red. Entry 63, for example, starts at byte 306.
    const size_t at = 54 + 4 * static_cast<size_t>(i);
    return Rgb{static_cast<uint8_t>((*file)[at + 2]), static_cast<uint8_t>((*file)[at + 1]),
               static_cast<uint8_t>((*file)[at])};
  };
  EXPECT_EQ(At(bmp, 0, 0), tableColour(0));
  EXPECT_EQ(At(bmp, 319, 199), tableColour(63));
  EXPECT_EQ(At(bmp, 170, 70), (Rgb{255, 255, 255}));  // the first stroke of the "N"
  EXPECT_NE(At(bmp, 126, 100), At(bmp, 0, 100));      // the disc stands out from the sky
}

TEST(LogoBitmap, MissingFileGivesABlankPicture) {
  TempDir dir("logo");
  ui::Bitmap bmp;
  EXPECT_EQ(LoadLogo(dir.File("LOGO.BMP"), bmp), LogoStatus::kMissing);
  EXPECT_EQ(bmp.width, kLogoWidth);
  EXPECT_TRUE(AllBlank(bmp));
  EXPECT_EQ(LoadLogo("", bmp), LogoStatus::kMissing);
}

TEST(LogoBitmap, RefusedLayoutsLeaveThePictureBlank) {
  const std::string full = Rows(320, 200);
  struct Case {
    const char* name;
    std::string file;
    LogoStatus status;
  };
  std::string badMagic = MakeBmp({}, full);
  badMagic[1] = 'A';
  // Damaged structure gives kNotBitmap, while a readable header with a format or size that is not
  // handled gives kUnsupported. A full table ends at byte 1078, so a file cut at 1054 is too
  // short. With clrUsed 16 the table must reach 118, but three entries end at 66.
  const Case cases[] = {
      {"empty", "", LogoStatus::kNotBitmap},
      {"file header only", MakeBmp({}, full).substr(0, 14), LogoStatus::kNotBitmap},
      {"one byte short of the headers", MakeBmp({}, full).substr(0, 53), LogoStatus::kNotBitmap},
      {"wrong signature", badMagic, LogoStatus::kNotBitmap},
      {"colour table cut short", MakeBmp({}, full).substr(0, 54 + 1000), LogoStatus::kNotBitmap},
      {"fewer table entries than clrUsed", MakeBmp({.clrUsed = 16, .tableEntries = 3}, ""), LogoStatus::kNotBitmap},
      {"24-bit", MakeBmp({.bitCount = 24, .tableEntries = 0}, std::string(320 * 200 * 3, 'x')),
       LogoStatus::kUnsupported},
      {"4-bit", MakeBmp({.bitCount = 4, .clrUsed = 16}, full), LogoStatus::kUnsupported},
      {"RLE4", MakeBmp({.compression = 2}, full), LogoStatus::kUnsupported},
      {"bit fields", MakeBmp({.compression = 3}, full), LogoStatus::kUnsupported},
      {"version 5 header", MakeBmp({.infoSize = 124}, full), LogoStatus::kUnsupported},
      {"zero width", MakeBmp({.width = 0}, full), LogoStatus::kUnsupported},
      {"negative width", MakeBmp({.width = -320}, full), LogoStatus::kUnsupported},
      {"zero height", MakeBmp({.height = 0}, full), LogoStatus::kUnsupported},
      {"top-down RLE8", MakeBmp({.height = -200, .compression = 1}, std::string("\x05\x01\x00\x01", 4)),
       LogoStatus::kUnsupported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Bitmap bmp;
    EXPECT_EQ(DecodeLogo(c.file, bmp), c.status);
    // Even a refused file must leave a bitmap of the full size, which AllBlank below relies on.
    EXPECT_EQ(bmp.width, kLogoWidth);
    EXPECT_EQ(bmp.height, kLogoHeight);
    EXPECT_TRUE(AllBlank(bmp));
  }
}

TEST(LogoBitmap, UncompressedRowsAreDrawnFromTheTopLeftAndClipped) {
  struct Case {
    const char* name;
    BmpLayout request;
    int storedRows;  // rows the file holds
    LogoStatus status;
    int drawnWidth;       // the visible corner that holds file pixels
    int drawnLines;       // picture lines from the top that hold file pixels
    bool blankAboveRows;  // bottom-up file cut short: its missing rows are the top lines
  };
  // A file smaller than the picture is kPartial even when complete, because part of the picture
  // stays blank; a larger one is clipped and still kDrawn. With a table of 2 colours, indexes from
  // 2 up are drawn black and the status remains kDrawn.
  const Case cases[] = {
      {"exact", {}, 200, LogoStatus::kDrawn, 320, 200, false},
      {"top-down", {.height = -200}, 200, LogoStatus::kDrawn, 320, 200, false},
      {"smaller, odd width", {.width = 101, .height = 50}, 50, LogoStatus::kPartial, 101, 50, false},
      {"larger", {.width = 403, .height = 300}, 300, LogoStatus::kDrawn, 320, 200, false},
      {"larger top-down", {.width = 403, .height = -300}, 300, LogoStatus::kDrawn, 320, 200, false},
      {"bottom-up cut after 120 rows", {}, 120, LogoStatus::kPartial, 320, 200, true},
      {"top-down cut after 120 rows", {.height = -200}, 120, LogoStatus::kPartial, 320, 120, false},
      {"small table", {.clrUsed = 2}, 200, LogoStatus::kDrawn, 320, 200, false},
      {"clrUsed above 256", {.clrUsed = 1000}, 200, LogoStatus::kDrawn, 320, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = c.request.width;
    const int height = c.request.height < 0 ? -c.request.height : c.request.height;
    const bool topDown = c.request.height < 0;
    const int tableSize = c.request.clrUsed == 0 || c.request.clrUsed > 256 ? 256 : static_cast<int>(c.request.clrUsed);
    ui::Bitmap bmp;
    ASSERT_EQ(DecodeLogo(MakeBmp(c.request, Rows(width, c.storedRows)), bmp), c.status);
    for (int y = 0; y < kLogoHeight; ++y) {
      for (int x = 0; x < kLogoWidth; x += 7) {
        const int row = topDown ? y : height - 1 - y;  // stored row of this picture line
        const bool held = x < c.drawnWidth && y < c.drawnLines && y < height && row < c.storedRows;
        if (!held) {
          ASSERT_EQ(At(bmp, x, y), kBlank) << x << "," << y;
          continue;
        }
        // The same formula as in Rows: stored row 199 at x 98 holds 297 % 250 = 47.
        const int index = (row + x) % 250;
        ASSERT_EQ(At(bmp, x, y), index < tableSize ? TableColour(index) : kBlack) << x << "," << y;
      }
    }
    if (c.blankAboveRows) {
      EXPECT_EQ(At(bmp, 0, 79), kBlank);
      EXPECT_NE(At(bmp, 0, 80), kBlank);
    }
  }
}

TEST(LogoBitmap, Rle8RunsDeltasAndLiteralsAreDecodedBottomUp) {
  // Row 0 (the bottom line): 3 x index 9, literal 4 5 6 (odd: one pad byte), end of line.
  // Row 1: move right 2 and up 1 to row 2, then 2 x index 8 at x 2..3, end of picture.
  const std::string rle(
      "\x03\x09"
      "\x00\x03\x04\x05\x06\x00"
      "\x00\x00"
      "\x00\x02\x02\x01"
      "\x02\x08"
      "\x00\x01",
      18);
  ui::Bitmap bmp;
  ASSERT_EQ(DecodeLogo(MakeBmp({.compression = 1}, rle), bmp), LogoStatus::kDrawn);
  EXPECT_EQ(At(bmp, 0, 199), TableColour(9));
  EXPECT_EQ(At(bmp, 2, 199), TableColour(9));
  EXPECT_EQ(At(bmp, 3, 199), TableColour(4));
  EXPECT_EQ(At(bmp, 5, 199), TableColour(6));
  EXPECT_EQ(At(bmp, 6, 199), kBlank);
  EXPECT_EQ(At(bmp, 1, 197), kBlank);
  EXPECT_EQ(At(bmp, 2, 197), TableColour(8));
  EXPECT_EQ(At(bmp, 3, 197), TableColour(8));
  EXPECT_EQ(At(bmp, 2, 198), kBlank);  // the delta skipped row 1

  // A run past the right edge is clipped; a stream that stops inside a literal or a delta is
  // drawn as far as it goes.
  const std::string wide("\xFF\x01\xFF\x02", 4);  // 510 pixels on one line
  // The first run fills x 0 to 254 and the second would go on to 509, so it is cut after 319.
  // Without an end-of-picture code the result is kPartial.
  ASSERT_EQ(DecodeLogo(MakeBmp({.compression = 1}, wide), bmp), LogoStatus::kPartial);
  EXPECT_EQ(At(bmp, 254, 199), TableColour(1));
  EXPECT_EQ(At(bmp, 319, 199), TableColour(2));
  // Promises 8 literal pixels but holds 2, which are still drawn at x 0 and 1.
  const std::string cutLiteral("\x00\x08\x01\x02", 4);
  ASSERT_EQ(DecodeLogo(MakeBmp({.compression = 1}, cutLiteral), bmp), LogoStatus::kPartial);
  EXPECT_EQ(At(bmp, 1, 199), TableColour(2));
  EXPECT_EQ(At(bmp, 2, 199), kBlank);
  ASSERT_EQ(DecodeLogo(MakeBmp({.compression = 1}, std::string("\x00\x02\x05", 3)), bmp), LogoStatus::kPartial);
  // bmp still held pixels from the previous decode, so this also shows that each decode starts
  // from a blank picture.
  EXPECT_TRUE(AllBlank(bmp));
  // Deltas that leave the picture end the decoding.
  const std::string away(
      "\x00\x02\xFF\xFF"
      "\x00\x02\x00\xFF"
      "\x04\x03"
      "\x00\x01",
      12);
  // The first delta already leads to row 255 of 200. The run of 4 pixels after it must not appear,
  // and the end code behind it does not turn the status into kDrawn.
  ASSERT_EQ(DecodeLogo(MakeBmp({.compression = 1}, away), bmp), LogoStatus::kPartial);
  EXPECT_TRUE(AllBlank(bmp));
}

TEST(LogoBitmap, ExtremeSizesAndDamagedFilesNeverReadPastTheFile) {
  ui::Bitmap bmp;
  // Headers claiming the largest sizes over a few bytes of pixels.
  EXPECT_EQ(DecodeLogo(MakeBmp({.width = INT32_MAX, .height = INT32_MIN}, "abc"), bmp), LogoStatus::kPartial);
  // INT32_MIN has no positive counterpart in 32 bits, so plain negation would overflow. Read as
  // top-down, the three bytes are the first pixels of the top line.
  EXPECT_EQ(At(bmp, 2, 0), TableColour('c'));
  EXPECT_EQ(At(bmp, 3, 0), kBlank);
  EXPECT_EQ(DecodeLogo(MakeBmp({.width = INT32_MAX, .height = INT32_MAX}, "abc"), bmp), LogoStatus::kPartial);
  // Bottom-up, the first stored row lies far below the visible 200 lines, so none of the three
  // bytes appears.
  EXPECT_TRUE(AllBlank(bmp));

  // Every prefix and random damage of a real logo decodes to some 320 x 200 picture.
  const std::string good = MakeBmp({}, Rows(320, 200));
  // Steps of 331 bytes cut the file at nothing, within the colour table (331, 662, 993) and then
  // at varying places in the rows.
  for (size_t n = 0; n <= good.size(); n += 331) {
    DecodeLogo(std::string_view(good).substr(0, n), bmp);
    ASSERT_EQ(bmp.pixels.size(), ui::Bitmap::RowBytes(kLogoWidth) * kLogoHeight) << n;
  }
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(20240611);
  for (int round = 0; round < 300; ++round) {
    // Odd rounds mark the same raw rows as RLE8, so the run decoder gets a stream that was never
    // encoded. The eight altered bytes may fall in the headers too.
    std::string damaged = MakeBmp({.compression = round % 2 == 0 ? 0u : 1u}, Rows(320, 20 + round % 7));
    for (int k = 0; k < 8; ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
    // The remainder is below the current size, so at least one byte is always cut off.
    damaged.resize(random() % damaged.size());
    DecodeLogo(damaged, bmp);
    ASSERT_EQ(bmp.pixels.size(), ui::Bitmap::RowBytes(kLogoWidth) * kLogoHeight) << round;
  }
}

TEST(LogoDialog, ShowsThePictureAtItsPixelSizeAndEndsOnItsTimer) {
  TempDir dir("logo");
  ASSERT_TRUE(WriteWholeFile(dir.File("LOGO.BMP"), MakeBmp({}, Rows(320, 200))));
  LogoDialog logo(dir.path() + "/");
  EXPECT_EQ(logo.status(), LogoStatus::kDrawn);  // the program folder's copy comes first
  EXPECT_TRUE(logo.pixelUnits);
  EXPECT_TRUE(logo.popup);
  EXPECT_EQ(logo.width, kLogoWidth);
  EXPECT_EQ(logo.height, kLogoHeight);
  ASSERT_EQ(logo.controls.size(), 1u);
  const ui::Control& pane = logo.controls[0];
  EXPECT_EQ(pane.kind, ui::ControlKind::BitmapPane);
  EXPECT_EQ(pane.rect.x, 0);
  EXPECT_EQ(pane.rect.y, 0);
  EXPECT_EQ(pane.rect.w, kLogoWidth);
  EXPECT_EQ(pane.rect.h, kLogoHeight);
  ASSERT_EQ(pane.bitmap, &logo.picture());
  // The top line is stored row 199, so x 5 has index 204. This matches the generated file and
  // shows which picture was loaded.
  EXPECT_EQ(At(*pane.bitmap, 5, 0), TableColour(199 + 5));
  ASSERT_EQ(logo.timers.size(), 1u);
  EXPECT_EQ(logo.timers[0].milliseconds, 2000);
  EXPECT_FALSE(logo.timers[0].repeat);

  ui::HeadlessHost host;
  host.modalScript = [](ui::Dialog& d) {
    EXPECT_FALSE(d.Ended());
    // The script fires the timer notification itself, and the dialog's handler must end it with
    // kIdOk; the script's 0 is not the result.
    d.Dispatch(d.timers[0].id, ui::Notify::Timer);
    return 0;
  };
  EXPECT_EQ(host.RunModal(logo), ui::kIdOk);
}

}  // namespace
}  // namespace nemra::app
