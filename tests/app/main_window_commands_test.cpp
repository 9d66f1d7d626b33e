// The main window's own commands: quit and destruction, drops, help, version, and the hand-off
// to the output folder chooser, the options dialog and the conversion dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/logo_dialog.h"
#include "app/main_window.h"
#include "app/path_select_dialogs.h"
#include "app/setting_dialog.h"
#include "app/version_dialog.h"
#include "dvdvr/vro_to_vob_dialog.h"
#include "input/src_path_select_dialog.h"
#include "main_window_fixture.h"
#include "menuimport/menu_import_dialog.h"
#include "platform/fs.h"
#include "platform/text_file.h"

namespace nemra::app::test {
namespace {

// ---- quit ----

TEST_F(MainWindowTest, QuitWithNothingLoadedClosesAtOnce) {
  // Each pass builds its own window, since the quit command destroys it; Frame() would hand the
  // second pass the window that is already gone.
  for (int command : {kIdQuit, kMenuQuit}) {
    SCOPED_TRACE(command);
    MyFrameWindow frame(session, host);
    frame.client().Dispatch(command, ui::Notify::Clicked);
    EXPECT_TRUE(frame.destroyed());
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST_F(MainWindowTest, QuitWithInputLoadedAsksFirst) {
  MyDialog& d = Client();
  // The file count alone makes the window treat input as loaded, so no real file is needed for the
  // question to appear.
  session.timeList().TL_FileNum = 1;
  // The host gives these answers in order: No to the first quit, which leaves the window standing,
  // and Yes to the second.
  host.answers = {ui::MsgAnswer::No, ui::MsgAnswer::Yes};
  d.Dispatch(kIdQuit, ui::Notify::Clicked);
  EXPECT_FALSE(Frame().destroyed());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "終了しますか？");
  EXPECT_EQ(host.messages[0].caption, "確認");
  EXPECT_EQ(host.messages[0].buttons, ui::MsgButtons::YesNo);

  d.Dispatch(kMenuQuit, ui::Notify::Clicked);
  EXPECT_TRUE(Frame().destroyed());
  // Two messages in total: the earlier No is not remembered, and the second quit asks again.
  EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(MainWindowTest, QuitIsRefusedWhileBusy) {
  MyDialog& d = Client();
  // With input loaded an idle window would ask before closing. The empty message list below
  // therefore shows that Busy is checked ahead of the question.
  session.timeList().TL_FileNum = 2;
  session.Busy = 1;
  d.Dispatch(kIdQuit, ui::Notify::Clicked);
  EXPECT_FALSE(d.onClose());  // the close box is refused the same way
  EXPECT_FALSE(Frame().destroyed());
  EXPECT_TRUE(host.messages.empty());
  session.Busy = 0;
  // The count has to go back to 0 as well, or onClose would ask its question and no answer is
  // scripted here.
  session.timeList().TL_FileNum = 0;
  EXPECT_TRUE(d.onClose());
}

TEST_F(MainWindowTest, QuitGoesThroughTheRendererWhenOneShowsTheWindow) {
  MyFrameWindow& frame = Frame();
  int asked = 0;
  // Plays the renderer's part: ask onClose for permission, and only then destroy. When
  // requestClose is set, the quit command must go through it exactly once instead of destroying
  // the window itself.
  frame.window().requestClose = [&] {
    ++asked;
    if (frame.window().client->onClose()) frame.window().onDestroy();
  };
  frame.client().Dispatch(kIdQuit, ui::Notify::Clicked);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(frame.destroyed());
  // The history file is written on destruction, so its presence shows that this route runs the
  // same closing work as a direct quit.
  EXPECT_TRUE(FileExists(InProgramDir("Nemra.DAT")));
}

TEST_F(MainWindowTest, DestroyWritesTheHistoryAndDeletesTheWorkFiles) {
  // TMP2.MPG is not created here although its absence is checked below, so the clean-up also runs
  // with one of the four names missing.
  for (const char* name : {"TMP1.VOB", "TMP2.VOB", "TMP1.MPG"}) ASSERT_TRUE(WriteWholeFile(InProgramDir(name), "x"));
  // This one must survive: the clean-up may not simply remove whatever looks like TMP*.VOB.
  ASSERT_TRUE(WriteWholeFile(InProgramDir("TMP3.VOB"), "keep"));
  MyFrameWindow& frame = Frame();
  // Changed after Frame() has built the window, because building it reads the history and could
  // overwrite the field.
  ASSERT_TRUE(SetFieldText(session.settings().ST_InputDir, "/media/disc/VIDEO_TS/"));
  frame.window().onDestroy();
  frame.window().onDestroy();  // a second call changes nothing

  const std::optional<std::string> history = ReadWholeFile(InProgramDir("Nemra.DAT"), 1 << 16);
  ASSERT_TRUE(history.has_value());
  EXPECT_EQ(history->size(), kHistoryFileSize);
  EXPECT_EQ(history->substr(0, 16), "NEMRAWARE0232HST");
  for (const char* name : {"TMP1.VOB", "TMP2.VOB", "TMP1.MPG", "TMP2.MPG"})
    EXPECT_FALSE(Stat(InProgramDir(name))) << name;
  EXPECT_TRUE(FileExists(InProgramDir("TMP3.VOB")));

  // The next start reads it back.
  Session next;
  // The folder must be set before the window is built, since the constructor looks for the history
  // there.
  next.programDir = session.programDir;
  MyFrameWindow again(next, host);
  EXPECT_EQ(FieldText(next.settings().ST_InputDir), "/media/disc/VIDEO_TS/");
}

// ---- drops ----

class DropTest : public MainWindowTest {
 protected:
  // The files are empty because only their paths matter: the script below cancels each dialog, so
  // no content is loaded.
  DropTest() : media_("drop") {
    EXPECT_TRUE(WriteWholeFile(media_.File("VTS_01_1.VOB"), ""));
    EXPECT_TRUE(std::filesystem::create_directory(media_.File("other")));
    EXPECT_TRUE(WriteWholeFile(media_.File("other/VTS_02_1.VOB"), ""));
    // Runs in place of the modal loop. It reads the input folder from the settings while the
    // dialog is open, which proves that a drop stores the folder before it opens the dialog.
    host.modalScript = [this](ui::Dialog& d) {
      auto* input = dynamic_cast<SrcPathSelectDialog*>(&d);
      EXPECT_NE(input, nullptr);
      opened.push_back(d.caption + "|" + InputDir());
      return ui::kIdCancel;
    };
  }
  // Without an argument this gives the folder with its trailing slash, the form in which the
  // settings keep it. A subfolder needs its own slash, as in "other/".
  std::string Media(const std::string& rel = "") const { return media_.path() + "/" + rel; }

  TempDir media_;
  std::vector<std::string> opened;  // caption and start folder of each input dialog
};

TEST_F(DropTest, ADroppedFileOpensTheInputDialogInItsFolder) {
  MyDialog& d = Client();
  // The file name is cut off and the slash stays, so a drop of <folder>/VTS_01_1.VOB starts the
  // dialog in <folder>/.
  d.onDrop({Media("VTS_01_1.VOB")});
  EXPECT_EQ(opened, std::vector<std::string>{"入力ﾌｧｲﾙ選択|" + Media()});
  EXPECT_EQ(InputDir(), Media());
  EXPECT_EQ(host.broughtToFront, 1);
}

TEST_F(DropTest, OnlyTheFirstOfSeveralPathsCounts) {
  // The first path lies in another folder than the second, and the third does not exist. A single
  // entry for "other/" shows that neither later path opens a dialog or replaces the folder.
  Client().onDrop({Media("other/VTS_02_1.VOB"), Media("VTS_01_1.VOB"), Media("missing.VOB")});
  EXPECT_EQ(opened, std::vector<std::string>{"入力ﾌｧｲﾙ選択|" + Media("other/")});
}

TEST_F(DropTest, ADroppedFolderBecomesTheInputFolder) {
  // Dropped without a trailing slash, yet the recorded folder ends in one: the drop has to add it.
  Client().onDrop({media_.path() + "/other"});
  EXPECT_EQ(opened, std::vector<std::string>{"入力ﾌｧｲﾙ選択|" + Media("other/")});
}

TEST_F(DropTest, BusyMissingRelativeAndEmptyDropsDoNothing) {
  MyDialog& d = Client();
  const std::string before = InputDir();
  session.Busy = 1;
  d.onDrop({Media("VTS_01_1.VOB")});
  session.Busy = 0;
  // Here the folder itself is missing, so there is nowhere for the dialog to start.
  d.onDrop({Media("gone/VTS_01_1.VOB")});
  d.onDrop({});
  d.onDrop({"."});  // relative: not a path a drop gives
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(InputDir(), before);
  // A drop that is ignored must not raise the window either.
  EXPECT_EQ(host.broughtToFront, 0);
}

TEST_F(DropTest, TheLoadCommandDoesNothingWhileBusy) {
  MyDialog& d = Client();
  session.Busy = 1;
  d.Dispatch(kIdLoad, ui::Notify::Clicked);
  d.Dispatch(kMenuOpenInput, ui::Notify::Clicked);
  EXPECT_TRUE(opened.empty());
  session.Busy = 0;
  // The same command now opens the dialog, so it was Busy alone that held it back above.
  d.Dispatch(kMenuOpenInput, ui::Notify::Clicked);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(host.progressOpened, 0);  // cancelled: nothing is loaded
}

// ---- version, choosers, options (help: help_test.cpp) ----

TEST_F(MainWindowTest, VersionInformationIsAModalBox) {
  std::string seen;
  host.modalScript = [&](ui::Dialog& d) {
    seen = d.caption;
    const ui::Control* text = d.Find(kVersionTextId);
    EXPECT_NE(text, nullptr);
    // EXPECT_NE does not stop the script when the control is missing, so the null test keeps this
    // line from dereferencing it.
    EXPECT_EQ(text ? text->text : "", "Nemra Ver 2.31");
    EXPECT_EQ(d.Get(ui::kIdOk).text, "OK");
    d.Dispatch(ui::kIdOk, ui::Notify::Clicked);
    EXPECT_TRUE(d.Ended());
    return 0;
  };
  Client().Dispatch(kMenuVersion, ui::Notify::Clicked);
  // Also proves that the script ran; had no dialog opened, the expectations inside it would have
  // been skipped silently.
  EXPECT_EQ(seen, "バージョン情報");
}

TEST_F(MainWindowTest, BrowseAndOptionsOpenTheirDialogs) {
  std::vector<std::string> kinds;
  host.modalScript = [&](ui::Dialog& d) {
    if (dynamic_cast<DstPathSelectDialog*>(&d)) kinds.push_back("folder");
    if (dynamic_cast<SettingDialog*>(&d)) kinds.push_back("options");
    return ui::kIdCancel;
  };
  MyDialog& d = Client();
  const std::string box = d.Get(kIdOutputDir).text;
  d.Dispatch(kIdBrowseOutput, ui::Notify::Clicked);
  d.Dispatch(kIdOptions, ui::Notify::Clicked);
  EXPECT_EQ(kinds, (std::vector<std::string>{"folder", "options"}));
  EXPECT_EQ(d.Get(kIdOutputDir).text, box);  // cancelled
}

// A conversion that fills the time list shows it in the list, the caret on its first line, and
// its marks and size in the labels, while the dialog stays open.
TEST_F(MainWindowTest, TheConversionItemRunsItsDialogAndShowsTheTimeListItFilled) {
  TempDir dir("vro_menu");
  std::ifstream in(TestData("dvdvr/rdi/VR_MOVIE.VRO"), std::ios::binary);
  // The conversion works on a copy in the temporary folder, and its output goes there too, so the
  // test data stays untouched.
  const std::string input = dir.Write("VR_MOVIE.VRO", std::string(std::istreambuf_iterator<char>(in), {}));
  MyDialog& d = Client();
  int opened = 0;
  size_t linesWhileOpen = 0;
  // Fills in the dialog as a user would. Each box gets its new state first and the click
  // notification second, so that a handler reading the box finds the state already changed.
  host.modalScript = [&](ui::Dialog& dialog) {
    ++opened;
    EXPECT_NE(dynamic_cast<VroToVobDialog*>(&dialog), nullptr);
    dialog.Get(VroToVobDialog::kIdInput).text = input;
    dialog.Get(VroToVobDialog::kIdOutput).text = dir.File("out");
    dialog.Get(VroToVobDialog::kIdInheritChapters).checked = 0;
    dialog.Dispatch(VroToVobDialog::kIdInheritChapters, ui::Notify::Clicked);
    dialog.Get(VroToVobDialog::kIdMakeTimeList).checked = 1;
    dialog.Dispatch(VroToVobDialog::kIdMakeTimeList, ui::Notify::Clicked);
    dialog.Dispatch(ui::kIdOk, ui::Notify::Clicked);
    // Read between OK and Cancel, while the dialog is still open. A refresh that waited for the
    // dialog to close would leave the count short of 10.
    linesWhileOpen = d.Get(kIdTimeList).ItemCount();
    dialog.Dispatch(ui::kIdCancel, ui::Notify::Clicked);
    return 0;
  };
  // The busy attempt comes first, so the later count of 1 belongs to the second dispatch alone.
  session.Busy = 1;
  d.Dispatch(kMenuVroConvert, ui::Notify::Clicked);
  EXPECT_EQ(opened, 0);
  session.Busy = 0;
  d.Dispatch(kMenuVroConvert, ui::Notify::Clicked);
  EXPECT_EQ(opened, 1);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().text, "正常終了しました.");
  EXPECT_EQ(linesWhileOpen, 10u);
  const ui::Control& list = d.Get(kIdTimeList);
  EXPECT_EQ(list.selection, 0);
  EXPECT_EQ(list.selected, std::vector<int>{0});
  EXPECT_EQ(d.Get(kIdStartLabel).text, "S:00001 ～");
  // Marks are shown counting from 1: ten lines have indexes 0 to 9, and the last one reads 00010.
  EXPECT_EQ(d.Get(kIdEndLabel).text, "E:00010");
}

TEST_F(MainWindowTest, TheMenuImportItemAndButtonOpenTheDialogOnTheOutputBoxFolder) {
  std::vector<std::string> mainSides;
  std::vector<std::string> menuChooserCaptions;
  host.modalScript = [&](ui::Dialog& d) {
    // The browse button below opens this chooser from inside the running script, so the script is
    // entered a second time. The chooser is answered here and control returns to the import
    // dialog.
    if (dynamic_cast<MenuPathSelectDialog*>(&d)) {
      menuChooserCaptions.push_back(d.caption);
      return ui::kIdCancel;
    }
    if (!dynamic_cast<MenuImportDialog*>(&d)) return ui::kIdCancel;
    mainSides.push_back(d.Get(menu_import_ids::kMainDir).text);
    d.Dispatch(menu_import_ids::kMenuDirBrowse, ui::Notify::Clicked);
    d.Dispatch(menu_import_ids::kBack, ui::Notify::Clicked);
    return ui::kIdCancel;
  };
  MyDialog& d = Client();
  // Only the text of the box changes and no notification is sent, so the command itself has to
  // read the box when it opens the dialog.
  d.Get(kIdOutputDir).text = "/srv/typed/VIDEO_TS/";
  d.Dispatch(kMenuMenuImport, ui::Notify::Clicked);
  session.Busy = 1;
  d.Dispatch(kIdMenuImport, ui::Notify::Clicked);  // ignored while busy
  session.Busy = 0;
  d.Get(kIdOutputDir).text = "/srv/other/";
  d.Dispatch(kIdMenuImport, ui::Notify::Clicked);
  // Three dispatches but two entries: the one made while busy opened nothing.
  EXPECT_EQ(mainSides, (std::vector<std::string>{"/srv/typed/VIDEO_TS/", "/srv/other/"}));
  EXPECT_EQ(menuChooserCaptions.size(), 2u);
  EXPECT_EQ(menuChooserCaptions[0], "入力元フォルダ（メニュー側）選択");
  EXPECT_EQ(FieldText(session.settings().ST_OutputDir), "/srv/other/");
}

TEST_F(MainWindowTest, ShowLogoRunsTheLogoWindowModally) {
  int logos = 0;
  host.modalScript = [&](ui::Dialog& d) {
    if (dynamic_cast<LogoDialog*>(&d)) ++logos;
    // The timer notification is sent by hand, so the test does not wait for real time to pass.
    d.Dispatch(kLogoTimerId, ui::Notify::Timer);
    return 0;
  };
  Frame().ShowLogo();
  EXPECT_EQ(logos, 1);
}

}  // namespace
}  // namespace nemra::app::test
