// The desktop program's main window shown under the real host, with a data folder of its own.
#pragma once

#include <string>

#include "app/main_window.h"
#include "gui/frame_window_view.h"
#include "gui/qt_host.h"
#include "support/test_paths.h"
#include "workspace/session.h"

namespace nemra::gui::testing {

struct ShownMainWindow {
  explicit ShownMainWindow(const std::string& homeName)
      : home(homeName), frame(WithHome(session, home), host), main(frame.window()) {
    host.SetMainWindow(&main);
    main.show();
  }

  TempDir home;
  Session session;
  QtHost host;
  app::MyFrameWindow frame;
  FrameWindowView main;

 private:
  static Session& WithHome(Session& session, const TempDir& home) {
    session.programDir = home.path() + "/";
    return session;
  }
};

}  // namespace nemra::gui::testing
