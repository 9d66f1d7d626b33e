// The logo window shown at start-up: a thin-framed popup holding exactly the 320 x 200 logo
// picture, which closes itself two seconds after it opened.
#pragma once

#include <string>

#include "app/logo_bitmap.h"
#include "ui/bitmap.h"
#include "ui/dialog.h"

namespace nemra::app {

inline constexpr int kLogoPaneId = 100;
inline constexpr int kLogoTimerId = 1;
inline constexpr int kLogoMilliseconds = 2000;

class LogoDialog : public ui::Dialog {
 public:
  // Shows LOGO.BMP as FindResourceFile finds it for programDir; blank without one.
  explicit LogoDialog(const std::string& programDir);
  LogoDialog(const LogoDialog&) = delete;
  LogoDialog& operator=(const LogoDialog&) = delete;

  const ui::Bitmap& picture() const { return picture_; }
  LogoStatus status() const { return status_; }

 private:
  ui::Bitmap picture_;
  LogoStatus status_;
};

}  // namespace nemra::app
