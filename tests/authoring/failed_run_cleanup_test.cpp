// A disc write that is cancelled or fails removes what it wrote into the output folder and
// says so; everything else in the folder stays.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "authoring/create_dvd_image.h"
#include "authoring/run_output.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/file_size_limit.h"
#include "support/small_tmpfs.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr char kSource[] = "dvd43/VIDEO_TS/VTS_01_1.VOB";
constexpr double kSourceBytes = 510 * 2048.0;
constexpr char kCleaned[] = "\n出力先フォルダから今回作成したファイルを削除しました.";

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const DirEntry& e : ListDirectory(dir, "*")) names.push_back(e.name);
  return names;
}

struct DiscRun {
  Session s;
  ui::HeadlessHost host;

  // `titles` titles of the fixture's one VOB file, attributes confirmed.
  explicit DiscRun(int titles) {
    SetWorkspaceDefaults(s);
    ContentsTables& dc = s.contents();
    for (int t = 0; t < titles; ++t) {
      EXPECT_TRUE(SetFieldText(dc.DC_SrcFName[t], TestData(kSource)));
      dc.DC_StartVobu[t] = dc.DC_EndVobu[t] = dc.DC_StartMarkNo[t] = dc.DC_EndMarkNo[t] = -1;
      dc.DC_TotalSize[t] = kSourceBytes;
      dc.DC_ListNum[t] = 1;
      dc.DC_ChapterNum[t] = 1;
      dc.DC_AttCheck[t] = 1;
    }
    dc.DC_TitleNum = titles;
  }
};

TEST(FailedRunCleanup, TheRunsNames) {
  struct Case {
    const char* name;
    bool ours;
  };
  for (const Case& c : {Case{"VIDEO_TS.IFO", true}, Case{"VIDEO_TS.BUP", true}, Case{"VTS_01_0.IFO", true},
                        Case{"VTS_02_0.BUP", true}, Case{"VTS_02_9.VOB", true}, Case{"VTS_01_12.VOB", true},
                        Case{"VTS_03_1.VOB", false},  // a title the run does not have
                        Case{"VTS_00_1.VOB", false}, Case{"VTS_01_0.VOB", false}, Case{"VTS_01_1.IFO", false},
                        Case{"VTS_1_1.VOB", false}, Case{"VTS_01_01.VOB", false}, Case{"vts_01_1.vob", false},
                        Case{"VTS_01_1.VOB.txt", false}, Case{"VIDEO_TS.VOB", false}, Case{"VTS_01_-1.VOB", false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsRunOutputName(c.name, 2), c.ours);
  }
}

// Cancelled in the second title, after the first title's VOB, IFO and BUP were complete.
// The files the user agreed to delete stay deleted; other files and folders stay.
TEST(FailedRunCleanup, ACancelRemovesEveryFileTheRunWrote) {
  TempDir dir("cleanup");
  const std::string out = dir.path() + "/VIDEO_TS";
  ASSERT_TRUE(MakeAllDirectories(out + "/VTS_01_5.BAK"));
  ASSERT_TRUE(WriteWholeFile(out + "/VTS_09_1.VOB", "an old disc"));
  ASSERT_TRUE(WriteWholeFile(out + "/notes.txt", "mine"));
  ASSERT_TRUE(WriteWholeFile(out + "/VTS_01_1.VOB.txt", "mine too"));
  DiscRun run(2);
  run.host.answers = {ui::MsgAnswer::Yes};  // delete the old disc's files
  bool sawFirstTitle = false;
  run.host.onPump = [&] {
    if (!FileExists(out + "/VTS_02_1.VOB")) return;
    sawFirstTitle = FileExists(out + "/VTS_01_0.IFO") && FileExists(out + "/VTS_01_0.BUP");
    run.host.CancelProgress();
  };
  EXPECT_EQ(CreateDvdImage(run.s, run.host, out), CreateImageResult::kFailed);
  EXPECT_TRUE(sawFirstTitle);
  ASSERT_EQ(run.host.messages.size(), 2u);
  EXPECT_EQ(run.host.messages[1].text, std::string("DVD-Video Volumeの作成を中止しました.") + kCleaned);
  EXPECT_EQ(Names(out), (std::vector<std::string>{"VTS_01_1.VOB.txt", "VTS_01_5.BAK", "notes.txt"}));
  EXPECT_EQ(ReadWholeFile(out + "/notes.txt", 100), "mine");
}

// A write that runs out of room fails with the writer's message and leaves no VOB behind.
void ExpectFullDiskCleanup(const std::string& out, bool limitFileSize) {
  DiscRun run(1);
  CreateImageResult result;
  {
    std::optional<test::FileSizeLimit> limit;
    if (limitFileSize) {
      limit.emplace(512 << 10);  // half the source
      if (!limit->active()) GTEST_SKIP() << "cannot limit the file size here";
    }
    result = CreateDvdImage(run.s, run.host, out);
  }
  EXPECT_EQ(result, CreateImageResult::kFailed);
  ASSERT_EQ(run.host.messages.size(), 1u);
  const std::string& text = run.host.messages[0].text;
  EXPECT_TRUE(text.ends_with(kCleaned)) << text;
  EXPECT_NE(text, kCleaned) << "the writer's own message comes first";
  EXPECT_TRUE(Names(out).empty());
}

TEST(FailedRunCleanup, AFullTmpfsRemovesThePartialFiles) {
  test::SmallTmpfs tmpfs(size_t{512} << 10);  // half the source
  if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  ExpectFullDiskCleanup(tmpfs.path(), false);
}

TEST(FailedRunCleanup, AFailedWriteRemovesThePartialFiles) {
  TempDir dir("cleanup");
  ExpectFullDiskCleanup(dir.path(), true);
}

}  // namespace
}  // namespace nemra
