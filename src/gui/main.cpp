// nemra: the desktop program. Qt runs the windows; everything else is the toolkit-free core.
#include <QApplication>

#include "app/my_app.h"
#include "gui/frame_window_view.h"
#include "gui/look.h"
#include "gui/qt_host.h"
#include "gui/toolkit_texts.h"
#include "workspace/session.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  nemra::gui::ApplyApplicationLook();
  nemra::gui::InstallToolkitTranslations();

  nemra::Session session;
  nemra::gui::QtHost host;
  nemra::app::TMyApp app(session, host);
  app.Start(argc, argv);
  app.frame().ShowLogo();

  nemra::gui::FrameWindowView window(app.frame().window());
  host.SetMainWindow(&window);
  window.show();
  return QApplication::exec();
}
