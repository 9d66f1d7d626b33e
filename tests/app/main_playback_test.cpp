// The playback buttons and the time list's double click as the main window runs them: each
// copies from the window's own lists into ProgramDir's work file and starts the configured
// player on it.
#include <gtest/gtest.h>

#include "app/main_window_ids.h"
#include "input/src_path_select_dialog.h"
#include "main_window_fixture.h"
#include "platform/fs.h"
#include "platform/text_file.h"

namespace nemra::app::test {
namespace {

constexpr char kPlayer[] = "/usr/local/bin/stub-player";

class PlaybackCommandsTest : public MainWindowTest {
 protected:
  // Loads the 4:3 fixture (21 VOBUs) through the load command, with a 1 s play time.
  void LoadFixture() {
    Client();
    ASSERT_TRUE(SetFieldText(session.settings().ST_Player, kPlayer));
    session.settings().ST_PlayTime = 1;  // 2 VOBUs
    LoadThroughDialog(TestData("dvd43/VIDEO_TS/"), "VTS_01_1.VOB");
    ASSERT_EQ(session.timeList().TL_VobuNum, 21);
    host.messages.clear();
  }
  ui::Control& Input() { return Client().Get(kIdTimeList); }
  void Click(int id) { Client().Dispatch(id, ui::Notify::Clicked); }
  std::string Tmp1() const { return InProgramDir("TMP1.VOB"); }
  // Bytes of the fixture from VOBU a up to VOBU b (exclusive; the end of the file past the last).
  std::string Fixture(int a, int b) {
    const TimeListBlock& tl = session.timeList();
    const std::string all = ReadWholeFile(FieldText(tl.TL_FName[0]), size_t{1} << 26).value_or("");
    const size_t begin = static_cast<size_t>(tl.TL_VobuSector[a]) * 2048;
    const size_t end = b < tl.TL_VobuNum ? static_cast<size_t>(tl.TL_VobuSector[b]) * 2048 : all.size();
    return all.substr(begin, end - begin);
  }
  std::string WorkFile() { return ReadWholeFile(Tmp1(), size_t{1} << 26).value_or("<missing>"); }
  void ExpectPlayed(const std::string& bytes) {
    ASSERT_FALSE(host.startedProcesses.empty());
    EXPECT_EQ(host.startedProcesses.back(), (std::vector<std::string>{kPlayer, Tmp1()}));
    EXPECT_TRUE(WorkFile() == bytes);
    EXPECT_TRUE(host.messages.empty());
    host.startedProcesses.clear();
  }
};

TEST_F(PlaybackCommandsTest, TimeListCommandsPlayFromTheWindowsList) {
  LoadFixture();
  Input().selection = 6;
  Click(kIdPlayFromCaret);
  ExpectPlayed(Fixture(6, 8));

  const unsigned revision = Client().revision;
  Click(kIdPlayOn);
  ExpectPlayed(Fixture(8, 10));
  EXPECT_EQ(Input().selected, (std::vector<int>{8, 9}));
  EXPECT_EQ(Input().topIndex, 8);
  EXPECT_EQ(Client().focusRequest, kIdTimeList);
  EXPECT_NE(Client().revision, revision);

  Input().selected = {12, 15, 13};
  Client().Dispatch(kIdPlaySelection, ui::Notify::Clicked);
  ExpectPlayed(Fixture(12, 16));

  Input().selection = 20;
  Client().Dispatch(kIdTimeList, ui::Notify::DoubleClick);
  ExpectPlayed(Fixture(20, 21));

  // After the last line "≫" has nothing left and leaves the list alone.
  Client().focusRequest = 0;
  Click(kIdPlayOn);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "ファイルの終端です.");
  EXPECT_EQ(Client().focusRequest, 0);
}

TEST_F(PlaybackCommandsTest, ContentsButtonsPlayTheSelectedGroup) {
  LoadFixture();
  Click(kIdPlayEntry);  // the empty title: nothing
  EXPECT_TRUE(host.startedProcesses.empty());
  EXPECT_TRUE(host.messages.empty());

  Input().selected = {3, 4, 5, 6, 7};
  Click(kIdAppendSelection);
  ASSERT_EQ(session.contents().DC_TitleNum, 1);
  Click(kIdPlayEntry);
  ExpectPlayed(Fixture(3, 5));
  Click(kIdPlayEntryMax);
  ExpectPlayed(Fixture(3, 8));
}

TEST_F(PlaybackCommandsTest, TheWorkFilesGoWhenTheWindowDoes) {
  LoadFixture();
  Client().Dispatch(kIdTimeList, ui::Notify::DoubleClick);
  ASSERT_TRUE(FileExists(Tmp1()));
  Frame().window().onDestroy();
  EXPECT_FALSE(Stat(Tmp1()));
}

}  // namespace
}  // namespace nemra::app::test
