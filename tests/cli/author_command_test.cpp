// nemra-cli author, run in process: a project file written out as a DVD-Video folder with the
// system's messages, and the questions answered by --yes and --no.
#include <gtest/gtest.h>

#include <string>

#include "cli_run.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"

namespace nemra::cli {
namespace {

using test::CliRun;
using test::RunWith;

// Runs the author command through RunWith and judges it by exit status, by stderr text and by the
// files it leaves on disk. Each test works in a temporary folder of its own, so nothing passes
// from one test to the next. Within a test the order matters: the project has to be written before
// it can be authored, and the refused runs are measured against the folder that the accepted run
// left behind.
TEST(CliAuthor, WritesTheFolderAndAsksBeforeReplacingIt) {
  TempDir dir("cli_author");
  const std::string prj = dir.File("disc.prj");
  const std::string out = dir.File("out/VIDEO_TS");
  ASSERT_EQ(RunWith({"project", "new", prj, "--title", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB")}).status, kExitOk);

  const CliRun first = RunWith({"author", prj, "--out", out, "--yes"});
  EXPECT_EQ(first.status, kExitOk) << first.err;
  // --yes answers the question but does not silence it: its text still has to appear on stderr.
  EXPECT_NE(first.err.find("[確認] タイトル1の属性が設定されていません."), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("[情報] 正常終了しました.\n"), std::string::npos) << first.err;
  for (const char* name : {"VTS_01_1.VOB", "VTS_01_0.IFO", "VTS_01_0.BUP", "VIDEO_TS.IFO", "VIDEO_TS.BUP"})
    EXPECT_TRUE(FileExists(out + "/" + name)) << name;
  // Taken after the accepted run, this size is what both refused runs below are compared with.
  const int64_t vobSize = Stat(out + "/VTS_01_1.VOB")->size;

  // No replaces nothing; without an answer nothing is asked of a pipe and the answer is no.
  for (const char* answer : {"--no", ""}) {
    SCOPED_TRACE(answer);
    std::vector<std::string> args = {"author", prj, "--out", out};
    if (*answer) args.push_back(answer);
    const CliRun again = RunWith(args);
    EXPECT_EQ(again.status, kExitError);
    EXPECT_EQ(again.err.find("正常終了"), std::string::npos) << again.err;
    EXPECT_EQ(Stat(out + "/VTS_01_1.VOB")->size, vobSize);
  }
}

// The titles composed on the command line are written as a project file of them would be.
TEST(CliAuthor, WritesTitlesComposedOnTheCommandLineLikeTheirProject) {
  TempDir dir("cli_author_titles");
  const std::string prj = dir.File("disc.prj");
  // One list serves both command lines, so the two folders can differ only through the route the
  // titles took.
  const std::vector<std::string> titles = {
      "--aspect",         "4:3", "--title", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"),
      "--chapters-every", "30",  "--title", TestData("dvd169/VIDEO_TS/VTS_01_1.VOB")};
  std::vector<std::string> viaProject = {"project", "new", prj};
  viaProject.insert(viaProject.end(), titles.begin(), titles.end());
  ASSERT_EQ(RunWith(viaProject).status, kExitOk);
  const CliRun fromProject = RunWith({"author", prj, "--out", dir.File("a/VIDEO_TS"), "--yes"});
  ASSERT_EQ(fromProject.status, kExitOk) << fromProject.err;

  std::vector<std::string> direct = {"author", "--out", dir.File("b/VIDEO_TS"), "--yes"};
  direct.insert(direct.end(), titles.begin(), titles.end());
  const CliRun composed = RunWith(direct);
  ASSERT_EQ(composed.status, kExitOk) << composed.err;
  for (const char* name : {"VTS_01_1.VOB", "VTS_01_0.IFO", "VTS_02_1.VOB", "VTS_02_0.IFO", "VIDEO_TS.IFO"}) {
    SCOPED_TRACE(name);
    const auto a = ReadWholeFile(dir.File(std::string("a/VIDEO_TS/") + name), 1 << 24);
    const auto b = ReadWholeFile(dir.File(std::string("b/VIDEO_TS/") + name), 1 << 24);
    ASSERT_TRUE(a && b);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files, which
    // EXPECT_EQ would do.
    EXPECT_TRUE(*a == *b);
  }
  EXPECT_EQ(RunWith({"author", prj, "--out", dir.File("c"), "--title", "x.vob"}).status, kExitError);
}

TEST(CliAuthor, UsageAndUnreadableProjects) {
  TempDir dir("cli_author_usage");
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  // None of the project files named here is ever created, so the first three messages have to come
  // from the arguments alone.
  const std::vector<Case> cases = {
      {{"author", dir.File("a.prj")}, "give the output folder with --out FOLDER"},
      {{"author", "--out", dir.File("o")}, "name one project file"},
      {{"author", dir.File("a.prj"), "--out", dir.File("o"), "--yes", "--no"}, "--yes and --no exclude each other"},
      {{"author", dir.File("missing.prj"), "--out", dir.File("o")}, "[エラー]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CliRun run = RunWith(c.args);
    EXPECT_EQ(run.status, kExitError);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    // All cases share one folder, so an output folder created by any failing run would show up
    // here.
    EXPECT_FALSE(DirectoryExists(dir.File("o")));
  }
}

}  // namespace
}  // namespace nemra::cli
