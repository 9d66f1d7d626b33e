// The main window's preview: the preview window follows the time list's caret line, and the
// picture it shows can be saved.
#include <algorithm>
#include <cstdio>

#include "app/main_window.h"
#include "app/main_window_ids.h"
#include "input/marks.h"
#include "platform/fs.h"
#include "preview/decode_picture_at.h"
#include "preview/preview_image.h"
#include "ui/translate.h"
#include "workspace/path_field.h"
#include "workspace/session.h"
#include "workspace/session_inputs.h"

namespace nemra::app {
namespace {

// The folder name is appended directly, so programDir must already end in a slash.
std::string PreviewImagePath(const std::string& programDir, int line) {
  return programDir + kPreviewImageFolder + "/" + PreviewImageFileName(line);
}

}  // namespace

// A place the user chose wins, then a spot beside the main frame, then the left screen edge with a
// third of the spare height above. A 480-pixel window on a 1080-pixel screen lands at y = 200.
ui::ScreenPoint PreviewPlace(const ui::WindowMetrics& m, int outerWidth, int outerHeight,
                             const std::optional<ui::ScreenPoint>& userPlace) {
  if (userPlace) return *userPlace;
  if (const std::optional<ui::ScreenPoint> beside =
          ui::BesideWindow(m.mainFrame, outerWidth, outerHeight, ui::WorkArea(m)))
    return *beside;
  return {0, (m.screenHeight - outerHeight) / 3};
}

void MyDialog::MapPreviewCommands() {
  using ui::Notify;
  // The numbers 0, 1 and 2 are cast to PreviewImageMode in SavePreviewImage, so they must stay in
  // step with its enumerators.
  On(kMenuSavePreview43, Notify::Clicked, [this] { SavePreviewImage(0); });
  On(kMenuSavePreview169, Notify::Clicked, [this] { SavePreviewImage(1); });
  On(kMenuSavePreviewRaw, Notify::Clicked, [this] { SavePreviewImage(2); });

  preview_.window.caption = kPreviewCaption;
  preview_.window.className = kPreviewClassName;
  preview_.window.onPaint = [this] { PaintPreview(); };
  preview_.window.onDestroy = [this] {
    PreviewWindowState& p = preview_;
    p.open = false;
    p.pictureValid = 0;
    // Only a window that was moved from where UpdatePreview put it leaves a user place; otherwise
    // the next opening works out the position afresh.
    if (p.window.x != p.placedX || p.window.y != p.placedY) p.userPlace = ui::ScreenPoint{p.window.x, p.window.y};
  };
}

// Records which picture is wanted and opens or repaints the window; the decoding itself waits for
// PaintPreview. Only the latest request is kept, so one that was never painted is simply replaced.
void MyDialog::UpdatePreview() {
  PreviewWindowState& p = preview_;
  if (session_.settings().ST_Preview == 0) {
    if (p.open && p.window.requestClose) p.window.requestClose();
    return;
  }
  const TimeListBlock& tl = session_.timeList();
  const int files = std::min(tl.TL_FileNum, kMaxInputFiles);
  if (files <= 0) return;
  const int i = CaretLine(Get(kIdTimeList), VobuCount(session_));
  const int f = tl.TL_VobuFileNo[i];
  if (f >= files) return;  // a line that names no loaded file has nothing to show

  p.pictureValid = 0;
  p.requestPath = FieldText(tl.TL_FName[f]);
  // The following file goes along as the continuation. With three files loaded, file 1 is paired
  // with file 2, and file 2, the last, gets an empty string.
  p.requestContinuation = f < files - 1 ? FieldText(tl.TL_FName[f + 1]) : std::string();
  p.requestSector = tl.TL_VobuSector[i];
  if (p.open) {
    if (p.window.invalidate) p.window.invalidate();
    return;
  }

  const ui::WindowMetrics m = host_.Metrics();
  p.outerWidth = kPreviewWidth + 2 * m.frameWidth;
  p.outerHeight = kPreviewHeight + 2 * m.frameHeight + m.captionHeight;
  const ui::ScreenPoint place = PreviewPlace(m, p.outerWidth, p.outerHeight, p.userPlace);
  // The placed position is kept beside the live one so that onDestroy can tell whether the window
  // was moved.
  p.window.x = p.placedX = place.x;
  p.window.y = p.placedY = place.y;
  // The bitmap needs its size before the window opens, since PaintPreview returns at once on an
  // empty one.
  p.window.bitmap.Resize(kPreviewWidth, kPreviewHeight);
  // If opening fails, open stays false and the next update tries again.
  p.open = host_.OpenPictureWindow(p.window);
  focusRequest = kIdTimeList;
  ++revision;
}

void MyDialog::PaintPreview() {
  PreviewWindowState& p = preview_;
  if (p.window.bitmap.pixels.empty() || p.pictureValid != 0) return;
  // Valid before the decode, not after: a failed decode shows a message, and a paint that
  // arrives while it is open must not decode again. A failure is not retried until the next
  // request either way.
  p.pictureValid = 1;
  DecodePictureAt(session_, host_, p.requestPath, p.requestContinuation, p.requestSector, p.window.bitmap);
}

void MyDialog::SavePreviewImage(int mode) {
  if (session_.Busy == 1) return;
  if (preview_.pictureValid == 0 || !preview_.open) {
    ui::ShowInfo(host_, kNoPreviewPicture);
    return;
  }
  const std::string folder = session_.programDir + kPreviewImageFolder;
  if (!DirectoryExists(folder)) MakeAllDirectories(folder);
  // Checking the folder again decides success, whatever kept it from being created.
  if (!DirectoryExists(folder)) {
    ui::ShowError(host_, ui::Translate("画像保存用のフォルダが作成できません.\n（") + folder + ui::Translate("）"));
    return;
  }
  const int line = CaretLine(Get(kIdTimeList), VobuCount(session_)) + 1;
  const std::string path = PreviewImagePath(session_.programDir, line);
  // Must come before the write, which would otherwise replace a recording the session is still
  // using as input.
  if (IsSessionInput(session_, path)) {
    ui::ShowError(host_, InputOverwriteMessage(path));
    return;
  }
  const PreviewImageResult result =
      WritePreviewImage(path, preview_.window.bitmap, static_cast<PreviewImageMode>(mode));
  switch (result) {
    case PreviewImageResult::kOk:
      ui::ShowInfo(host_, kPreviewImageSaved);
      return;
    case PreviewImageResult::kNoPicture:
      ui::ShowInfo(host_, kNoPreviewPicture);
      return;
    case PreviewImageResult::kCannotCreate:
    case PreviewImageResult::kWriteFailed:
      ui::ShowError(host_, PreviewImageFileMessage(result, path));
      return;
  }
}

}  // namespace nemra::app
