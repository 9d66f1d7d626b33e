#include "platform/file_id.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace nemra {
namespace {

namespace fs = std::filesystem;

TEST(FileId, SameFileComparesIdentityNotText) {
  ScratchDir dir;
  const std::string a = dir.Write("a.vob", "a");
  const std::string b = dir.Write("b.vob", "a");  // same bytes, another file
  fs::create_directory(dir / "sub");
  fs::create_symlink(a, dir / "link.vob");
  fs::create_hard_link(a, dir / "hard.vob");
  fs::create_directory_symlink(dir.path(), dir / "sub/up");
  struct Case {
    std::string other;
    bool same;
  };
  const std::vector<Case> cases = {
      {a, true},
      {dir / "link.vob", true},
      {dir / "hard.vob", true},
      {dir / "sub/../a.vob", true},
      {dir / "sub/up/a.vob", true},
      {b, false},
      {dir / "A.VOB", false},  // another name on a case-sensitive file system: no such file
      {dir / "gone.vob", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    EXPECT_EQ(SameFile(a, c.other), c.same);
    EXPECT_EQ(SameFileAsAny(c.other, std::vector<std::string>{b, "", a}), c.same || c.other == b);
  }
  EXPECT_FALSE(SameFile(dir / "gone.vob", dir / "gone.vob")) << "a missing file is nobody's twin";
}

TEST(FileId, RealFolderIdFollowsTheLastLinkToo) {
  ScratchDir dir;
  fs::create_directory(dir / "out");
  const std::string real = dir.Write("out/clip.mpg", "x");
  fs::create_symlink(real, dir / "clip.mpg");
  EXPECT_EQ(RealFolderId(dir / "clip.mpg"), GetFileId(dir / "out"));
  EXPECT_EQ(RealFolderId(real), GetFileId(dir / "out"));
  EXPECT_EQ(RealFolderId(dir / "dangling"), std::nullopt);
  EXPECT_EQ(RealFolderId("/"), GetFileId("/"));
}

}  // namespace
}  // namespace nemra
