// Writes a PNG of the main window (with a fixture loaded) and of every dialog into the folder
// given as the only argument. Run by the `screenshots` target under the offscreen platform.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/my_app.h"
#include "app/preview_window_state.h"
#include "gui/dialog_gallery.h"
#include "gui/look.h"
#include "gui/screenshot.h"
#include "gui/toolkit_texts.h"
#include "input/loader.h"
#include "platform/program_dir.h"
#include "preview/decode_picture_at.h"
#include "ui/headless_host.h"
#include "workspace/session.h"

namespace {

const std::string kData = NEMRA_TEST_DATA;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nemra_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  // Keep the user's own data folder out of it.
  const std::string home = QDir::tempPath().toStdString() + "/nemra-screenshots-home";
  setenv("NEMRA_HOME", home.c_str(), 1);

  QApplication qtApp(argc, argv);
  nemra::gui::ApplyApplicationLook();
  nemra::gui::InstallToolkitTranslations();

  nemra::Session session;
  nemra::ui::HeadlessHost host;  // the loads below run without windows
  nemra::app::TMyApp app(session, host);
  const char* const startArgs[] = {"nemra"};
  app.Start(1, startArgs);

  // The main window with the 4:3 fixture loaded as the load command would.
  nemra::TimeListBlock& tl = session.timeList();
  tl.TL_FileNum = 1;
  nemra::SetFieldText(tl.TL_FName[0], kData + "dvd43/VIDEO_TS/VTS_01_1.VOB");
  nemra::LoadInput(session, host);
  app.frame().client().ShowLabels();
  int failures = 0;
  auto save = [&](bool ok, const char* name) {
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", name);
    if (!ok) ++failures;
  };
  save(nemra::gui::SaveFrameScreenshot(app.frame().window(), out + QStringLiteral("/main_window.png")),
       "main_window.png");
  // The preview window with the picture of line 12, as a selection there shows it.
  nemra::ui::PictureWindow preview;
  preview.caption = nemra::app::kPreviewCaption;
  nemra::DecodePictureAt(session, host, kData + "dvd43/VIDEO_TS/VTS_01_1.VOB", "", tl.TL_VobuSector[11],
                         preview.bitmap);
  save(nemra::gui::SavePictureWindowScreenshot(preview, out + QStringLiteral("/preview.png")), "preview.png");
  save(nemra::gui::SaveProgressScreenshot(QString::fromUtf8(nemra::kLoadProgressCaption), 2, 5,
                                          out + QStringLiteral("/progress.png")),
       "progress.png");

  nemra::gui::DialogGallery gallery(session, host, kData);
  for (auto& [name, dialog] : gallery.entries()) {
    const std::string file = name + ".png";
    save(nemra::gui::SaveDialogScreenshot(*dialog, out + QStringLiteral("/") + QString::fromStdString(file)),
         file.c_str());
  }
  return failures == 0 ? 0 : 1;
}
