/*
 * Resamples a preview bitmap horizontally and puts a BMP header in front of it, either in memory
 * or straight to disk. The mode fixes one width, which has to reach both the resampler and the
 * header, because the header's size fields describe the resampled rows. A rejected bitmap travels
 * as an empty row vector, which both paths test before they build a header. No state is kept
 * between calls.
 */
#include "preview/preview_image.h"

#include <cstdio>

#include "platform/file.h"
#include "ui/translate.h"

namespace nemra {
namespace {

void PutLE16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Low half first; PutLE16 drops the bits above 16 in its casts, so v needs no mask.
void PutLE32(uint8_t* p, uint32_t v) {
  PutLE16(p, v);
  PutLE16(p + 2, v >> 16);
}

// The size test keeps the sampling loop in PreviewImageRows inside the pixel buffer.
bool IsPreviewBitmap(const ui::Bitmap& bitmap) {
  return bitmap.width == kPreviewWidth && bitmap.height == kPreviewHeight &&
         bitmap.pixels.size() >= ui::Bitmap::RowBytes(kPreviewWidth) * kPreviewHeight;
}

}  // namespace

std::string PreviewImageFileName(int line) {
  char name[32];
  // Five digits is a minimum, not a limit: 7 gives IMG00007.bmp, 100000 gives IMG100000.bmp.
  std::snprintf(name, sizeof name, "IMG%05u.bmp", static_cast<unsigned>(line));
  return name;
}

int PreviewImageWidth(PreviewImageMode mode) {
  switch (mode) {
    case PreviewImageMode::Aspect43:
      return 320;
    case PreviewImageMode::Aspect169:
      return 427;
    case PreviewImageMode::Raw:
      break;
  }
  return kPreviewWidth;
}

std::array<uint8_t, kBmpHeaderBytes> PreviewImageHeader(int width) {
  const auto rowBytes = static_cast<uint32_t>(ui::Bitmap::RowBytes(width));
  std::array<uint8_t, kBmpHeaderBytes> h{};
  uint8_t* p = h.data();
  p[0] = 'B';
  p[1] = 'M';
  // At width 427 a row is 1281 bytes padded to 1284, so the size is 54 + 1284 * 240 = 308214.
  PutLE32(p + 2, static_cast<uint32_t>(kBmpHeaderBytes) + rowBytes * kPreviewHeight);  // bfSize
  PutLE32(p + 10, static_cast<uint32_t>(kBmpHeaderBytes));                             // bfOffBits
  PutLE32(p + 14, 40);                                                                 // biSize
  PutLE32(p + 18, static_cast<uint32_t>(width));                                       // biWidth
  PutLE32(p + 22, kPreviewHeight);  // biHeight, positive: rows bottom-up
  PutLE16(p + 26, 1);               // biPlanes
  PutLE16(p + 28, 24);              // biBitCount
  // biCompression, biSizeImage, the resolutions and the colour counts stay 0.
  return h;
}

std::vector<uint8_t> PreviewImageRows(const ui::Bitmap& bitmap, int width) {
  if (!IsPreviewBitmap(bitmap) || width <= 0) return {};
  const size_t sourceRow = ui::Bitmap::RowBytes(kPreviewWidth);
  const size_t outRow = ui::Bitmap::RowBytes(width);
  std::vector<uint8_t> rows(outRow * kPreviewHeight, 0);
  for (int x = 0; x < width; ++x) {
    // At width 427, column 1 gets s = 0 and a = 215, so it is mostly source column 1. At width
    // 360, s = x and a = 0, which copies the pixels unchanged.
    const int s = x * kPreviewWidth / width;
    const int a = (x * kPreviewWidth * 256 / width) % 256;
    // At width 427 the last column, 426, has s = 359 and a = 40; without this clamp it would read
    // past the row's pixels.
    const int t = s + 1 < kPreviewWidth ? s + 1 : s;
    for (size_t y = 0; y < kPreviewHeight; ++y) {
      const uint8_t* p = bitmap.pixels.data() + y * sourceRow + static_cast<size_t>(s) * 3;
      const uint8_t* q = bitmap.pixels.data() + y * sourceRow + static_cast<size_t>(t) * 3;
      uint8_t* out = rows.data() + y * outRow + static_cast<size_t>(x) * 3;
      // The weights add up to 256, so the result stays within 0 to 255 and needs no clipping.
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(((256 - a) * p[c] + a * q[c]) / 256);
    }
  }
  return rows;
}

std::vector<uint8_t> PreviewImageFile(const ui::Bitmap& bitmap, PreviewImageMode mode) {
  const int width = PreviewImageWidth(mode);
  std::vector<uint8_t> rows = PreviewImageRows(bitmap, width);
  if (rows.empty()) return {};
  const std::array<uint8_t, kBmpHeaderBytes> header = PreviewImageHeader(width);
  std::vector<uint8_t> file(header.begin(), header.end());
  file.insert(file.end(), rows.begin(), rows.end());
  return file;
}

PreviewImageResult WritePreviewImage(const std::string& path, const ui::Bitmap& bitmap, PreviewImageMode mode) {
  const int width = PreviewImageWidth(mode);
  // The rows come before the open, so a rejected bitmap leaves an existing file at path untouched.
  const std::vector<uint8_t> rows = PreviewImageRows(bitmap, width);
  if (rows.empty()) return PreviewImageResult::kNoPicture;
  File file = File::Open(path, FileMode::Write);
  if (!file) return PreviewImageResult::kCannotCreate;
  const std::array<uint8_t, kBmpHeaderBytes> header = PreviewImageHeader(width);
  if (!file.Write(header.data(), header.size())) return PreviewImageResult::kWriteFailed;
  if (!file.Write(rows.data(), rows.size())) return PreviewImageResult::kWriteFailed;
  return PreviewImageResult::kOk;
}

std::string PreviewImageFileMessage(PreviewImageResult result, const std::string& path) {
  switch (result) {
    case PreviewImageResult::kCannotCreate:
      // Only the text around path goes through Translate; the path itself is inserted as it is.
      return ui::Translate("画像保存用のファイルが作成できません.\n（") + path + ui::Translate("）");
    case PreviewImageResult::kWriteFailed:
      return ui::Translate("画像保存用のファイルの書き込みでエラーが発生しました.\n（") + path + ui::Translate("）");
    case PreviewImageResult::kOk:
    case PreviewImageResult::kNoPicture:
      break;
  }
  return {};
}

}  // namespace nemra
