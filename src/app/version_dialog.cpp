/*
 * Builds the version box from kProgramTitle and an OK button, whose click is the only event
 * handled here and ends the dialog.
 */
#include "app/version_dialog.h"

namespace nemra::app {

VersionDialog::VersionDialog() {
  caption = "バージョン情報";
  width = 160;
  height = 62;
  Add({.id = kVersionTextId, .kind = ui::ControlKind::Static, .text = kProgramTitle, .rect = {52, 16, 76, 10}});
  Add({.id = ui::kIdOk, .kind = ui::ControlKind::DefPushButton, .text = "OK", .rect = {56, 38, 48, 14}});
  On(ui::kIdOk, ui::Notify::Clicked, [this] { EndDialog(ui::kIdOk); });
}

}  // namespace nemra::app
