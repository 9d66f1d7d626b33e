// nemra-cli end to end, in process: output, messages and exit statuses.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "cli_run.h"
#include "platform/text_file.h"
#include "support/golden.h"
#include "support/stream_builder.h"

namespace nemra::cli {
namespace {

using test::CliRun;
using test::RunWith;

using nemra::test::ExpectGolden;

// Runs the load command and the help texts through RunWith and checks exit status, stdout and
// stderr separately. The time list belongs on stdout, while questions and errors belong on stderr.
// Input is a fixture, a small stream built on the spot, or a path that has to be refused.
TEST(CliLoad, PrintsTheTimeListAndSummaryOfTheFixture) {
  const CliRun fast = RunWith({"load", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB")});
  EXPECT_EQ(fast.status, kExitOk);
  EXPECT_EQ(fast.err, "");
  ExpectGolden("load_dvd43.txt", fast.out);
  // The --seq run is compared with the output that just matched the stored copy, so both ways of
  // reading have to give the same list.
  const CliRun seq = RunWith({"load", "--seq", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB")});
  EXPECT_EQ(seq.out, fast.out);
  const CliRun summary = RunWith({"load", "--summary", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB")});
  EXPECT_EQ(summary.out.substr(0, 7), "VOBUs: ");
}

TEST(CliLoad, BadPacksAreAnsweredByFlagsAndSetTheExitStatus) {
  TempDir dir("clibad");
  StreamBuilder b;
  b.AppendVobus(2, {});
  // The damage lies between good VOBUs. The pack number expected below depends on how many packs
  // the two VOBUs ahead of it fill, so a change to the default plan would move it.
  b.AppendDamagedSector(0);
  b.AppendVobus(2, {});
  ASSERT_TRUE(b.WriteTo(dir.File("a.vob")));

  const CliRun yes = RunWith({"load", "--seq", "--yes", dir.File("a.vob")});
  EXPECT_EQ(yes.status, kExitWarnings);
  EXPECT_NE(yes.out.find("Bad packs: 1\n"), std::string::npos);
  EXPECT_NE(yes.err.find("PACK No.=00000008h"), std::string::npos);

  const CliRun no = RunWith({"load", "--seq", "--no", dir.File("a.vob")});
  EXPECT_EQ(no.status, kExitError);
  // Answering No leaves no partial list on stdout, and the status is an error instead of a
  // warning.
  EXPECT_EQ(no.out, "");
  EXPECT_NE(no.err.find("処理を中止しました"), std::string::npos);

  // Without a terminal and without a flag, the question is answered No.
  const CliRun unattended = RunWith({"load", "--seq", dir.File("a.vob")});
  EXPECT_EQ(unattended.status, kExitError);
}

TEST(CliLoad, FailuresGiveTheMessageAndStatusTwo) {
  const CliRun missing = RunWith({"load", "/nonexistent/VTS_01_1.VOB"});
  EXPECT_EQ(missing.status, kExitError);
  EXPECT_EQ(missing.err, "[エラー] /nonexistent/VTS_01_1.VOB が開けません.\n");

  const CliRun noFiles = RunWith({"load"});
  EXPECT_EQ(noFiles.status, kExitError);
  const CliRun badOption = RunWith({"load", "--fast-please", "x.vob"});
  EXPECT_EQ(badOption.status, kExitError);
  EXPECT_NE(badOption.err.find("unknown option --fast-please"), std::string::npos);
  const CliRun both = RunWith({"load", "--yes", "--no", "x.vob"});
  EXPECT_EQ(both.status, kExitError);
  // The path has 1 + 300 + 4 = 305 bytes.
  const CliRun tooLong = RunWith({"load", "/" + std::string(300, 'a') + ".vob"});
  EXPECT_EQ(tooLong.status, kExitError);
  EXPECT_NE(tooLong.err.find("path too long"), std::string::npos);
}

TEST(CliHelp, EveryCommandHasHelpAndUnknownCommandsFail) {
  const CliRun top = RunWith({"--help"});
  EXPECT_EQ(top.status, kExitOk);
  EXPECT_NE(top.out.find("load"), std::string::npos);
  const CliRun load = RunWith({"load", "--help"});
  EXPECT_EQ(load.status, kExitOk);
  EXPECT_NE(load.out.find("usage: nemra-cli load"), std::string::npos);
  EXPECT_EQ(RunWith({"help", "load"}).out, load.out);
  EXPECT_EQ(RunWith({"frobnicate"}).status, kExitError);
  EXPECT_EQ(RunWith({}).status, kExitError);
}

}  // namespace
}  // namespace nemra::cli
