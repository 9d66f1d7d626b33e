// The version information box of the help menu.
#pragma once

#include "ui/dialog.h"

namespace nemra::app {

inline constexpr char kProgramTitle[] = "Nemra Ver 2.31";
inline constexpr int kVersionTextId = 101;

class VersionDialog : public ui::Dialog {
 public:
  VersionDialog();
};

}  // namespace nemra::app
