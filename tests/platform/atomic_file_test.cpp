#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/file_size_limit.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const DirEntry& e : ListDirectory(dir, "*")) names.push_back(e.name);
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

TEST(AtomicFile, ReplacesTheFileAndKeepsItsPermissions) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.Write("a.tim", "old contents, longer than the new");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  EXPECT_EQ(SaveFileAtomically(path, "new"), AtomicSaveResult::kOk);
  EXPECT_EQ(ReadWholeFile(path, 100), "new");
  EXPECT_EQ(ModeOf(path) & 0777, 0640u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.tim"}) << "no temporary is left";

  // A file that did not exist is created.
  EXPECT_EQ(SaveFileAtomically(dir.File("b.tim"), ""), AtomicSaveResult::kOk);
  EXPECT_EQ(ReadWholeFile(dir.File("b.tim"), 100), "");
}

// The link stays a link and the file it names gets the bytes, also when that file does not
// exist yet, as an ordinary open for writing would do.
TEST(AtomicFile, ALinkIsFollowedNotReplaced) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(MakeAllDirectories(dir.File("real")));
  dir.Write("real/a.prj", "old");
  ASSERT_EQ(::symlink("real/a.prj", (dir.File("link.prj")).c_str()), 0);
  ASSERT_EQ(::symlink((dir.File("real/new.prj")).c_str(), (dir.File("dangling.prj")).c_str()), 0);

  EXPECT_EQ(SaveFileAtomically(dir.File("link.prj"), "new"), AtomicSaveResult::kOk);
  EXPECT_EQ(SaveFileAtomically(dir.File("dangling.prj"), "made"), AtomicSaveResult::kOk);
  EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("link.prj"))));
  EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("dangling.prj"))));
  EXPECT_EQ(ReadWholeFile(dir.File("real/a.prj"), 100), "new");
  EXPECT_EQ(ReadWholeFile(dir.File("real/new.prj"), 100), "made");
  EXPECT_EQ(Names(dir.File("real")), (std::vector<std::string>{"a.prj", "new.prj"}));
}

// Renaming over anything but a regular file would put a plain file in its place.
TEST(AtomicFile, RefusesTargetsThatAreNotRegularFiles) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  ASSERT_EQ(::mkfifo((dir.File("fifo")).c_str(), 0644), 0);
  ASSERT_TRUE(MakeAllDirectories(dir.File("folder")));
  ASSERT_EQ(::symlink("fifo", (dir.File("to-fifo")).c_str()), 0);
  ASSERT_EQ(::symlink("loop", (dir.File("loop")).c_str()), 0);
  for (const std::string& path : {dir.File("fifo"), dir.File("folder"), dir.File("to-fifo"), dir.File("loop"),
                                  dir.File("none/a.tim"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(SaveFileAtomically(path, "bytes"), AtomicSaveResult::kCannotCreate);
  }
  EXPECT_TRUE(S_ISFIFO(ModeOf(dir.File("fifo"))));
  EXPECT_TRUE(S_ISDIR(ModeOf(dir.File("folder"))));
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
  // The looping link is not listed: its status cannot be read.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"fifo", "folder", "to-fifo"}));
}

// A failed write, an abandoned save and one dropped before its commit leave the old file and
// no temporary.
TEST(AtomicFile, AnUnfinishedSaveLeavesTheOldFile) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  const std::string old(5000, 'o');
  const std::string path = dir.Write("Nemra.CLP", old);
  {
    test::FileSizeLimit limit(1000);
    if (!limit.active()) GTEST_SKIP() << "cannot limit the file size here";
    EXPECT_EQ(SaveFileAtomically(path, std::string(2000, 'n')), AtomicSaveResult::kWriteError);
  }
  {
    AtomicFile file = AtomicFile::Begin(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file.target(), path);
    ASSERT_TRUE(file.Write("new", 3));
    EXPECT_EQ(Names(dir.path()).size(), 2u) << "the temporary lies beside the target";
    file.Abandon();
    EXPECT_FALSE(file.Write("more", 4));
    EXPECT_FALSE(file.Commit());
  }
  {
    AtomicFile file = AtomicFile::Begin(path);
    ASSERT_TRUE(file.Write("new", 3));
  }
  EXPECT_EQ(ReadWholeFile(path, 10000), old);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Nemra.CLP"});
}

}  // namespace
}  // namespace nemra
