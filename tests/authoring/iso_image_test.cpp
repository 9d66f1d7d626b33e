// The DVD-Video ISO image of an authored disc: read back through libdvdread from the image
// itself, its UDF volume, and the refusals and failures that leave every file as it was.
#include "authoring/iso_image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "authored_disc_fixture.h"
#include "platform/exec_path.h"
#include "support/env_guard.h"

namespace nemra::disc_test {
namespace {

using cli::test::CliRun;
using cli::test::RunWith;
using nemra::test::EnvGuard;

// A stand-in for genisoimage in `folder` that runs `script`.
void FakeTool(const std::string& folder, const std::string& script) {
  ASSERT_TRUE(MakeAllDirectories(folder));
  const std::string path = folder + "/genisoimage";
  ASSERT_TRUE(WriteWholeFile(path, "#!/bin/sh\n" + script + "\n"));
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The bytes of a file of the disc as libdvdread reads it from the volume.
std::string ReadDiscFile(dvd_reader_t* dvd, int vts, dvd_read_domain_t domain) {
  dvd_file_t* file = DVDOpenFile(dvd, vts, domain);
  if (!file) return {};
  std::string bytes(static_cast<size_t>(std::max<ssize_t>(DVDFileSize(file), 0)) * kDiscSector, '\0');
  if (domain == DVD_READ_TITLE_VOBS) {
    const ssize_t blocks = static_cast<ssize_t>(bytes.size() / kDiscSector);
    if (DVDReadBlocks(file, 0, static_cast<size_t>(blocks), reinterpret_cast<unsigned char*>(bytes.data())) != blocks)
      bytes.clear();
  } else if (DVDReadBytes(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    bytes.clear();
  }
  DVDCloseFile(file);
  return bytes;
}

// The folder's files of one kind, joined as the disc lays them out, padded to whole sectors.
std::string FolderBytes(const std::string& folder, const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) bytes += Bytes(folder + "/" + name);
  bytes.resize((bytes.size() + kDiscSector - 1) / kDiscSector * kDiscSector, '\0');
  return bytes;
}

std::vector<std::string> TitleVobNames(const std::string& folder, int vts) {
  std::vector<std::string> names;
  char name[16];
  for (int n = 1; n <= 9; ++n) {
    std::snprintf(name, sizeof name, "VTS_%02d_%d.VOB", vts, n);
    if (FileExists(folder + "/" + name)) names.emplace_back(name);
  }
  return names;
}

std::string IfoName(int vts, const char* ext) {
  if (vts == 0) return std::string("VIDEO_TS.") + ext;
  char name[16];
  std::snprintf(name, sizeof name, "VTS_%02d_0.%s", vts, ext);
  return name;
}

const std::vector<std::string> kTwoTitles = {"--aspect", "4:3",
                                             "--title",  TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"),
                                             "--title",  TestData("dvd169/VIDEO_TS/VTS_01_1.VOB")};

CliRun AuthorWithIso(const std::string& out, const std::string& iso, const char* answer = "--yes") {
  std::vector<std::string> args = {"author", "--out", out, "--iso", iso, answer};
  args.insert(args.end(), kTwoTitles.begin(), kTwoTitles.end());
  return RunWith(args);
}

bool HasEntry(const std::string& folder, const std::string& part) {
  for (const DirEntry& e : ListDirectory(folder))
    if (e.name.find(part) != std::string::npos) return true;
  return false;
}

TEST(IsoImage, AnAuthoredDiscReadsBackFromTheImageFileForFile) {
  if (FindIsoTool().empty()) GTEST_SKIP() << "genisoimage is not installed";
  TempDir dir("iso_image");
  const std::string out = dir.File("disc/VIDEO_TS");
  const std::string iso = dir.File("disc.iso");
  // A file of the user's in the output folder stays out of the volume.
  ASSERT_TRUE(MakeAllDirectories(out));
  ASSERT_TRUE(WriteWholeFile(out + "/notes.txt", "nemra-iso-marker-7f3a"));

  const CliRun run = AuthorWithIso(out, iso);
  ASSERT_EQ(run.status, cli::kExitOk) << run.err;
  EXPECT_NE(run.err.find("[情報] 正常終了しました.\n" + iso + " を作成しました."), std::string::npos) << run.err;
  EXPECT_FALSE(HasEntry(dir.path(), ".tmp"));

  // libdvdread opens the image itself, not a folder.
  Disc disc(iso);
  ASSERT_NE(disc.dvd(), nullptr);
  for (int vts = 0; vts <= 2; ++vts) {
    SCOPED_TRACE(testing::Message() << "VTS " << vts);
    for (const auto& [domain, ext] :
         {std::pair{DVD_READ_INFO_FILE, "IFO"}, std::pair{DVD_READ_INFO_BACKUP_FILE, "BUP"}})
      EXPECT_TRUE(ReadDiscFile(disc.dvd(), vts, domain) == FolderBytes(out, {IfoName(vts, ext)})) << ext;
    if (vts == 0) continue;
    const std::string vobs = ReadDiscFile(disc.dvd(), vts, DVD_READ_TITLE_VOBS);
    ASSERT_FALSE(vobs.empty());
    EXPECT_TRUE(vobs == FolderBytes(out, TitleVobNames(out, vts)));
    ExpectNavStructure(disc, vts, false);
  }

  const std::string image = Bytes(iso);
  ASSERT_GT(image.size(), 257 * kDiscSector);
  EXPECT_EQ(image.find("nemra-iso-marker-7f3a"), std::string::npos);
  // The volume recognition sequence names UDF (NSR02) beside ISO 9660 (CD001), and the UDF
  // anchor volume descriptor pointer (tag 2) sits at sector 256, its tag naming that sector.
  EXPECT_EQ(image.substr(16 * kDiscSector + 1, 5), "CD001");
  bool nsr = false;
  for (size_t sector = 17; sector < 32; ++sector) nsr |= image.substr(sector * kDiscSector + 1, 5) == "NSR02";
  EXPECT_TRUE(nsr);
  const auto le16 = [&](size_t at) {
    return static_cast<uint8_t>(image[at]) | static_cast<uint8_t>(image[at + 1]) << 8;
  };
  const size_t anchor = 256 * kDiscSector;
  EXPECT_EQ(le16(anchor), 2);
  EXPECT_EQ(le16(anchor + 12) | le16(anchor + 14) << 16, 256);
}

// Beside the folder for the desktop program's option; a cancel while the tool runs stops it,
// keeps an older image and leaves the finished folder.
TEST_F(CreateDvdImageDiscTest, TheImageBesideTheFolderAndItsCancel) {
  if (FindIsoTool().empty()) GTEST_SKIP() << "genisoimage is not installed";
  Compose({"--aspect", "4:3", "--title", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB")});
  const std::string iso = root + "/VIDEO_TS.iso";
  ASSERT_EQ(CreateDvdImage(s, host, root + "/VIDEO_TS", ""), CreateImageResult::kCompleted);
  EXPECT_EQ(host.captions.back(), "ISOｲﾒｰｼﾞ作成中");
  Disc disc(iso);
  EXPECT_NE(disc.Ifo(1), nullptr);
  const std::string image = Bytes(iso);

  const std::string fakes = dir.path() + "/slow";
  FakeTool(fakes, "exec sleep 30");
  EnvGuard env;  // the image tool is found, or faked, through $PATH
  env.Set("PATH", fakes + ":/usr/bin:/bin");
  host.messages.clear();
  host.onPump = [this] {
    if (host.progressCaption == "ISOｲﾒｰｼﾞ作成中") host.CancelProgress();
  };
  EXPECT_EQ(CreateDvdImage(s, host, root + "/VIDEO_TS", ""), CreateImageResult::kFailed);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().text,
            "ISOイメージの作成を中止しました.\n出力先フォルダのDVD-Videoは正常に作成されています.");
  EXPECT_TRUE(Bytes(iso) == image);
  EXPECT_FALSE(HasEntry(root, ".tmp"));
  EXPECT_TRUE(FileExists(Out("VIDEO_TS.IFO")));
  EXPECT_EQ(s.Busy, 0);
}

// Every refusal comes before the folder is touched; a failing tool names its cause and keeps
// the old image.
TEST(IsoImage, RefusalsAndFailuresLeaveEveryFileAsItWas) {
  TempDir dir("iso_image_refusals");
  const std::string out = dir.File("disc/VIDEO_TS");
  const std::string source = TestData("dvd43/VIDEO_TS/VTS_01_1.VOB");
  const std::string sourceBytes = Bytes(source);
  ASSERT_TRUE(MakeAllDirectories(dir.File("a folder.iso")));
  const std::string old = dir.File("old.iso");
  ASSERT_TRUE(WriteWholeFile(old, "an older image"));
  const std::string empty = dir.File("empty");
  ASSERT_TRUE(MakeAllDirectories(empty));

  struct Case {
    std::string iso;
    std::string path;  // $PATH, "" for the usual one
    const char* answer;
    std::string message;
  };
  const std::vector<Case> cases = {
      {out + "/disc.iso", "", "--yes", "ISOイメージファイルは出力先フォルダの中には作成できません."},
      {source, "", "--yes", "ISOイメージファイルが入力データと同じです."},
      {dir.File("a folder.iso"), "", "--yes", "ISOイメージファイルはフルパスで指定してください."},
      {dir.File("no/such/folder.iso"), "", "--yes", dir.File("no/such/folder.iso") + " が作成できません."},
      {dir.File("new.iso"), empty, "--yes",
       "ISOイメージを作成するプログラム（genisoimage）が見つかりません.\nパッケージ genisoimage "
       "をインストールしてください."},
      {old, "", "--no", "[確認] " + old + " は既に存在します."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iso);
    EnvGuard env;
    if (!c.path.empty()) env.Set("PATH", c.path);
    const CliRun run = AuthorWithIso(out, c.iso, c.answer);
    EXPECT_EQ(run.status, cli::kExitError);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(out + "/VIDEO_TS.IFO"));
  }
  EXPECT_TRUE(Bytes(source) == sourceBytes);

  // The tool fails after the folder is written: its last word is shown, the old image stays.
  const std::string fakes = dir.File("failing");
  FakeTool(fakes, "echo 'working'; echo 'genisoimage: No space left on device' >&2; exit 1");
  EnvGuard env;
  env.Set("PATH", fakes + ":/usr/bin:/bin");
  const CliRun failed = AuthorWithIso(out, old);
  EXPECT_EQ(failed.status, cli::kExitError);
  EXPECT_NE(failed.err.find("ISOイメージの作成に失敗しました.\ngenisoimage: No space left on device\n"
                            "出力先フォルダのDVD-Videoは正常に作成されています."),
            std::string::npos)
      << failed.err;
  EXPECT_EQ(Bytes(old), "an older image");
  EXPECT_FALSE(HasEntry(dir.path(), ".tmp"));
  EXPECT_TRUE(FileExists(out + "/VIDEO_TS.IFO"));
}

TEST(IsoImage, NamesAndLabels) {
  EXPECT_EQ(IsoPathBeside("/home/ann/DISC/"), "/home/ann/DISC.iso");
  EXPECT_EQ(IsoPathBeside("/home/ann/DISC"), "/home/ann/DISC.iso");
  EXPECT_EQ(IsoPathBeside("/"), "");
  struct Case {
    const char* path;
    const char* label;
  };
  for (const Case& c :
       {Case{"/x/My disc-2.iso", "MY_DISC_2"}, Case{"/x/.iso", "DVD_VIDEO"}, Case{"/x/__.iso", "DVD_VIDEO"},
        Case{"/x/a.b.iso", "A_B"}, Case{"/x/\xE6\x98\xA0.iso", "DVD_VIDEO"},
        Case{"/x/abcdefghijklmnopqrstuvwxyz0123456789.iso", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}}) {
    EXPECT_EQ(IsoVolumeLabel(c.path), c.label) << c.path;
  }
}

}  // namespace
}  // namespace nemra::disc_test
