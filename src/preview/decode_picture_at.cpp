/*
 * Decodes into the preview bitmap with the session's one decoder and turns failures into messages.
 * Both entry points fetch the decoder, size the bitmap, decode, and pass the result through
 * Report, which reads the error code left in the context. A set decode takes its paths from the
 * file set already held by that decoder.
 */
#include "preview/decode_picture_at.h"

#include <memory>

#include "preview/decoder_context.h"
#include "preview/picture_decode.h"
#include "preview/rgb_conversion.h"
#include "ui/translate.h"

namespace nemra {

namespace {

DecodeResult Report(ui::Host& host, const DecoderContext& ctx, const std::string& path, DecodeResult result) {
  switch (result) {
    case DecodeResult::kCannotOpen:
      ui::ShowError(host, path + ui::Translate("が開けません（プレビュー）."));
      break;
    case DecodeResult::kSeekFailed:
      ui::ShowError(host, "シークエラーが発生しました（プレビュー）.");
      break;
    case DecodeResult::kError:
      ui::ShowError(host, ui::Translate("デコードエラー（") + std::to_string(ctx.errorCode) +
                              ui::Translate("）が発生しました（プレビュー）."));
      break;
    // kFinished and kRejected show no message; the caller tells them apart by the returned value.
    default:
      break;
  }
  return result;
}

uint8_t* PreviewBits(ui::Bitmap& bitmap) {
  // A bitmap of the right size is not resized, so it keeps its earlier picture when the decode
  // completes none.
  if (bitmap.width != kPreviewWidth || bitmap.height != kPreviewHeight) bitmap.Resize(kPreviewWidth, kPreviewHeight);
  return bitmap.pixels.data();
}

}  // namespace

DecoderContext& PreviewDecoder(Session& session) {
  if (!session.previewDecoder) session.previewDecoder = std::make_shared<DecoderContext>();
  return *session.previewDecoder;
}

DecodeResult DecodePictureAt(Session& session, ui::Host& host, const std::string& path, const std::string& continuation,
                             int64_t sector, ui::Bitmap& bitmap) {
  DecoderContext& ctx = PreviewDecoder(session);
  uint8_t* bits = PreviewBits(bitmap);
  return Report(host, ctx, path, DecodeFirstPicture(ctx, path, continuation, sector, kRefillNamedFile, bits));
}

DecodeResult DecodeSetPictureAt(Session& session, ui::Host& host, int32_t fileNumber, int64_t sector,
                                size_t handoverBytes, ui::Bitmap& bitmap) {
  DecoderContext& ctx = PreviewDecoder(session);
  const InputFileSet& set = ctx.fileSet;
  // Checked before the bitmap is touched; there is no path to name, so the message gets an empty
  // one.
  if (fileNumber < 0 || fileNumber >= set.fileCount) return Report(host, ctx, "", DecodeResult::kCannotOpen);
  const size_t index = static_cast<size_t>(fileNumber);
  DecodeInput in;
  in.path = set.paths[index];
  // In a set of 3, file 1 continues into paths[2], and file 2 has no continuation.
  in.continuation = fileNumber + 1 < set.fileCount ? set.paths[index + 1] : std::string();
  in.sector = sector;
  in.refillSize = kRefillFileSet;
  in.rebuildSystemHeaderPacks = true;
  in.handoverBytes = handoverBytes;
  uint8_t* bits = PreviewBits(bitmap);
  return Report(host, ctx, in.path, RunDecode(ctx, in, bits));
}

}  // namespace nemra
