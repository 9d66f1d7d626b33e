// Program start: the program folder, the argument list and its switches, then the main window.
#pragma once

#include <memory>

#include "app/main_window.h"
#include "persist/arguments.h"
#include "ui/host.h"

namespace nemra {
class Session;
}

namespace nemra::app {

class TMyApp {
 public:
  TMyApp(Session& session, ui::Host& host) : session_(session), host_(host) {}
  TMyApp(const TMyApp&) = delete;
  TMyApp& operator=(const TMyApp&) = delete;

  // ProgramDir, the arguments (options.txt may replace them), the -E and -M switches, and the
  // main window with the settings read from the history file. The logo is left to the caller
  // (frame().ShowLogo()), so that a front end or a test may skip it.
  void Start(int argc, const char* const* argv);

  // Valid after Start().
  MyFrameWindow& frame() { return *frame_; }
  const ArgumentList& arguments() const { return arguments_; }

 private:
  Session& session_;
  ui::Host& host_;
  ArgumentList arguments_;
  std::unique_ptr<MyFrameWindow> frame_;
};

}  // namespace nemra::app
