#include "preview/decode_picture_at.h"

#include <memory>

#include "preview/decoder_context.h"
#include "preview/picture_decode.h"
#include "preview/rgb_conversion.h"

namespace nemra {

int32_t DecodePictureAt(Session& session, ui::Host& host, const std::string& path, const std::string& continuation,
                        int64_t sector, ui::Bitmap& bitmap) {
  if (!session.previewDecoder) session.previewDecoder = std::make_shared<DecoderContext>();
  if (bitmap.width != kPreviewWidth || bitmap.height != kPreviewHeight) bitmap.Resize(kPreviewWidth, kPreviewHeight);
  DecoderContext& ctx = *session.previewDecoder;
  const int32_t result = DecodeFirstPicture(ctx, path, continuation, sector, kRefillNamedFile, bitmap.pixels.data());
  switch (result) {
    case kDecodeCannotOpen:
      ui::ShowError(host, path + "が開けません（プレビュー）.");
      break;
    case kDecodeSeekFailed:
      ui::ShowError(host, "シークエラーが発生しました（プレビュー）.");
      break;
    case kDecodeError:
      ui::ShowError(host, "デコードエラー（" + std::to_string(ctx.errorCode) + "）が発生しました（プレビュー）.");
      break;
    default:
      break;
  }
  return result;
}

}  // namespace nemra
