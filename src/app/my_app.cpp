/*
 * Resolves the program folder first because argument parsing needs it, and puts the switches into
 * the project before the main window is built on the session.
 */
#include "app/my_app.h"

#include "platform/program_dir.h"
#include "workspace/session.h"

namespace nemra::app {

void TMyApp::Start(int argc, const char* const* argv) {
  session_.programDir = ResolveProgramDir();
  arguments_ = ParseArguments(argc, argv, session_.programDir);
  const StartupSwitches switches = ReadSwitches(arguments_);
  session_.project().ExtendMode = switches.ExtendMode;
  session_.project().MV_Free = switches.MV_Free;
  frame_ = std::make_unique<MyFrameWindow>(session_, host_);
}

}  // namespace nemra::app
