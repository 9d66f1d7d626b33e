// nemra: the desktop program. Qt runs the windows; everything else is the toolkit-free core.
#include <QApplication>
#include <cstdio>

#include "app/help.h"
#include "app/logo_bitmap.h"
#include "app/my_app.h"
#include "gui/frame_window_view.h"
#include "gui/look.h"
#include "gui/qt_host.h"
#include "gui/toolkit_texts.h"
#include "platform/program_dir.h"
#include "ui/translate.h"
#include "workspace/session.h"

int main(int argc, char** argv) {
  nemra::ui::SetLanguage(nemra::LanguageFromEnvironment());
  QApplication qtApp(argc, argv);
  nemra::gui::ApplyApplicationLook();
  nemra::gui::InstallToolkitTranslations();

  nemra::Session session;
  nemra::gui::QtHost host;
  nemra::app::TMyApp app(session, host);
  app.Start(argc, argv);
  // A broken installation says so to a terminal; the program runs on without the file.
  for (const char* name : {nemra::app::kHelpFileName, nemra::app::kLogoFileName}) {
    if (nemra::FindResourceFile(session.programDir, name).empty())
      std::fprintf(stderr, "nemra: %s not found in %s or %s\n", name, session.programDir.c_str(),
                   nemra::InstalledResourceDir().c_str());
  }
  app.frame().ShowLogo();

  nemra::gui::FrameWindowView window(app.frame().window());
  host.SetMainWindow(&window);
  window.show();
  return QApplication::exec();
}
