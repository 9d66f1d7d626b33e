// Entries whose sources no longer hold what the entry was made from (a project kept while the
// files changed) are refused before the output folder is touched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "authoring/create_dvd_image.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/stream_builder.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

namespace fs = std::filesystem;

// Cell 2 of the fixture: its first VOBU at sector 135, its last at 245, the next cell at 272.
constexpr int32_t kCellStart = 135;
// The sector of the last VOBU's NAV pack, not the end of the cell: that VOBU runs on through
// sector 271, just before kCellEnd.
constexpr int32_t kCellLastVobu = 245;
constexpr int32_t kCellEnd = 272;

// Holds a session with two one-entry titles, an output folder and a source file that a test may
// damage. The members last for one whole test, so a test that loops over cases has to restore the
// source, the host and the second entry itself.
class StaleEntryTest : public ::testing::Test {
 public:
  StaleEntryTest() {
    SetWorkspaceDefaults(s);
    fs::copy_file(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), dir.File("whole.vob"));
    fs::copy_file(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), source);
    ContentsTables& dc = s.contents();
    dc.DC_TitleNum = 2;
    for (int t = 0; t < 2; ++t) {
      dc.DC_ListNum[t] = 1;
      dc.DC_ChapterNum[t] = 1;
      dc.DC_AttCheck[t] = 1;
    }
    // Title 1: the whole of an untouched copy. Title 2: cell 2 of the copy the cases change.
    EXPECT_TRUE(SetFieldText(dc.DC_SrcFName[0], dir.File("whole.vob")));
    // Minus one in all four fields makes the entry stand for the whole file instead of a VOBU
    // range; its size is then the file's full 510 sectors.
    dc.DC_StartVobu[0] = dc.DC_EndVobu[0] = dc.DC_StartMarkNo[0] = dc.DC_EndMarkNo[0] = -1;
    dc.DC_TotalSize[0] = 510.0 * 2048.0;
    SetSecondEntry(source);
    fs::create_directories(out);
  }

  // Sets every field of title 2's entry that a case may alter, so calling it again undoes the
  // previous case. The index is 1 because entries of all titles share one list and title 1 has a
  // single entry.
  void SetSecondEntry(const std::string& path) {
    ContentsTables& dc = s.contents();
    EXPECT_TRUE(SetFieldText(dc.DC_SrcFName[1], path));
    dc.DC_StartMarkNo[1] = 5;
    dc.DC_EndMarkNo[1] = 9;
    dc.DC_StartVobu[1] = kCellStart;
    dc.DC_EndVobu[1] = kCellLastVobu;
    // Bytes from the first VOBU up to, but not including, the next cell: 272 - 135 = 137 sectors,
    // or 280,576 bytes.
    dc.DC_TotalSize[1] = (kCellEnd - kCellStart) * 2048.0;
  }

  // Must stay declared before source and out, whose initializers call it; members are initialized
  // in declaration order.
  TempDir dir{"stale"};
  const std::string source = dir.File("cell.vob");
  const std::string out = dir.File("out");
  Session s;
  ui::HeadlessHost host;  // answers Yes, so a run that went on would delete the old file
};

// The control for the cases below: with the same entries and an unchanged source the run
// completes, so a refusal there comes from the change alone.
TEST_F(StaleEntryTest, AnEntryThatStillFitsItsSourceIsWritten) {
  EXPECT_EQ(CreateDvdImage(s, host, out), CreateImageResult::kCompleted);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().text, "正常終了しました.");
}

TEST_F(StaleEntryTest, AChangedSourceIsRefusedWithItsTitleAndFileAndNothingIsTouched) {
  const std::string opens = " が開けません.";
  const std::string shorter = " が登録時より短くなっています.";
  const std::string differs = " の内容が登録時と異なります（NAVパックがありません）.";
  struct Case {
    const char* name;
    // Runs after SetSecondEntry, so it can overwrite the entry's fields as well as the file.
    std::function<std::string(StaleEntryTest&)> change;  // returns the entry's file
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"truncated inside the entry",
       [](StaleEntryTest& f) {
         // Sector 135 survives with its NAV pack, but the entry reaches to sector 272, so the
         // length is what gives it away.
         EXPECT_EQ(::truncate(f.source.c_str(), 200 * 2048), 0);
         return f.source;
       },
       shorter},
      {"replaced by another stream",
       [](StaleEntryTest& f) {
         StreamBuilder b;
         // 80 VOBUs of 4 sectors make 320, enough to cover the entry's end at 272, so the length
         // still fits and only the content differs.
         b.AppendVobus(80, {});  // NAV packs every fourth sector: 135 is none
         EXPECT_TRUE(b.WriteTo(f.source));
         return f.source;
       },
       differs},
      {"a whole file replaced by one that starts inside a VOBU",
       [](StaleEntryTest& f) {
         StreamBuilder b;
         // Puts a video pack in sector 0, where a whole-file entry begins, and moves the first NAV
         // pack to sector 1.
         b.AppendVideoPack(0);
         b.AppendVobus(80, {});
         EXPECT_TRUE(b.WriteTo(f.source));
         ContentsTables& dc = f.s.contents();
         dc.DC_StartVobu[1] = dc.DC_EndVobu[1] = dc.DC_StartMarkNo[1] = dc.DC_EndMarkNo[1] = -1;
         // The new file's own size, so that the entry is not refused as too short.
         dc.DC_TotalSize[1] = static_cast<double>(b.size());
         return f.source;
       },
       differs},
      {"/dev/null", [](StaleEntryTest&) { return std::string("/dev/null"); }, opens},
      {"a FIFO (refused without blocking)",
       [](StaleEntryTest& f) {
         // Opening a FIFO for reading normally waits for a writer; none ever comes here, so a
         // blocking open would hang the test.
         const std::string fifo = f.dir.File("pipe.vob");
         EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         return fifo;
       },
       opens},
      {"a folder",
       [](StaleEntryTest& f) {
         fs::create_directory(f.dir.File("folder.vob"));
         return f.dir.File("folder.vob");
       },
       opens},
      {"gone", [](StaleEntryTest& f) { return f.dir.File("gone.vob"); }, opens},
      {"first sector not a NAV pack",
       [](StaleEntryTest& f) {
         f.s.contents().DC_StartVobu[1] = kCellStart + 1;
         return f.source;
       },
       differs},
      {"last VOBU not a NAV pack",
       [](StaleEntryTest& f) {
         // Sector 246 lies inside the last VOBU, whose only NAV pack is at 245.
         f.s.contents().DC_EndVobu[1] = kCellLastVobu + 1;
         return f.source;
       },
       differs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // copy_file throws when the target exists, and the previous case may have truncated or
    // replaced it.
    fs::remove(source);
    fs::copy_file(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), source);
    // A marker in the output folder: it must still be there, unchanged and alone, after the
    // refusal.
    ASSERT_TRUE(WriteWholeFile(out + "/VIDEO_TS.IFO", "old"));
    host = {};
    SetSecondEntry(source);
    const std::string file = c.change(*this);
    ASSERT_TRUE(SetFieldText(s.contents().DC_SrcFName[1], file));

    EXPECT_EQ(CreateDvdImage(s, host, out), CreateImageResult::kNotStarted);
    // Exactly one message also means that no question about the old file came before the refusal.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "タイトル2の入力ファイル " + file + c.reason);
    EXPECT_EQ(host.messages[0].caption, ui::kCaptionError);
    EXPECT_EQ(host.progressOpened, 0);
    std::vector<std::string> names;
    for (const DirEntry& e : ListDirectory(out)) names.push_back(e.name);
    EXPECT_EQ(names, std::vector<std::string>{"VIDEO_TS.IFO"}) << "nothing deleted, nothing written";
    EXPECT_EQ(ReadWholeFile(out + "/VIDEO_TS.IFO", 16), "old");
  }
}

}  // namespace
}  // namespace nemra
