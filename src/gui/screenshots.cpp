// Writes a PNG of the main window (with a fixture loaded) and of every dialog into the folder
// given as the only argument. Run by the `screenshots` target under the offscreen platform.
#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/logo_dialog.h"
#include "app/my_app.h"
#include "app/path_select_dialogs.h"
#include "app/setting_dialog.h"
#include "app/version_dialog.h"
#include "authoring/src_path_select_dialog.h"
#include "authoring/title_list.h"
#include "contents/att_set_dialog.h"
#include "contents/chapter_interval_dialog.h"
#include "contents/pgc_inf_dialog.h"
#include "contents/select_ac_dialog.h"
#include "contents/vtsi_attributes.h"
#include "gui/look.h"
#include "gui/screenshot.h"
#include "input/loader.h"
#include "platform/program_dir.h"
#include "ui/headless_host.h"
#include "workspace/session.h"

namespace {

using nemra::ui::Dialog;

const std::string kData = NEMRA_TEST_DATA;

struct Shot {
  const char* name;
  std::function<std::unique_ptr<Dialog>()> make;
};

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

  nemra::Session session;
  nemra::ui::HeadlessHost host;  // the loads below run without windows
  nemra::app::TMyApp app(session, host);
  const char* const startArgs[] = {"nemra"};
  app.Start(1, startArgs);

  // The main window with the 4:3 fixture loaded as the load command would.
  nemra::TimeListBlock& tl = session.tl();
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
  save(nemra::gui::SaveProgressScreenshot(QString::fromUtf8(nemra::kLoadProgressCaption), 2, 5,
                                          out + QStringLiteral("/progress.png")),
       "progress.png");

  const std::string videoTs = kData + "dvd43/VIDEO_TS/";
  int32_t interval = session.project().ChapterInterval;
  nemra::app::DialogPathChooser chooser(host);
  nemra::VtsiImage vtsi169;
  nemra::ReadVtsiImage(session, kData + "dvd169/VIDEO_TS/VTS_01_0.IFO", vtsi169);
  const std::vector<Shot> shots = {
      {"logo", [&] { return std::make_unique<nemra::app::LogoDialog>(session.programDir); }},
      {"version", [] { return std::make_unique<nemra::app::VersionDialog>(); }},
      {"input_files",
       [&] { return std::make_unique<nemra::SrcPathSelectDialog>(session, host, videoTs); }},
      {"title_info",
       [&] {
         std::vector<nemra::TitleSearchEntry> titles;
         nemra::ReadTitleList(session, videoTs + "VIDEO_TS.IFO", titles);
         return std::make_unique<nemra::TitleInfDialog>(nemra::TitleLines(titles));
       }},
      {"output_folder", [&] { return std::make_unique<nemra::app::DstPathSelectDialog>(videoTs); }},
      {"player_program",
       [&] { return std::make_unique<nemra::app::ViewerSelectDialog>("/usr/bin/", "*", nemra::app::ChooserOptions{true, {}}); }},
      {"vro_file", [&] { return std::make_unique<nemra::app::VroSelectDialog>(videoTs, "*.VRO"); }},
      {"options", [&] { return std::make_unique<nemra::app::SettingDialog>(session.st(), host); }},
      {"chapter_interval", [&] { return std::make_unique<nemra::ChapterIntervalDialog>(host, interval); }},
      {"attributes", [&] { return std::make_unique<nemra::AttSetDialog>(session, host, chooser); }},
      {"pgc_info", [&] { return std::make_unique<nemra::PgcInfDialog>(vtsi169, 1); }},
      {"select_streams", [&] { return std::make_unique<nemra::SelectAcDialog>(session.dc(), 0, vtsi169); }},
  };
  for (const Shot& shot : shots) {
    std::unique_ptr<Dialog> dialog = shot.make();
    if (dialog->onInit) dialog->onInit();
    const std::string name = std::string(shot.name) + ".png";
    save(nemra::gui::SaveDialogScreenshot(*dialog, out + QStringLiteral("/") + QString::fromStdString(name)),
         name.c_str());
  }
  return failures == 0 ? 0 : 1;
}
