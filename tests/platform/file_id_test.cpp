/*
 * Checks that files are compared by what a path leads to and not by its spelling. Each test builds
 * links in a fresh temporary folder and reaches one file by several routes. SameFile and
 * SameFileAsAny are then tried on those routes, and RealFolderId is compared with the id GetFileId
 * gives for the folder that really holds the file.
 */
#include "platform/file_id.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace nemra {
namespace {

namespace fs = std::filesystem;

TEST(FileId, SameFileComparesIdentityNotText) {
  TempDir dir{"platform"};
  const std::string a = dir.Write("a.vob", "a");
  const std::string b = dir.Write("b.vob", "a");  // same bytes, another file
  fs::create_directory(dir.File("sub"));
  fs::create_symlink(a, dir.File("link.vob"));
  fs::create_hard_link(a, dir.File("hard.vob"));
  // Points back at the temporary folder, so "sub/up/a.vob" reaches a.vob through a linked
  // directory.
  fs::create_directory_symlink(dir.path(), dir.File("sub/up"));
  struct Case {
    std::string other;
    bool same;
  };
  const std::vector<Case> cases = {
      {a, true},
      {dir.File("link.vob"), true},
      {dir.File("hard.vob"), true},
      {dir.File("sub/../a.vob"), true},
      {dir.File("sub/up/a.vob"), true},
      {b, false},
      {dir.File("A.VOB"), false},  // another name on a case-sensitive file system: no such file
      {dir.File("gone.vob"), false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    EXPECT_EQ(SameFile(a, c.other), c.same);
    // The list holds b as well as a, so b.vob matches here though SameFile(a, b) is false. The ""
    // entry must match nothing, not even the "" case.
    EXPECT_EQ(SameFileAsAny(c.other, std::vector<std::string>{b, "", a}), c.same || c.other == b);
  }
  EXPECT_FALSE(SameFile(dir.File("gone.vob"), dir.File("gone.vob"))) << "a missing file is nobody's twin";
}

TEST(FileId, RealFolderIdFollowsTheLastLinkToo) {
  TempDir dir{"platform"};
  fs::create_directory(dir.File("out"));
  const std::string real = dir.Write("out/clip.mpg", "x");
  fs::create_symlink(real, dir.File("clip.mpg"));
  // The link lies in the temporary folder and its target in "out"; the id must be that of "out".
  EXPECT_EQ(RealFolderId(dir.File("clip.mpg")), GetFileId(dir.File("out")));
  EXPECT_EQ(RealFolderId(real), GetFileId(dir.File("out")));
  EXPECT_EQ(RealFolderId(dir.File("dangling")), std::nullopt);
  EXPECT_EQ(RealFolderId("/"), GetFileId("/"));
}

}  // namespace
}  // namespace nemra
