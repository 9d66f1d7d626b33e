/*
 * Checks where the program looks for things: its data folder, resource files, a default player and
 * mounted media. The first three tests set up folders and, where needed, environment variables,
 * then compare the returned paths; the last feeds a mount table as text to MediaMountPoints.
 * Folder results end in '/', while HomeDir leaves it off. A failed search for a resource or a
 * player gives an empty string.
 */
#include "platform/program_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/env_guard.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

using test::EnvGuard;

TEST(ProgramDir, FromNemraHomeXdgDataHomeOrHome) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  EnvGuard env;

  // The folder does not exist yet; resolving it must create both levels.
  env.Set("NEMRA_HOME", dir.File("custom/deeper"));
  EXPECT_EQ(ResolveProgramDir(), dir.File("custom/deeper/"));
  EXPECT_TRUE(DirectoryExists(dir.File("custom/deeper")));
  env.Set("NEMRA_HOME", dir.File("custom/"));
  EXPECT_EQ(ResolveProgramDir(), dir.File("custom/")) << "one trailing '/'";

  // An empty NEMRA_HOME counts as not set, so XDG_DATA_HOME is next and gets "nemra/" added.
  env.Set("NEMRA_HOME", "");
  env.Set("XDG_DATA_HOME", dir.File("xdg"));
  EXPECT_EQ(ResolveProgramDir(), dir.File("xdg/nemra/"));
  EXPECT_TRUE(DirectoryExists(dir.File("xdg/nemra")));

  env.Unset("NEMRA_HOME");
  // A relative XDG_DATA_HOME is passed over and HOME decides.
  env.Set("XDG_DATA_HOME", "relative/not/allowed");
  env.Set("HOME", dir.File("home/"));
  EXPECT_EQ(HomeDir(), dir.File("home"));
  EXPECT_EQ(ResolveProgramDir(), dir.File("home/.local/share/nemra/"));
  EXPECT_TRUE(DirectoryExists(dir.File("home/.local/share/nemra")));

  const std::vector<std::string> roots = DriveRoots();
  // At least two, since media mounted on the machine may add more roots after these.
  ASSERT_GE(roots.size(), 2u);
  EXPECT_EQ(roots[0], "/");
  EXPECT_EQ(roots[1], dir.File("home/"));
}

TEST(ProgramDir, FindResourceFilePrefersTheProgramDir) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  const std::string programDir = dir.path() + "/";
  EXPECT_EQ(FindResourceFile(programDir, "no-such-resource.bin"), "");
  dir.Write("no-such-resource.bin", "local");
  // The same call found nothing a moment ago, so an earlier miss must not be remembered.
  EXPECT_EQ(FindResourceFile(programDir, "no-such-resource.bin"), dir.File("no-such-resource.bin"));
  EXPECT_EQ(FindResourceFile(programDir, ""), "");
}

TEST(ProgramDir, DefaultPlayerIsTheFirstExecutableOnPath) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(MakeAllDirectories(dir.File("bin1")));
  ASSERT_TRUE(MakeAllDirectories(dir.File("bin2")));
  // The ASSERT leaves just this lambda, not the test. The bin folders must exist before it writes
  // into them.
  const auto tool = [&](const std::string& name, mode_t mode) {
    const std::string p = dir.Write(name, "#!/bin/sh\n");
    ASSERT_EQ(chmod(p.c_str(), mode), 0);
  };
  tool("bin1/mpv", 0644);  // not executable
  tool("bin2/ffplay", 0755);
  tool("bin2/vlc", 0755);
  EnvGuard env;
  // The leading "::" makes two empty entries that must be skipped, and the '/' after bin2 must not
  // be doubled in the result. mpv is passed over for its missing execute bit, and vlc is chosen
  // over ffplay in the same folder.
  env.Set("PATH", "::" + dir.File("bin1") + ":" + dir.File("bin2/"));
  EXPECT_EQ(FindDefaultPlayer(), dir.File("bin2/vlc"));
  env.Set("PATH", dir.File("bin1"));
  EXPECT_EQ(FindDefaultPlayer(), "");
}

TEST(ProgramDir, MediaMountPoints) {
  const std::string mounts =
      "/dev/vda1 / ext4 rw,relatime 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sr0 /media/user/MY\\040DISC udf ro 0 0\n"
      "/dev/sdb1 /run/media/user/USB\\134STICK vfat rw 0 0\n"
      "/dev/sdc1 /mnt ext4 rw 0 0\n"
      "/dev/sdc2 /mnt/backup/ ext4 rw 0 0\n"
      "/dev/sdd1 /mnt2 ext4 rw 0 0\n"
      "/dev/sde1 /home/user/media ext4 rw 0 0\n"
      "/dev/sr0 /media/user/MY\\040DISC udf ro 0 0\n"
      "garbage-line\n"
      "x relative/path y 0 0\n"
      "/dev/sdf1 /media/bad\\9esc ext4 rw 0 0";
  // Escapes are octal: \040 is a space and \134 a backslash, while "\9" is no octal digit and
  // stays as it is. /mnt2 does not count as lying under /mnt, the repeated disc appears once, and
  // lines without an absolute mount point are dropped. The order is that of the table.
  const std::vector<std::string> expected = {"/media/user/MY DISC/", "/run/media/user/USB\\STICK/", "/mnt/",
                                             "/mnt/backup/", "/media/bad\\9esc/"};
  EXPECT_EQ(MediaMountPoints(mounts), expected);
  EXPECT_TRUE(MediaMountPoints("").empty());
}

}  // namespace
}  // namespace nemra
