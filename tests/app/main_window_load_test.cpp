// The load command end to end: the input dialog, the load of the chosen files and what the
// main window shows afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "input/loader.h"
#include "input/src_path_select_dialog.h"
#include "main_window_fixture.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "workspace/display_text.h"

namespace nemra::app::test {
namespace {

// Drives the input dialog from a script that stays installed, so a later load in the same test
// picks the same file name again. It also records where each dialog opened and whether the session
// was busy throughout the load.
class LoadCommandTest : public MainWindowTest {
 protected:
  const std::string dvd = TestData("dvd43/VIDEO_TS/");

  // The input dialog selects `name` in its file list and confirms; the folder it opened in is
  // recorded.
  void ChooseInDialog(const std::string& name) {
    // The name is captured by value because the script runs long after this method has returned.
    host.modalScript = [this, name](ui::Dialog& d) {
      EXPECT_EQ(d.caption, "入力ﾌｧｲﾙ選択");
      openedIn.push_back(d.Get(kSrcPathId).text);
      ui::Control& files = d.Get(kSrcFilesId);
      for (size_t i = 0; i < files.items.size(); ++i) {
        if (files.items[i] != name) continue;
        files.selected = {static_cast<int>(i)};
        files.selection = static_cast<int>(i);
      }
      // A name that is not listed would otherwise go unnoticed here, and OK would be pressed with
      // nothing chosen.
      EXPECT_FALSE(files.selected.empty()) << name << " is not listed";
      d.Dispatch(ui::kIdOk, ui::Notify::Clicked);
      return ui::kIdCancel;
    };
    // The flag only ever falls: one pump that finds Busy other than 1 leaves it false for good. It
    // would also stay true if no pump ran, which is why a test relying on it checks the pump count
    // too.
    host.onPump = [this] { busyWhilePumping = busyWhilePumping && session.Busy == 1; };
  }

  std::vector<std::string> openedIn;
  bool busyWhilePumping = true;
};

TEST_F(LoadCommandTest, LoadsTheChosenFileIntoTheTimeList) {
  MyDialog& d = Client();
  // Set after Client() has built the window, since building it reads the history into the same
  // settings.
  ASSERT_TRUE(SetFieldText(session.settings().ST_InputDir, dvd));
  ChooseInDialog("VTS_01_1.VOB");
  d.Dispatch(kIdLoad, ui::Notify::Clicked);

  EXPECT_EQ(openedIn, std::vector<std::string>{dvd});
  EXPECT_EQ(InputDir(), dvd);
  // The streamed text is evaluated only when the assertion fails, so messages[0] is not touched
  // while the list is empty.
  ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
  EXPECT_EQ(host.progressOpened, 1);
  EXPECT_EQ(host.progressClosed, 1);
  EXPECT_EQ(host.progressCaption, "VOBファイル読み込み中");
  EXPECT_GT(host.pumps, 0);
  EXPECT_TRUE(busyWhilePumping);
  EXPECT_EQ(session.Busy, 0);

  const ui::Control& list = d.Get(kIdTimeList);
  // More than one line is needed for the end label to differ from the "E:00001" of an empty
  // window.
  ASSERT_GT(session.lines.Count(), 1u);
  EXPECT_EQ(list.ItemCount(), session.lines.Count());
  EXPECT_EQ(static_cast<int>(list.ItemCount()), session.timeList().TL_VobuNum);
  EXPECT_EQ(list.selection, 0);
  EXPECT_EQ(list.selected, std::vector<int>{0});
  EXPECT_EQ(list.topIndex, 0);

  EXPECT_EQ(d.Get(kIdStartLabel).text, "S:00001 ～");
  // The label takes an index counted from 0: the 21 VOBUs of this file give index 20, shown as
  // 00021.
  EXPECT_EQ(d.Get(kIdEndLabel).text, EndMarkLabel(session.timeList().TL_VobuNum - 1));
  const std::optional<FileInfo> vob = Stat(dvd + "VTS_01_1.VOB");
  ASSERT_TRUE(vob.has_value());
  EXPECT_EQ(d.Get(kIdInputSize).text, FormatGbSize(static_cast<double>(vob->size)));
  EXPECT_EQ(d.Get(kIdInputSize).text, session.labels.inputSize);
}

TEST_F(LoadCommandTest, AVobOfAnotherNameIsListedAndLoaded) {
  // The same content under a name outside the VTS_nn_n pattern, so any difference in the outcome
  // could come only from the name or the folder.
  const std::optional<std::string> bytes = ReadWholeFile(dvd + "VTS_01_1.VOB", size_t{1} << 30);
  ASSERT_TRUE(bytes.has_value());
  ASSERT_TRUE(WriteWholeFile(home_.File("Holiday.VOB"), *bytes));
  Client();  // the window reads the history first
  ASSERT_TRUE(SetFieldText(session.settings().ST_InputDir, home_.path() + "/"));
  ChooseInDialog("Holiday.VOB");
  Client().Dispatch(kIdLoad, ui::Notify::Clicked);
  ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
  EXPECT_EQ(session.timeList().TL_FileNum, 1);
  EXPECT_EQ(FieldText(session.timeList().TL_FName[0]), home_.File("Holiday.VOB"));
  EXPECT_EQ(session.timeList().TL_VobuNum, 21);
}

TEST_F(LoadCommandTest, ADroppedVobIsLoadedFromItsFolder) {
  ChooseInDialog("VTS_01_1.VOB");
  // No input folder is set beforehand; the drop supplies it from the first path. The IFO file
  // after it does not add to the file count.
  Client().onDrop({dvd + "VTS_01_1.VOB", dvd + "VTS_01_0.IFO"});
  EXPECT_EQ(openedIn, std::vector<std::string>{dvd});
  EXPECT_EQ(session.timeList().TL_FileNum, 1);
  EXPECT_GT(Client().Get(kIdTimeList).ItemCount(), 1u);
  EXPECT_EQ(host.broughtToFront, 1);
}

TEST_F(LoadCommandTest, AFailedLoadKeepsTheLabelsAndEmptiesTheList) {
  MyDialog& d = Client();
  ASSERT_TRUE(SetFieldText(session.settings().ST_InputDir, dvd));
  ChooseInDialog("VTS_01_1.VOB");
  // This first load succeeds and gives the labels values of their own, so that keeping them can be
  // told apart from resetting them.
  d.Dispatch(kMenuOpenInput, ui::Notify::Clicked);
  const std::string end = d.Get(kIdEndLabel).text;
  const std::string size = d.Get(kIdInputSize).text;
  ASSERT_NE(end, "E:00001");

  TempDir bad("load");
  ASSERT_TRUE(WriteWholeFile(bad.File("VTS_01_1.VOB"), std::string(1000, '\0')));  // not whole 2 KB packs
  // The script from above is still installed and the bad file has the same name, so the next load
  // picks it without further setup.
  ASSERT_TRUE(SetFieldText(session.settings().ST_InputDir, bad.path() + "/"));
  d.Dispatch(kIdLoad, ui::Notify::Clicked);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "エラー");
  EXPECT_EQ(d.Get(kIdEndLabel).text, end);
  EXPECT_EQ(d.Get(kIdInputSize).text, size);
  // The two parts of the window differ after a failure: the labels still describe the previous
  // input, while the list is empty with no caret (-1) and no selected line.
  EXPECT_EQ(d.Get(kIdTimeList).ItemCount(), 0u);
  EXPECT_EQ(d.Get(kIdTimeList).selection, -1);
  EXPECT_TRUE(d.Get(kIdTimeList).selected.empty());
  // Busy must be released on the failing path as well, or every command that checks it would stay
  // blocked.
  EXPECT_EQ(session.Busy, 0);
}

TEST_F(LoadCommandTest, ACancelledDialogLoadsNothing) {
  MyDialog& d = Client();
  ASSERT_TRUE(SetFieldText(session.settings().ST_InputDir, dvd));
  host.modalScript = [](ui::Dialog& dialog) {
    dialog.Dispatch(ui::kIdCancel, ui::Notify::Clicked);
    return 0;
  };
  d.Dispatch(kIdLoad, ui::Notify::Clicked);
  EXPECT_EQ(host.progressOpened, 0);
  EXPECT_EQ(session.timeList().TL_FileNum, 0);
  // The end label still has its starting value, so cancelling left the marks alone too.
  EXPECT_EQ(d.Get(kIdEndLabel).text, "E:00001");
}

}  // namespace
}  // namespace nemra::app::test

namespace nemra::app::test {
namespace {

// The input dialog with "VTSI情報でﾘｰﾄﾞ" and title 2 chosen, then "選択ﾀｲﾄﾙを再生順に追加(&T)".
TEST_F(LoadCommandTest, AChosenVtsiTitleIsLoadedAndAppendedFromTheMenu) {
  MyDialog& d = Client();
  const std::string twovobs = TestData("twovobs/VIDEO_TS/");
  ASSERT_TRUE(SetFieldText(session.settings().ST_InputDir, twovobs));
  // Set before the dialog opens, so the script only has to choose the title and confirm.
  session.timeList().TL_VtsiRead = 1;
  host.modalScript = [](ui::Dialog& dialog) {
    dialog.Get(kSrcVtsiTitleId).selection = 2;
    dialog.Dispatch(ui::kIdOk, ui::Notify::Clicked);
    return ui::kIdCancel;
  };
  d.Dispatch(kIdLoad, ui::Notify::Clicked);
  ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
  EXPECT_EQ(session.labels.startMark, "S:00006 ～");
  EXPECT_EQ(session.labels.endMark, "E:00010");

  // Appending takes no further input; it works from the title that the load has just chosen.
  d.Dispatch(kMenuAppendChosenTitle, ui::Notify::Clicked);
  const ContentsTables& dc = session.contents();
  ASSERT_EQ(dc.DC_TitleNum, 1);
  EXPECT_EQ(dc.DC_StartMarkNo[0], 5);
  EXPECT_EQ(dc.DC_EndMarkNo[0], 9);
  EXPECT_EQ(dc.DC_ChapterNum[0], 2);
  // The title has the navigation commands dvdauthor writes; that is said once.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "タイトルのナビゲーションコマンドは引き継がれません.");
}

}  // namespace
}  // namespace nemra::app::test
