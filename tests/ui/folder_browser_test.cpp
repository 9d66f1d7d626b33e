/*
 * Checks what a file chooser shows and how it moves between folders, then how a path is matched to
 * a drive and how wide a list must be. The first test builds a scratch tree that TempDir removes
 * again; the second works on plain values.
 */
#include "ui/folder_browser.h"

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"

namespace nemra::ui {
namespace {

TEST(FolderBrowser, ListsParentFirstExceptAtTheRootAndNavigates) {
  TempDir dir("browse");
  ASSERT_TRUE(MakeAllDirectories(dir.File("VIDEO/DVD")));
  ASSERT_TRUE(MakeAllDirectories(dir.File("VIDEO/Extra")));
  ASSERT_TRUE(WriteWholeFile(dir.File("VIDEO/player.EXE"), "x"));
  ASSERT_TRUE(WriteWholeFile(dir.File("VIDEO/other.exe"), "x"));
  ASSERT_TRUE(WriteWholeFile(dir.File("VIDEO/notes.txt"), "x"));

  const std::string video = ChooserPath(dir.File("VIDEO"));
  EXPECT_EQ(FolderItems(video), (std::vector<std::string>{"..", "DVD", "Extra"}));
  EXPECT_EQ(FileItems(video, "*.EXE"), (std::vector<std::string>{"other.exe", "player.EXE"}));
  EXPECT_TRUE(FileItems(video + "DVD/", "*.EXE").empty());
  EXPECT_EQ(EnterFolder(video, "DVD"), video + "DVD/");
  EXPECT_EQ(EnterFolder(video + "DVD/", ".."), video);
  EXPECT_EQ(EnterFolder("/", ".."), "/");
  // front() needs a non-empty list, so this relies on the root holding at least one folder.
  EXPECT_EQ(FolderItems("/").front() == "..", false);
  EXPECT_TRUE(FolderItems(dir.File("missing/")).empty());
  EXPECT_EQ(ChooserPath(""), "/");
  EXPECT_EQ(ChooserPath("/a"), "/a/");
}

TEST(FolderBrowser, DriveOfAPathIsItsLongestRootAndExtentsGrowWithNames) {
  const std::vector<std::string> drives = {"/", "/home/ann/", "/media/ann/DVD/"};
  EXPECT_EQ(DriveIndexFor(drives, "/media/ann/DVD/VIDEO_TS"), 2);
  EXPECT_EQ(DriveIndexFor(drives, "/home/ann/"), 1);
  EXPECT_EQ(DriveIndexFor(drives, "/usr/"), 0);
  EXPECT_EQ(DriveIndexFor({}, "/usr/"), -1);
  EXPECT_EQ(ListExtent(200, {"short"}, 30), 200);
  EXPECT_EQ(ListExtent(200, {std::string(60, 'a')}, 30), 400);
  // 220 * 44 / 22 = 440, so the text counts as 44 units. That cannot be its UTF-8 length, since
  // each kana takes three bytes.
  EXPECT_EQ(
      ListExtent(220, {"ああああああああああああああああああああああああああああああああああああああああああああ"}, 22),
      440);
}

}  // namespace
}  // namespace nemra::ui
