// The editing commands as the main window's buttons and menu items run them: each reaches its
// operation with the window's lists, and the labels follow.
#include <gtest/gtest.h>

#include "app/main_window_ids.h"
#include "authoring/iso_image.h"
#include "input/src_path_select_dialog.h"
#include "main_window_fixture.h"
#include "platform/fs.h"
#include "platform/text_file.h"

namespace nemra::app::test {
namespace {

// The helpers go through the window's own controls and command ids, so a test covers the wiring of
// a button as well as the operation behind it.
class EditCommandsTest : public MainWindowTest {
 protected:
  // Loads the 4:3 fixture through the load command.
  void LoadFixture() {
    LoadThroughDialog(TestData("dvd43/VIDEO_TS/"), "VTS_01_1.VOB");
    // The line indexes used by the tests, 0 to 20, rest on this count.
    ASSERT_EQ(session.timeList().TL_VobuNum, 21);
  }
  ui::Control& Input() { return Client().Get(kIdTimeList); }
  std::string Label(int id) { return Client().Get(id).text; }
  void Click(int id) { Client().Dispatch(id, ui::Notify::Clicked); }
};

TEST_F(EditCommandsTest, MarksAppendAndTitleCommandsShowTheirResults) {
  LoadFixture();
  Input().selection = 5;
  Click(kIdSetStart);
  EXPECT_EQ(Label(kIdStartLabel), "S:00006 ～");
  Input().selection = 14;
  Click(kIdSetEnd);
  EXPECT_EQ(Label(kIdEndLabel), "E:00015");

  Input().selection = 7;
  Click(kIdChapterToggle);
  // The second character of a line is its chapter mark; the toggle sets it to '>'.
  EXPECT_EQ(session.lines.Item(7).substr(0, 3), " > ");

  Click(kIdAppendRange);
  EXPECT_EQ(session.contents().DC_TitleNum, 1);
  // Both marked lines belong to the range: 14 - 5 + 1 = 10 VOBUs.
  EXPECT_EQ(session.contents().DC_VobuNum[0], 10);
  EXPECT_EQ(Label(kIdTitleLabel), "ﾀｲﾄﾙ: 01 / 01");
  EXPECT_EQ(Client().Get(kIdContents).items.size(), 1u);
  EXPECT_NE(Label(kIdContentsSize), "ｻｲｽﾞ: 0.000 GB");

  // Steps to the empty title after the last one. The current title becomes 1 while the count stays
  // 1, hence "02 / 01" and an empty contents list.
  Click(kIdNextTitle);
  EXPECT_EQ(session.contents().DC_CurTitle, 1);
  EXPECT_EQ(Label(kIdTitleLabel), "ﾀｲﾄﾙ: 02 / 01");
  EXPECT_TRUE(Client().Get(kIdContents).items.empty());
}

// "DVDｲﾒｰｼﾞ作成" writes the ISO image beside the output folder only with the options' switch.
TEST_F(EditCommandsTest, CreateImageWritesTheIsoImageWhenTheOptionIsSet) {
  if (FindIsoTool().empty()) GTEST_SKIP() << "genisoimage is not installed";
  LoadFixture();
  Click(kIdAppendRange);
  ASSERT_EQ(session.contents().DC_TitleNum, 1);
  TempDir dir("main_window_iso");
  // The image takes the output folder's name with .iso added and lies beside that folder, not in
  // it.
  const std::string iso = dir.File("disc/VIDEO_TS.iso");
  // Only the box is filled, so the command has to take the folder from there.
  Client().Get(kIdOutputDir).text = dir.File("disc/VIDEO_TS");
  for (const int32_t option : {1, 0}) {
    SCOPED_TRACE(option);
    session.settings().ST_IsoImage = option;
    // Cleared for each pass, so that back() cannot be a message of the pass before.
    host.messages.clear();
    Click(kIdCreateImage);  // the questions (attributes, old files) are answered yes
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text,
              option == 1 ? "正常終了しました.\n" + iso + " を作成しました." : "正常終了しました.");
    EXPECT_EQ(FileExists(iso), option == 1);
    // Without this the image of the first pass would still exist in the second, where the option
    // is 0 and no file is expected.
    RemoveFile(iso);
  }
}

TEST_F(EditCommandsTest, NavigationAndChapterClearWorkOnTheWindowsList) {
  LoadFixture();
  Input().topIndex = 0;
  Click(kIdNextCell);
  EXPECT_EQ(Input().topIndex, 5);  // the next cell start of the fixture
  EXPECT_EQ(Input().selection, 5);
  EXPECT_EQ(Client().focusRequest, kIdTimeList);

  // Answers the confirmation question; the marks are cleared only after a yes.
  host.answers = {ui::MsgAnswer::Yes};
  Click(kIdChapterClear);
  for (size_t i = 0; i < session.lines.Count(); ++i) EXPECT_EQ(session.lines.Item(i)[1], ' ') << i;
  // The '*' in the third column stays: clearing chapters touches the second column alone.
  EXPECT_EQ(session.lines.Item(0).substr(0, 3), "  *");
}

TEST_F(EditCommandsTest, FileMenuItemsReachTheirDialogs) {
  LoadFixture();
  const std::string tim = home_.File("list.tim");
  // The host returns these paths in place of a file dialog; std::nullopt, used further down, is a
  // cancelled one.
  host.fileDialogAnswers = {tim};
  Click(kMenuSaveTimeList);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().caption, ui::kCaptionInfo);  // saved

  host.fileDialogAnswers = {std::nullopt};
  // The message about saving is still in the list, so the count is compared and not emptiness.
  const size_t before = host.messages.size();
  Click(kMenuOpenProject);  // cancelled: nothing happens
  EXPECT_EQ(host.messages.size(), before);
  EXPECT_EQ(session.timeList().TL_VobuNum, 21);
}

TEST_F(EditCommandsTest, AFailedProjectOpenLeavesTheWindowAsItWas) {
  LoadFixture();
  // A mark, an entry and a typed folder give the window a state of its own, so that a reset to
  // defaults would show in the comparisons below.
  Input().selection = 2;
  Click(kIdSetStart);
  Click(kIdAppendRange);
  Client().Get(kIdOutputDir).text = "/typed/output/";
  const std::string notAProject = home_.File("notes.prj");
  // The file exists and can be opened, so the failure comes from its content.
  ASSERT_TRUE(WriteWholeFile(notAProject, "NEMRAWARE0232PRJ but far too short"));

  // Copies, not references to the controls, as the failed command could change those.
  const std::vector<std::string> contentsBefore = Client().Get(kIdContents).items;
  const std::string titleBefore = Label(kIdTitleLabel), sizeBefore = Label(kIdContentsSize);
  const std::string startBefore = Label(kIdStartLabel), inputSizeBefore = Label(kIdInputSize);
  host.fileDialogAnswers = {notAProject};
  Click(kMenuOpenProject);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().text, "プロジェクトの読み込みでエラーが発生しました.");
  EXPECT_EQ(Client().Get(kIdOutputDir).text, "/typed/output/");
  EXPECT_EQ(Client().Get(kIdContents).items, contentsBefore);
  EXPECT_EQ(Label(kIdTitleLabel), titleBefore);
  EXPECT_EQ(Label(kIdContentsSize), sizeBefore);
  EXPECT_EQ(Label(kIdStartLabel), startBefore);
  EXPECT_EQ(Label(kIdInputSize), inputSizeBefore);
  // The labels alone could stay the same over changed data, so the session's lists and counts are
  // checked as well.
  EXPECT_EQ(session.timeList().TL_VobuNum, 21);
  EXPECT_EQ(session.lines.Count(), 21u);
  EXPECT_EQ(session.contents().DC_TitleNum, 1);
}

}  // namespace
}  // namespace nemra::app::test
