// nemra-cli vro2vob and vr on the DVD-VR recordings of tests/data/dvdvr/.
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "cli_run.h"
#include "persist/time_list_file.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/env_guard.h"
#include "support/test_paths.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

using test::CliRun;
using test::RunWith;

// Runs vro2vob and vr in process on DVD-VR recordings. Recording copies the files a test names
// from the test data into the temporary folder and returns the path to pass to the command. The
// tests then check exit statuses and messages, and read a saved time list back into a Session to
// look at its lines.
class VroCommandsTest : public ::testing::Test {
 protected:
  // Points the program's home into the temporary folder. Members are destroyed in reverse order,
  // so env_ goes before the folder its value refers to.
  VroCommandsTest() { env_.Set("NEMRA_HOME", dir_.path() + "/data/"); }
  // The fixture folder's files copied side by side, as a recording lies on a disc.
  std::string Recording(const std::string& folder, std::vector<std::string> names) {
    // The folder has to exist before the files are written into it. The list must not be empty,
    // and its order matters: the first name becomes the returned path, the others just lie beside
    // it.
    MakeAllDirectories(dir_.path() + "/" + folder);
    for (const std::string& n : names)
      dir_.Write(folder + "/" + n, ReadWholeFile(TestData("dvdvr/" + folder + "/" + n), size_t{1} << 24).value_or(""));
    return dir_.path() + "/" + folder + "/" + names[0];
  }
  std::string Out(const std::string& name) { return dir_.path() + "/" + name; }

  TempDir dir_{"vro-cli"};
  nemra::test::EnvGuard env_;
};

TEST_F(VroCommandsTest, ConvertsAndSavesTheTimeList) {
  const std::string vro = Recording("rdi", {"VR_MOVIE.VRO", "VR_MANGR.IFO"});
  const CliRun run = RunWith({"vro2vob", vro, "--out", Out("out"), "--timelist", Out("rec.tim")});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  // 354304 bytes are 173 DVD sectors of 2048 bytes.
  EXPECT_NE(run.out.find(Out("out") + "/VTS_01_1.VOB: 354304 bytes"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("10 VOBUs"), std::string::npos);
  EXPECT_NE(run.err.find("正常終了しました."), std::string::npos);
  Session s;
  ASSERT_EQ(ReadTimeListFile(Out("rec.tim"), s.timeList(), s.lines), WorkspaceFileResult::kOk);
  EXPECT_EQ(s.timeList().TL_VobuNum, 10);
  // Items count from 0 and VOBUs from 1, so item 2 is the line of VOBU 3.
  EXPECT_EQ(s.lines.Item(2), " > 00003 (00:00:00.840)") << "the recorder's chapter mark";

  // --cut switches the marks off, as the dialog's check box does: only the cells remain.
  const CliRun cut = RunWith({"vro2vob", vro, "--out", Out("cut"), "--cut", "0-9999", "--timelist", Out("cut.tim")});
  ASSERT_EQ(cut.status, kExitOk) << cut.err;
  Session c;
  ASSERT_EQ(ReadTimeListFile(Out("cut.tim"), c.timeList(), c.lines), WorkspaceFileResult::kOk);
  // The same line as above, now without its '>'. VOBU 6 below keeps both '>' and '*', because a
  // cell starts there.
  EXPECT_EQ(c.lines.Item(2), "   00003 (00:00:00.840)");
  EXPECT_EQ(c.lines.Item(5), " >*00006 (00:01:00.000)");
}

TEST_F(VroCommandsTest, ExitStatusOfDamagedPacksAndAnswers) {
  const std::string vro = Recording("damaged", {"VR_MOVIE.VRO", "VR_MANGR.IFO"});
  // The recording is damaged, so --yes goes on and ends with the warning status. This run also
  // fills folder a, which the last run of this test depends on.
  EXPECT_EQ(RunWith({"vro2vob", vro, "--out", Out("a"), "--yes"}).status, kExitWarnings);
  const CliRun no = RunWith({"vro2vob", vro, "--out", Out("b"), "--no"});
  EXPECT_EQ(no.status, kExitError);
  EXPECT_NE(no.err.find("変換処理を中止しました（" + vro + " の内容が異常です）."), std::string::npos) << no.err;
  // Old VOBs in the folder: --no keeps them and stops.
  const CliRun kept = RunWith({"vro2vob", vro, "--out", Out("a"), "--no"});
  EXPECT_EQ(kept.status, kExitError);
  EXPECT_TRUE(FileExists(Out("a/VTS_01_1.VOB")));
}

TEST_F(VroCommandsTest, UsageProblems) {
  const std::string vro = Recording("rdi", {"VR_MOVIE.VRO", "VR_MANGR.IFO"});
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"vro2vob", "--out", Out("o")}, "give exactly one INPUT"},
      {{"vro2vob", vro}, "--out FOLDER is required"},
      {{"vro2vob", vro, "--out", Out("o"), "--cut", "5"}, "--cut takes START-END"},
      {{"vro2vob", vro, "--out", Out("o"), "--timelist", vro}, "is one of the recording's files"},
      {{"vr"}, "give exactly one INPUT"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunWith(c.args);
    EXPECT_EQ(run.status, kExitError);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
  // Checked once after the loop: the cases that name this folder have to be refused before it is
  // made.
  EXPECT_FALSE(DirectoryExists(Out("o")));
}

TEST_F(VroCommandsTest, ListsTheManager) {
  // The manager is copied under a name other than VR_MANGR.IFO, so it can be listed by its own
  // path, while the lookup from the movie file further down finds none.
  const std::string vro = Recording("rdi", {"VR_MOVIE.VRO", "type_b.IFO"});
  const CliRun text = RunWith({"vr", Out("rdi/type_b.IFO")});
  ASSERT_EQ(text.status, kExitOk) << text.err;
  EXPECT_NE(text.out.find("program 2: 1 cells\n  cell 2: movie, VOB 1, 00:01:00.533 - 00:01:02.533, 2 entry points\n"
                          "    entry point 1: type B, 00:01:01.433\n    entry point 2: type A, 00:01:01.533\n"),
            std::string::npos)
      << text.out;
  const CliRun json = RunWith({"vr", Out("rdi/type_b.IFO"), "--json"});
  ASSERT_EQ(json.status, kExitOk);
  // The time counts 90 kHz ticks: 5529003 / 90000 = 61.433 s, which is 00:01:01.433.
  EXPECT_NE(json.out.find(R"({"type": "B", "time": 5529003, "clock": "00:01:01.433"})"), std::string::npos) << json.out;
  // A movie file without its manager beside it.
  const CliRun missing = RunWith({"vr", vro});
  EXPECT_EQ(missing.status, kExitError);
  EXPECT_NE(missing.err.find("VR_MANGR.IFO検出失敗"), std::string::npos) << missing.err;
  // A disc image holds its manager inside.
  const std::string image = Recording("image", {"DISC.I01"});
  // The image lies alone in its folder, so the programs listed cannot come from a manager file
  // beside it.
  const CliRun inside = RunWith({"vr", image});
  EXPECT_EQ(inside.status, kExitOk) << inside.err;
  EXPECT_NE(inside.out.find("2 programs, 2 cells"), std::string::npos);
}

}  // namespace
}  // namespace nemra::cli
