// The output folder compared with the sources by file identity: whatever path names the
// folder or a source (links, "..", hard links, a bind mount), a run that would delete or write
// over a source is refused before anything is deleted, and every source stays as it was.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "authoring/create_dvd_image.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

namespace fs = std::filesystem;

constexpr char kSameFolder[] = "入力データのフォルダと出力先フォルダが同じです.";
constexpr double kSourceBytes = 510.0 * 2048.0;

// One case's folder: a copy of the fixture's title set in src/, the disc to go to out/.
class IdentityCase {
 public:
  explicit IdentityCase(const std::string& base) : base_(base) {
    fs::create_directories(base_ + "/src");
    for (const char* name : {"VTS_01_1.VOB", "VTS_01_0.IFO", "VTS_01_0.BUP"})
      fs::copy_file(TestData(std::string("dvd43/VIDEO_TS/") + name), Src(name));
    fs::create_directories(base_ + "/out");
    SetWorkspaceDefaults(s);
  }

  std::string Base(const std::string& rel) const { return base_ + "/" + rel; }
  std::string Src(const std::string& name) const { return base_ + "/src/" + name; }
  std::string Out(const std::string& name) const { return base_ + "/out/" + name; }

  // One title of one whole-file entry.
  void SetSource(const std::string& path) {
    ContentsTables& dc = s.contents();
    dc.DC_TitleNum = 1;
    dc.DC_ListNum[0] = 1;
    dc.DC_ChapterNum[0] = 1;
    dc.DC_AttCheck[0] = 1;
    ASSERT_TRUE(SetFieldText(dc.DC_SrcFName[0], path));
    dc.DC_StartVobu[0] = dc.DC_EndVobu[0] = dc.DC_StartMarkNo[0] = dc.DC_EndMarkNo[0] = -1;
    dc.DC_TotalSize[0] = kSourceBytes;
  }

  // The bytes of every regular file under the case's folder (links are not followed).
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(base_))
      if (e.is_regular_file() && !e.is_symlink())
        files[e.path().string()] = ReadWholeFile(e.path().string(), 1 << 21).value_or("?");
    return files;
  }

  Session s;
  ui::HeadlessHost host;  // answers Yes: a run that is not refused would delete the old files

 private:
  std::string base_;
};

struct PathCase {
  const char* name;
  // Sets the entry (and links) up; returns the output folder's text.
  std::function<std::string(IdentityCase&)> setUp;
};

TEST(OutputFolderIdentity, ARunThatWouldTouchASourceIsRefusedAndEverySourceStays) {
  const std::vector<PathCase> cases = {
      {"output through a link to the source folder",
       [](IdentityCase& c) {
         c.SetSource(c.Src("VTS_01_1.VOB"));
         fs::create_directory_symlink(c.Base("src"), c.Base("alias"));
         return c.Base("alias");
       }},
      {"a linked VIDEO_TS inside the output",
       [](IdentityCase& c) {
         c.SetSource(c.Src("VTS_01_1.VOB"));
         fs::create_directory_symlink(c.Base("src"), c.Out("VIDEO_TS"));
         return c.Out("VIDEO_TS");
       }},
      {"the source named through a linked VIDEO_TS, the output its real folder",
       [](IdentityCase& c) {
         fs::create_directory_symlink(c.Base("src"), c.Base("disc"));
         c.SetSource(c.Base("disc/VTS_01_1.VOB"));
         return c.Base("src");
       }},
      {"the source folder by a path with ..",
       [](IdentityCase& c) {
         c.SetSource(c.Src("VTS_01_1.VOB"));
         return c.Base("out/../src/");
       }},
      {"the output through a linked parent folder (a second path)",
       [](IdentityCase& c) {
         c.SetSource(c.Src("VTS_01_1.VOB"));
         fs::create_directory_symlink(c.Base(""), c.Base("again"));
         return c.Base("again/src");
       }},
      {"an input file that is a link into the output folder",
       [](IdentityCase& c) {
         fs::rename(c.Src("VTS_01_1.VOB"), c.Out("clip.mpg"));
         fs::create_symlink(c.Out("clip.mpg"), c.Src("VTS_01_1.VOB"));
         c.SetSource(c.Src("VTS_01_1.VOB"));
         return c.Base("out");
       }},
      {"an input named by a link in the output folder to a file elsewhere",
       [](IdentityCase& c) {
         fs::create_symlink(c.Src("VTS_01_1.VOB"), c.Out("clip.mpg"));
         c.SetSource(c.Out("clip.mpg"));
         return c.Base("out");
       }},
      {"a link in the output folder to the input",
       [](IdentityCase& c) {
         c.SetSource(c.Src("VTS_01_1.VOB"));
         fs::create_symlink(c.Src("VTS_01_1.VOB"), c.Out("OLD.VOB"));
         return c.Base("out");
       }},
      {"a second hard link of the input in the output folder",
       [](IdentityCase& c) {
         c.SetSource(c.Src("VTS_01_1.VOB"));
         fs::create_hard_link(c.Src("VTS_01_1.VOB"), c.Out("vts_01_1.vob"));
         return c.Base("out");
       }},
      {"the title's VTSI file in the output folder",
       [](IdentityCase& c) {
         c.SetSource(c.Src("VTS_01_1.VOB"));
         fs::rename(c.Src("VTS_01_0.IFO"), c.Out("VTS_01_0.IFO"));
         c.s.contents().DC_VtsiEnable[0] = 1;
         EXPECT_TRUE(SetFieldText(c.s.contents().DC_VtsiFName[0], c.Out("VTS_01_0.IFO")));
         return c.Base("out");
       }},
  };
  TempDir dir("identity");
  int n = 0;
  for (const PathCase& pc : cases) {
    SCOPED_TRACE(pc.name);
    IdentityCase c(dir.File(std::to_string(++n)));
    const std::string out = pc.setUp(c);
    const std::map<std::string, std::string> before = c.Snapshot();
    EXPECT_EQ(CreateDvdImage(c.s, c.host, out), CreateImageResult::kNotStarted);
    EXPECT_EQ(c.host.progressOpened, 0);
    EXPECT_EQ(c.Snapshot(), before) << "every file present and byte-identical";
    ASSERT_EQ(c.host.messages.size(), 1u);  // kept last: a failed case stops the table here
    EXPECT_EQ(c.host.messages[0].text, kSameFolder);
    EXPECT_EQ(c.host.messages[0].caption, ui::kCaptionError);
  }
}

// On Linux two names that differ in case are two folders: the disc is written beside its
// source's twin, and the source stays.
TEST(OutputFolderIdentity, FoldersDifferingOnlyInCaseAreDifferentFolders) {
  TempDir dir("identity_case");
  IdentityCase c(dir.File("x"));
  fs::rename(c.Base("src"), c.Base("Disc"));
  fs::create_directory(c.Base("disc"));
  if (fs::equivalent(c.Base("Disc"), c.Base("disc"))) GTEST_SKIP() << "this file system folds case";
  c.SetSource(c.Base("Disc/VTS_01_1.VOB"));
  const std::map<std::string, std::string> before = c.Snapshot();
  EXPECT_EQ(CreateDvdImage(c.s, c.host, c.Base("disc")), CreateImageResult::kCompleted);
  ASSERT_FALSE(c.host.messages.empty());
  EXPECT_EQ(c.host.messages.back().text, "正常終了しました.");
  EXPECT_TRUE(FileExists(c.Base("disc/VIDEO_TS.IFO")));
  for (const auto& [path, bytes] : before) EXPECT_EQ(ReadWholeFile(path, 1 << 21), bytes) << path;
}

// A bind mount is a second path to the same folder with the same device and inode. It is
// made in a mount namespace of a child process, so it disappears with the child whatever
// happens; where namespaces cannot be made the case is skipped.
TEST(OutputFolderIdentity, ABindMountOfTheSourceFolderIsTheSameFolder) {
  TempDir dir("identity_bind");
  IdentityCase c(dir.File("x"));
  c.SetSource(c.Src("VTS_01_1.VOB"));
  fs::create_directory(c.Base("bound"));
  const std::map<std::string, std::string> before = c.Snapshot();
  constexpr int kSkip = 77;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(c.Base("src").c_str(), c.Base("bound").c_str(), nullptr, MS_BIND, nullptr) != 0)
      ::_exit(kSkip);
    const CreateImageResult result = CreateDvdImage(c.s, c.host, c.Base("bound"));
    const bool refused = result == CreateImageResult::kNotStarted && c.host.messages.size() == 1 &&
                         c.host.messages[0].text == kSameFolder;
    ::_exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kSkip) GTEST_SKIP() << "no mount namespace for a bind mount here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the run through the bind mount was not refused";
  EXPECT_EQ(c.Snapshot(), before);
}

}  // namespace
}  // namespace nemra
