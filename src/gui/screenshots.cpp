// Writes a PNG of the main window (with a fixture loaded) and of every dialog into the folder
// given as the only argument. Run by the `screenshots` target under the offscreen platform.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/help.h"
#include "app/my_app.h"
#include "app/preview_window_state.h"
#include "gui/dialog_gallery.h"
#include "gui/help_window.h"
#include "gui/look.h"
#include "gui/qt_text.h"
#include "gui/screenshot.h"
#include "gui/toolkit_texts.h"
#include "input/loader.h"
#include "input/src_path_select_dialog.h"
#include "platform/program_dir.h"
#include "platform/text_file.h"
#include "preview/decode_picture_at.h"
#include "ui/headless_host.h"
#include "ui/translate.h"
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

  // The `screenshots` target runs it once per language (NEMRA_LANG=ja, then en).
  nemra::ui::SetLanguage(nemra::LanguageFromEnvironment());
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
  save(nemra::gui::SaveProgressScreenshot(QString::fromUtf8(nemra::ui::Translate(nemra::kLoadProgressCaption)), 2, 5,
                                          out + QStringLiteral("/progress.png")),
       "progress.png");

  // Where the preview window opens beside the main window on a 1920 x 1080 screen.
  {
    QImage main(out + QStringLiteral("/main_window.png")), picture(out + QStringLiteral("/preview.png"));
    QImage screen(1920, 1080, QImage::Format_RGB32);
    screen.fill(QColor(58, 110, 165));
    nemra::ui::WindowMetrics m;
    m.screenWidth = screen.width();
    m.screenHeight = screen.height();
    m.mainFrame = {(screen.width() - main.width()) / 2, (screen.height() - main.height()) / 2, main.width(),
                   main.height()};
    const nemra::ui::ScreenPoint place = nemra::app::PreviewPlace(m, picture.width(), picture.height(), std::nullopt);
    QPainter painter(&screen);
    painter.drawImage(m.mainFrame.x, m.mainFrame.y, main);
    painter.drawImage(place.x, place.y, picture);
    painter.end();
    save(!main.isNull() && !picture.isNull() && screen.save(out + QStringLiteral("/preview_beside_main_1920x1080.png")),
         "preview_beside_main_1920x1080.png");
  }

  // The program's texts in Qt's own windows: a question's buttons and the project save dialog.
  {
    QMessageBox box(QMessageBox::Question, nemra::gui::Translated("確認"), nemra::gui::Translated("終了しますか？"),
                    QMessageBox::Yes | QMessageBox::No);
    nemra::gui::SetMessageBoxTexts(box);
    save(nemra::gui::SaveWindowScreenshot(box, out + QStringLiteral("/message_box_yes_no.png")),
         "message_box_yes_no.png");
    QFileDialog dialog(nullptr, nemra::gui::Translated("ﾌﾟﾛｼﾞｪｸﾄを保存"), QString::fromStdString(kData),
                       nemra::gui::Translated("ﾌﾟﾛｼﾞｪｸﾄ(*.prj) (*.prj)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    nemra::gui::SetFileDialogTexts(dialog, true);
    save(nemra::gui::SaveWindowScreenshot(dialog, out + QStringLiteral("/file_dialog_save.png")),
         "file_dialog_save.png");
  }

  // The help window with the shipped page of the language.
  {
    const std::string page = nemra::app::FindHelpFile(session.programDir);
    const std::optional<std::string> html = nemra::ReadWholeFile(page, nemra::app::kMaxHelpFileBytes);
    nemra::gui::HelpWindow help(nullptr);
    help.ShowPage(QString::fromStdString(html.value_or("")),
                  QString::fromStdString(page.substr(0, page.rfind('/') + 1)));
    save(html.has_value() && nemra::gui::SaveWindowScreenshot(help, out + QStringLiteral("/help_window.png")),
         "help_window.png");
  }

  // The input dialog in a folder that also holds VOB files of other names.
  {
    const std::string folder = home + "/other-vobs/";
    QDir().mkpath(QString::fromStdString(folder));
    for (const char* name : {"VTS_01_1.VOB", "VTS_01_2.VOB", "Holiday 2026.VOB", "recording.vob"})
      nemra::WriteWholeFile(folder + name, "");
    nemra::SrcPathSelectDialog chooser(session, host, folder);
    if (chooser.onInit) chooser.onInit();
    save(nemra::gui::SaveDialogScreenshot(chooser, out + QStringLiteral("/input_files_other_vobs.png")),
         "input_files_other_vobs.png");
  }

  nemra::gui::DialogGallery gallery(session, host, kData);
  for (auto& [name, dialog] : gallery.entries()) {
    const std::string file = name + ".png";
    save(nemra::gui::SaveDialogScreenshot(*dialog, out + QStringLiteral("/") + QString::fromStdString(file)),
         file.c_str());
  }
  return failures == 0 ? 0 : 1;
}
