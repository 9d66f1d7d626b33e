// Inputs that are not regular files: a FIFO blocks an open for reading until someone writes to
// it, and a device such as /dev/zero never ends. Every reader of outside input refuses them as
// it refuses a file it cannot open. A fault here hangs rather than fails, so these tests run
// under a ctest TIMEOUT (tests/CMakeLists.txt).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "../cli/cli_run.h"
#include "app/logo_bitmap.h"
#include "contents/chapter_list_file.h"
#include "contents/clipboard_file.h"
#include "contents/vtsi_attributes.h"
#include "input/loader_support.h"
#include "input/vmgi_title_list.h"
#include "input/vtsi_chapters.h"
#include "persist/history.h"
#include "persist/project_file.h"
#include "persist/settings_defaults.h"
#include "persist/time_list_file.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/locked_file.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "ui/bitmap.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr char kCharDevice[] = "/dev/zero";

// A FIFO with no writer and a character device, the two kinds of path every reader is tried on.
class NonRegularInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    ASSERT_TRUE(Stat(kCharDevice).has_value()) << "no " << kCharDevice;
  }
  std::vector<std::string> Inputs() const { return {fifo_, kCharDevice}; }
  // The FIFO is still there, still a FIFO: no reader removed or replaced it.
  void ExpectFifoUntouched() const {
    struct stat st {};
    ASSERT_EQ(::lstat(fifo_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
  }

  TempDir dir_{"non_regular"};
  std::string fifo_ = dir_.File("input.fifo");
};

TEST_F(NonRegularInputs, FileOpensOnlyRegularFilesForReadingAndNeverBlocks) {
  for (const std::string& path : Inputs()) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(File::Open(path, FileMode::Read));
    EXPECT_FALSE(OpenLockedForReading(path));
  }
  // Writing: a FIFO neither with nor without a reader; a device such as /dev/null still.
  EXPECT_FALSE(File::Open(fifo_, FileMode::Write));
  EXPECT_FALSE(File::Open(fifo_, FileMode::Append));
  const int reader = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(File::Open(fifo_, FileMode::Write));
  EXPECT_FALSE(File::Open(fifo_, FileMode::ReadWrite));
  ::close(reader);
  File null = File::Open("/dev/null", FileMode::Write);
  ASSERT_TRUE(null);
  EXPECT_TRUE(null.Write("x", 1));
  // A regular file behind the same opens is unchanged: it reads, and reads block as usual.
  ASSERT_TRUE(WriteWholeFile(dir_.File("plain.txt"), "text\n"));
  EXPECT_EQ(ReadWholeFile(dir_.File("plain.txt"), 100), "text\n");
  ExpectFifoUntouched();
}

TEST_F(NonRegularInputs, LoadRefusesThemWithTheCannotOpenMessage) {
  for (const std::string& path : Inputs()) {
    for (const bool fast : {true, false}) {
      SCOPED_TRACE(testing::Message() << path << (fast ? " fast" : " sequential"));
      LoadFixture f;
      EXPECT_FALSE(f.Load({path}, fast));
      ASSERT_EQ(f.host.messages.size(), 1u);
      EXPECT_EQ(f.host.messages[0].text, path + " が開けません.");
      EXPECT_EQ(f.session.timeList().TL_VobuNum, 0);
    }
  }
  // What made `nemra-cli load --yes --seq /dev/zero` read for ever, skipping damaged packs.
  const cli::test::CliRun run = cli::test::RunWith({"load", "--yes", "--seq", kCharDevice});
  EXPECT_EQ(run.status, cli::kExitError);
  EXPECT_NE(run.err.find(std::string(kCharDevice) + " が開けません."), std::string::npos) << run.err;
  ExpectFifoUntouched();
}

// Each reader gives the result it gives for a file it cannot open.
TEST_F(NonRegularInputs, EveryReaderOfOutsideInputTakesThemAsUnopenable) {
  Session s;
  for (const std::string& path : Inputs()) {
    SCOPED_TRACE(path);
    std::vector<TitleSearchEntry> titles;
    EXPECT_EQ(ReadTitleList(s, path, titles), TitleListRead::kCannotOpen);
    VtsiChapters chapters;
    EXPECT_EQ(ReadVtsiChapters(s, path, chapters), VtsiRead::kCannotOpen);
    VtsiImage image;
    EXPECT_EQ(ReadVtsiImage(s, path, image), VtsiAttrRead::kCannotOpen);
    EXPECT_EQ(ReadTimeListFile(path, s.timeList(), s.lines), WorkspaceFileResult::kCannotOpen);
    EXPECT_EQ(ReadProjectFile(path, s.project(), s.lines), WorkspaceFileResult::kCannotOpen);
    EXPECT_EQ(ReadChapterList(path).status, ChapterListStatus::kMissing);
    File clip;
    ClipboardHeader header;
    EXPECT_EQ(OpenClipboard(path, clip, header), ClipboardStatus::kMissing);
    ui::Bitmap logo;
    EXPECT_EQ(app::LoadLogo(path, logo), app::LogoStatus::kMissing);
    EXPECT_EQ(ReadFirstLine(path, 254), std::nullopt);  // options.txt
    EXPECT_EQ(ReadWholeFile(path, 1 << 20), std::nullopt);
  }
  ExpectFifoUntouched();
}

// A FIFO as the history file: the defaults are used and the FIFO is neither deleted as a
// damaged history nor blocked on at the save.
TEST_F(NonRegularInputs, HistoryFileThatIsAFifoKeepsTheDefaults) {
  const StartupPaths paths{.homeDir = dir_.path(), .player = "/usr/bin/true"};
  SettingsRecord defaults{};
  SetSettingsDefaults(defaults, paths);
  SettingsRecord rec{};
  LoadHistory(rec, fifo_, paths);
  EXPECT_EQ(std::memcmp(&rec, &defaults, sizeof rec), 0);
  ExpectFifoUntouched();

  rec.ST_PlayTime = 3;
  if (SaveHistory(rec, fifo_)) {
    // Saved by replacing the name with a regular file: it reads back.
    SettingsRecord back{};
    LoadHistory(back, fifo_, paths);
    EXPECT_EQ(back.ST_PlayTime, 3);
  } else {
    ExpectFifoUntouched();
  }
}

}  // namespace
}  // namespace nemra
