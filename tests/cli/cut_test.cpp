// nemra-cli cut: the lossless copy of a VOBU range, its refusals, and --play with the player
// of the settings file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "cli/cli.h"
#include "cli_run.h"
#include "persist/history.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/stream_builder.h"
#include "support/stub_player.h"
#include "workspace/path_field.h"

namespace nemra::cli {
namespace {

using test::CliRun;
using test::RunWith;

// Two input files of 10 and 6 VOBUs and a data folder of its own (NEMRA_HOME) for one test.
class CutTest : public ::testing::Test {
 protected:
  CutTest() : home_(dir_.path() + "/data/") {
    if (const char* old = getenv("NEMRA_HOME")) saved_ = old;
    setenv("NEMRA_HOME", home_.c_str(), 1);
    for (int vobus : {10, 6}) {
      StreamBuilder b;
      VobuPlan plan;
      plan.packsPerVobu = 1;
      plan.firstScr = static_cast<uint32_t>(inputs_.size()) * 9000000u;
      navs_.push_back(b.AppendVobus(vobus, plan));
      inputs_.push_back(dir_.File("in" + std::to_string(inputs_.size() + 1) + ".vob"));
      EXPECT_TRUE(b.WriteTo(inputs_.back()));
      bytes_.emplace_back(reinterpret_cast<const char*>(b.data()), b.size());
    }
  }
  ~CutTest() override {
    if (saved_)
      setenv("NEMRA_HOME", saved_->c_str(), 1);
    else
      unsetenv("NEMRA_HOME");
  }

  // Bytes of input f from VOBU a up to VOBU b (exclusive; past the last: to the file's end).
  std::string Slice(size_t f, size_t a, size_t b) const {
    const size_t begin = navs_[f][a] * kSectorSize;
    const size_t end = b < navs_[f].size() ? navs_[f][b] * kSectorSize : bytes_[f].size();
    return bytes_[f].substr(begin, end - begin);
  }
  std::string Read(const std::string& path) const { return ReadWholeFile(path, 1 << 24).value_or("<missing>"); }
  // Settings whose player is `player`, where start-up reads them.
  void SetPlayer(const std::string& player) {
    ASSERT_TRUE(MakeAllDirectories(home_));
    SettingsRecord rec{};
    ASSERT_TRUE(SetFieldText(rec.ST_Player, player));
    ASSERT_TRUE(SaveHistory(rec, HistoryFilePath(home_)));
  }
  CliRun Cut(const std::string& range, const std::string& out, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"cut", inputs_[0], inputs_[1], "--vobus", range, "-o", out};
    args.insert(args.end(), more.begin(), more.end());
    return RunWith(args);
  }

  TempDir dir_{"clicut"};
  std::string home_;
  std::optional<std::string> saved_;
  std::vector<std::string> inputs_;
  std::vector<std::vector<size_t>> navs_;
  std::vector<std::string> bytes_;
};

TEST_F(CutTest, CopiesTheRangeWithBothEndsIncluded) {
  const std::string out = dir_.File("out.vob");
  struct Case {
    const char* range;
    std::string expected;
  } cases[] = {
      {"3-5", Slice(0, 2, 5)},
      {"1-1", Slice(0, 0, 1)},
      {"8-13", Slice(0, 7, 10) + Slice(1, 0, 3)},  // across the two files
      {"10-10", Slice(0, 9, 10)},                  // a file's last VOBU ends with its file
      {"9-16", Slice(0, 8, 10) + Slice(1, 0, 6)},  // to the last VOBU: the end of the last file
  };
  for (const Case& c : cases) {
    const CliRun run = Cut(c.range, out);
    EXPECT_EQ(run.status, kExitOk) << c.range << ": " << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Read(out) == c.expected) << c.range;
    EXPECT_EQ(run.out, out + ": " + std::to_string(c.expected.size()) + " bytes, VOBUs " + c.range + "\n");
  }
  // Nothing of the program's own playback is touched.
  EXPECT_TRUE(ListDirectory(home_, "TMP*").empty());
}

TEST_F(CutTest, RefusesBadRangesAndOutputs) {
  const std::string out = dir_.File("out.vob");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"cut", inputs_[0], "-o", out}, "--vobus A-B is required"},
      {{"cut", inputs_[0], "--vobus", "5", "-o", out}, "--vobus needs A-B"},
      {{"cut", inputs_[0], "--vobus", "0-3", "-o", out}, "--vobus needs A-B"},
      {{"cut", inputs_[0], "--vobus", "4-3", "-o", out}, "--vobus needs A-B"},
      {{"cut", inputs_[0], "--vobus", "2-x", "-o", out}, "--vobus needs A-B"},
      {{"cut", inputs_[0], "--vobus", "1-2"}, "-o OUT.vob is required"},
      {{"cut", "--vobus", "1-2", "-o", out}, "no input files"},
      {{"cut", inputs_[0], "--vobus", "1-2", "-o", out, "--yes", "--no"}, "exclude each other"},
      {{"cut", inputs_[0], "--vobus", "1-2", "-o", out, "--fast"}, "unknown option --fast"},
      {{"cut", inputs_[0], "--vobus", "5-11", "-o", out}, "reach past the end of the time list (10 VOBUs)"},
      {{"cut", inputs_[0], inputs_[1], "--vobus", "1-2", "-o", inputs_[1]}, "is one of the input files"},
      {{"cut", dir_.File("missing.vob"), "--vobus", "1-2", "-o", out}, "が開けません."},
  };
  for (const Case& c : cases) {
    const CliRun run = RunWith(c.args);
    EXPECT_EQ(run.status, kExitError) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(Stat(out));
  EXPECT_TRUE(Read(inputs_[1]) == bytes_[1]);

  // An output that cannot be created gives the copy's own message.
  const CliRun folder = Cut("1-2", dir_.path());
  EXPECT_EQ(folder.status, kExitError);
  EXPECT_EQ(folder.err, "[エラー] 作業用ファイルが作成できません(" + dir_.path() + ").\n");
}

TEST_F(CutTest, PlayStartsThePlayerOfTheSettingsWithTheOutputAsItsOnlyArgument) {
  const std::string player = dir_.File("player.sh");
  ASSERT_TRUE(nemra::test::WriteStubPlayer(player));
  SetPlayer(player);
  ASSERT_TRUE(MakeAllDirectories(dir_.File("it's a \"cut\" $HOME") + "/"));
  const std::string out = dir_.File("it's a \"cut\" $HOME/part one.vob");
  const CliRun run = Cut("2-4", out, {"--play"});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_TRUE(Read(out) == Slice(0, 1, 4));
  EXPECT_EQ(nemra::test::StubPlayerArgs(player), "1\n" + out + "\n");
}

TEST_F(CutTest, APlayerThatCannotStartIsReported) {
  SetPlayer(dir_.File("no-such-player"));
  const std::string out = dir_.File("out.vob");
  const CliRun run = Cut("1-3", out, {"--play"});
  EXPECT_EQ(run.status, kExitError);
  EXPECT_NE(run.err.find("the player " + dir_.File("no-such-player") + " cannot be started"), std::string::npos)
      << run.err;
  EXPECT_TRUE(Read(out) == Slice(0, 0, 3));  // the cut itself is done
}

}  // namespace
}  // namespace nemra::cli
