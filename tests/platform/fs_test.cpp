/*
 * Covers the file system helpers: wildcard matching, directory listing, lookup that ignores case,
 * folder creation, attributes, removal and path normalisation. Most tests build a small tree in a
 * temporary folder and compare the result with what is on disk, so the helpers also check each
 * other, for example MakeAllDirectories through DirectoryExists. Failures are expected as false,
 * std::nullopt or an empty list.
 */
#include "platform/fs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/test_paths.h"

namespace nemra {
namespace {

TEST(Fs, MatchMask) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  const Case cases[] = {
      {"VTS_01_0.IFO", "VTS_??_0.IFO", true},
      {"vts_01_0.ifo", "VTS_??_0.IFO", true},
      {"VTS_01_1.VOB", "VTS_??_0.IFO", false},
      {"VTS_1_0.IFO", "VTS_??_0.IFO", false},
      {"VTS_012_0.IFO", "VTS_??_0.IFO", false},
      {"VR_MOVIE.VRO", "*.VRO", true},
      {"vr_movie.vro", "*.VRO", true},
      {"VR_MOVIE.VRO.bak", "*.VRO", false},
      {".VRO", "*.VRO", true},
      {"VR_MOVIE.IFO", "*.VRO", false},
      {"a.b.c", "*.c", true},
      {"abcabd", "*abd", true},  // needs backtracking past the first "ab"
      {"abcab", "*abd", false},
      {"", "*", true},
      {"", "?", false},
      {"x", "", false},
      {"anything", "*.*", true},  // "*.*" means every name
      {"noext", "*.*", true},
      {"é.mpg", "?.MPG", true},   // '?' takes a whole UTF-8 character
      {"É.mpg", "é.mpg", false},  // only ASCII letters fold
      {"VIDEO_TS.IFO", "video_ts.*", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchMask(c.name, c.mask), c.match) << c.name << " vs " << c.mask;
  }
}

TEST(Fs, ListDirectoryFiltersCaseInsensitivelyAndSorts) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  dir.Write("vts_01_0.ifo", "12345");
  dir.Write("VTS_02_0.IFO", "1");
  dir.Write("VTS_01_0.BUP", "1");
  dir.Write("VIDEO_TS.IFO", "1");
  // Listing does not filter by kind: a folder whose name fits the mask is returned too, marked by
  // isDirectory.
  ASSERT_TRUE(MakeAllDirectories(dir.File("VTS_03_0.IFO")));  // a folder that matches the mask

  // The mask ignores case but the order does not: "V" is 0x56 and "v" is 0x76, so the lower-case
  // name comes last although its number is the lowest.
  const std::vector<DirEntry> ifo = ListDirectory(dir.path(), "VTS_??_0.IFO");
  ASSERT_EQ(ifo.size(), 3u);
  EXPECT_EQ(ifo[0].name, "VTS_02_0.IFO");  // byte order: upper case first
  EXPECT_EQ(ifo[1].name, "VTS_03_0.IFO");
  EXPECT_TRUE(ifo[1].isDirectory);
  EXPECT_EQ(ifo[2].name, "vts_01_0.ifo");
  EXPECT_EQ(ifo[2].size, 5);
  EXPECT_FALSE(ifo[2].isDirectory);

  const std::vector<DirEntry> all = ListDirectory(dir.path());
  EXPECT_EQ(all.size(), 5u) << "no \".\" or \"..\"";
  EXPECT_TRUE(ListDirectory(dir.path(), "*.VRO").empty());
  EXPECT_TRUE(ListDirectory(dir.File("missing")).empty());

  // The name fits "*.ifo", so the link is left out because its target is missing. The four hits
  // are the three VTS entries and VIDEO_TS.IFO.
  ASSERT_EQ(symlink("nowhere", (dir.File("dangling.IFO")).c_str()), 0);
  EXPECT_EQ(ListDirectory(dir.path(), "*.ifo").size(), 4u) << "a dangling link is left out";
}

TEST(Fs, ResolveNoCase) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  dir.Write("vts_01_1.vob", "x");
  dir.Write("VIDEO_TS.IFO", "x");
  EXPECT_EQ(ResolveNoCase(dir.path(), "VIDEO_TS.IFO"), dir.File("VIDEO_TS.IFO"));
  // The result carries the spelling found on disk, not the one asked for, and a folder given with
  // a trailing '/' does not lead to a double one.
  EXPECT_EQ(ResolveNoCase(dir.path() + "/", "VTS_01_1.VOB"), dir.File("vts_01_1.vob"));
  EXPECT_EQ(ResolveNoCase(dir.path(), "VTS_01_2.VOB"), std::nullopt);
  EXPECT_EQ(ResolveNoCase(dir.File("missing"), "VIDEO_TS.IFO"), std::nullopt);
  // An empty name must not resolve to the folder itself.
  EXPECT_EQ(ResolveNoCase(dir.path(), ""), std::nullopt);
}

// Switches the current folder for one scope and goes back on destruction. The old path is stored
// by the initialiser, before the body calls chdir, since afterwards it could no longer be found
// out.
class CwdGuard {
 public:
  // With a null buffer and size 0, getcwd allocates the string itself, so the guard owns old_ and
  // must free it.
  explicit CwdGuard(const std::string& dir) : old_(getcwd(nullptr, 0)) { ok_ = chdir(dir.c_str()) == 0; }
  ~CwdGuard() {
    // A null old_ means getcwd failed and there is nowhere to return to; free accepts null. A
    // destructor cannot return a result, so a failed return is reported as a test failure.
    if (old_ != nullptr && chdir(old_) != 0) ADD_FAILURE() << "cannot restore the current folder";
    free(old_);
  }
  bool ok() const { return ok_; }

 private:
  char* old_;
  bool ok_ = false;
};

TEST(Fs, MakeAllDirectories) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  EXPECT_TRUE(MakeAllDirectories(dir.File("a")));
  EXPECT_TRUE(DirectoryExists(dir.File("a")));
  EXPECT_TRUE(MakeAllDirectories(dir.File("a/b")));
  EXPECT_TRUE(DirectoryExists(dir.File("a/b")));
  EXPECT_TRUE(MakeAllDirectories(dir.File("x/y/z/"))) << "every missing level, trailing '/' allowed";
  EXPECT_TRUE(DirectoryExists(dir.File("x/y/z")));
  EXPECT_TRUE(MakeAllDirectories(dir.File("a/b"))) << "already there";

  {
    // Relative paths are refused. Moving into the temporary folder first means that a folder
    // wrongly created would land where the check on "rel" can see it.
    CwdGuard cwd(dir.path());
    ASSERT_TRUE(cwd.ok());
    EXPECT_FALSE(MakeAllDirectories("rel/sub"));
    EXPECT_FALSE(MakeAllDirectories("rel"));
    EXPECT_FALSE(DirectoryExists(dir.File("rel")));
  }
  EXPECT_FALSE(MakeAllDirectories(""));
  EXPECT_FALSE(MakeAllDirectories("/"));

  dir.Write("file", "x");
  // An existing path counts as success just when it is a folder; a file at the end or in the
  // middle of the path makes the call fail.
  EXPECT_FALSE(MakeAllDirectories(dir.File("file")));
  EXPECT_FALSE(MakeAllDirectories(dir.File("file/sub")));
  ASSERT_TRUE(MakeAllDirectories(dir.File("made")));
  dir.Write("made/plain", "x");
  EXPECT_FALSE(MakeAllDirectories(dir.File("made/plain/deeper")));
  EXPECT_TRUE(FileExists(dir.File("made/plain"))) << "the file in the way stays";
}

TEST(Fs, StatAttributesAndRemove) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.Write("VTS_01_0.IFO", "abc");
  auto info = Stat(path);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->size, 3);
  EXPECT_FALSE(info->isDirectory);
  EXPECT_FALSE(info->readOnly);
  EXPECT_TRUE(FileExists(path));
  EXPECT_FALSE(DirectoryExists(path));
  EXPECT_TRUE(DirectoryExists(dir.path()));
  EXPECT_FALSE(FileExists(dir.path()));
  ASSERT_TRUE(Stat(dir.path()));
  EXPECT_TRUE(Stat(dir.path())->isDirectory);
  EXPECT_EQ(Stat(dir.File("missing")), std::nullopt);

  // The flag is switched on and off again, so RemoveFile below runs on a writable file.
  ASSERT_TRUE(SetReadOnly(path, true));
  EXPECT_TRUE(Stat(path)->readOnly);
  ASSERT_TRUE(SetReadOnly(path, false));
  EXPECT_FALSE(Stat(path)->readOnly);
  EXPECT_FALSE(SetReadOnly(dir.File("missing"), true));

  EXPECT_TRUE(RemoveFile(path));
  EXPECT_FALSE(FileExists(path));
  // The second removal finds nothing and must say so.
  EXPECT_FALSE(RemoveFile(path));
  EXPECT_FALSE(RemoveFile(dir.path())) << "folders are not removed as files";
}

// Command-line paths are made absolute from the current folder and normalised as text:
// links are kept, so a file is still found where the user named it.
TEST(Fs, AbsolutePath) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string here = cwd;
  // ".." is resolved in the text, so "sub" need not exist. For "../z" the expected value cuts the
  // last component: from /home/u/work it is /home/u/z. A trailing '/' is kept, while doubled ones
  // collapse.
  const struct {
    std::string given, expected;
  } cases[] = {
      {"/a/b/../c/./d.vob", "/a/c/d.vob"},
      {"/a//b/", "/a/b/"},
      {"x.ifo", here + "/x.ifo"},
      {"sub/../y.ifo", here + "/y.ifo"},
      {"../z", here.substr(0, here.rfind('/')) + "/z"},
  };
  for (const auto& c : cases) EXPECT_EQ(AbsolutePath(c.given), c.expected) << c.given;
}

}  // namespace
}  // namespace nemra
