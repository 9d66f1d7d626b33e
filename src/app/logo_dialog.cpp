#include "app/logo_dialog.h"

#include "platform/program_dir.h"

namespace nemra::app {

LogoDialog::LogoDialog(const std::string& programDir)
    : status_(LoadLogo(FindResourceFile(programDir, kLogoFileName), picture_)) {
  // The pane must be the picture's size to the pixel, which dialog units cannot express.
  pixelUnits = true;
  popup = true;
  width = kLogoWidth;
  height = kLogoHeight;
  Add({.id = kLogoPaneId,
       .kind = ui::ControlKind::BitmapPane,
       .rect = {0, 0, kLogoWidth, kLogoHeight},
       .bitmap = &picture_});
  timers.push_back({.id = kLogoTimerId, .milliseconds = kLogoMilliseconds, .repeat = false});
  On(kLogoTimerId, ui::Notify::Timer, [this] { EndDialog(ui::kIdOk); });
}

}  // namespace nemra::app
