// The input chooser: picks the input folder and its VOB files, or a title set's VTS_xx_0.IFO
// whose chapter and cell starts guide the load. On OK the time list block holds the chosen
// files and, in VTSI mode, the chapter starts; the options are stored as they change.
#pragma once

#include <string>

#include "ui/dialog.h"
#include "ui/host.h"

namespace nemra {

class Session;

class SrcPathSelectDialog : public ui::Dialog {
 public:
  SrcPathSelectDialog(Session& session, ui::Host& host, const std::string& startFolder,
                      const std::string& caption = "入力ﾌｧｲﾙ選択");
  SrcPathSelectDialog(const SrcPathSelectDialog&) = delete;
  SrcPathSelectDialog& operator=(const SrcPathSelectDialog&) = delete;

  // The folder the files were chosen in (trailing '/'); valid after the dialog ended with OK.
  const std::string& folder() const;

 private:
  Session& session_;
  ui::Host& host_;
  std::string startFolder_;
  std::string currentPath_;
  std::string folder_;
};

}  // namespace nemra
