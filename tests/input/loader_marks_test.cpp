// What the loader puts in the time list: entries, marks, interleave runs, lines, sentinels.
#include <gtest/gtest.h>

#include <cstring>

#include "format/byte_order.h"
#include "input/loader_support.h"

namespace nemra {
namespace {

class LoaderModes : public ::testing::TestWithParam<bool> {};  // true = fast scan

TEST_P(LoaderModes, EntriesLinesAndSentinelsOverSeveralFiles) {
  TempDir dir("marks");
  // The second file is longer than the 2048-sector tail, so the fast scan hops through it.
  StreamBuilder a, b;
  a.AppendVideoPack(0);  // the first NAV pack is not the first sector
  a.AppendVobus(4, {.packsPerVobu = 2, .firstScr = 90000, .scrStep = 45000, .cellStarts = {0, 2}});
  b.AppendVobus(1200, {.packsPerVobu = 2, .firstScr = 500000, .scrStep = 45000, .cellStarts = {0}});
  ASSERT_TRUE(a.WriteTo(dir.File("VTS_01_1.VOB")));
  ASSERT_TRUE(b.WriteTo(dir.File("VTS_01_2.VOB")));

  LoadFixture f;
  ASSERT_TRUE(f.Load({dir.File("VTS_01_1.VOB"), dir.File("VTS_01_2.VOB")}, GetParam()));
  const TimeListBlock& tl = f.session.timeList();
  ASSERT_EQ(tl.TL_VobuNum, 1204);
  ASSERT_EQ(f.session.lines.Count(), 1204u);
  EXPECT_EQ(f.Line(0), " >*00001 (00:00:01.000)");
  EXPECT_EQ(f.Line(1), "   00002 (00:00:01.500)");
  EXPECT_EQ(f.Line(2), " >*00003 (00:00:02.000)");
  EXPECT_EQ(f.Line(4), " >*00005 (00:00:05.555)");
  EXPECT_EQ(tl.TL_VobuSector[0], 1);
  EXPECT_EQ(tl.TL_VobuSector[3], 10);
  EXPECT_EQ(tl.TL_VobuFileNo[3], 0);
  EXPECT_EQ(tl.TL_VobuSector[4], 0);
  EXPECT_EQ(tl.TL_VobuFileNo[4], 1);
  EXPECT_EQ(tl.TL_VobuSector[1203], 1199 * 3);
  EXPECT_EQ(tl.TL_VobuFlg[0], 3);
  EXPECT_EQ(tl.TL_VobuFlg[1], 0);
  // Sentinels: the last file's size in sectors and the file count.
  EXPECT_EQ(tl.TL_VobuSector[1204], 3600);
  EXPECT_EQ(tl.TL_VobuFileNo[1204], 2);
  EXPECT_EQ(double{tl.TL_FSize[0]}, 13.0 * 2048);
  EXPECT_EQ(double{tl.TL_FSize[1]}, 3600.0 * 2048);
  EXPECT_EQ(tl.TL_StartMark, 0);
  EXPECT_EQ(tl.TL_EndMark, 1203);
  EXPECT_EQ(f.session.labels.startMark, "S:00001 ～");
  EXPECT_EQ(f.session.labels.endMark, "E:01204");
  EXPECT_EQ(f.session.labels.inputSize, "ｻｲｽﾞ: 0.007 GB");
  EXPECT_TRUE(f.host.messages.empty());
  EXPECT_EQ(f.host.progressCaption, kLoadProgressCaption);
  EXPECT_EQ(f.host.progressOpened, 1);
  EXPECT_EQ(f.host.progressClosed, 1);
  EXPECT_EQ(f.host.lastTotal, 3613);
  EXPECT_EQ(f.session.Busy, 0);
}

INSTANTIATE_TEST_SUITE_P(FastAndSequential, LoaderModes, ::testing::Bool());

TEST(Loader, FastAndSequentialScansFillTheSameBlockAndLines) {
  TempDir dir("same");
  StreamBuilder b;
  b.AppendVobus(3000, {.packsPerVobu = 1, .cellStarts = {0, 7, 2500}, .adjust = [](int i, NavFields& nav) {
                         if (i % 11 == 0) nav.marker = static_cast<uint16_t>(kMarkerChapterStart);
                       }});
  ASSERT_TRUE(b.WriteTo(dir.File("a.vob")));
  LoadFixture fast, seq;
  ASSERT_TRUE(fast.Load({dir.File("a.vob")}, true));
  ASSERT_TRUE(seq.Load({dir.File("a.vob")}, false));
  fast.session.timeList().TL_FastRead = 0;  // the one field that differs by choice
  EXPECT_EQ(std::memcmp(&fast.session.timeList(), &seq.session.timeList(), sizeof(TimeListBlock)), 0);
  ASSERT_EQ(fast.session.lines.Count(), seq.session.lines.Count());
  for (size_t i = 0; i < fast.session.lines.Count(); ++i) ASSERT_EQ(fast.Line(i), seq.Line(i));
}

TEST(Loader, PlainLoadShowsChapterMarkersOfThisProgramAsChaptersOnly) {
  TempDir dir("5bb5");
  StreamBuilder b;
  b.AppendVobus(4, {.cellStarts = {0}, .adjust = [](int i, NavFields& nav) {
                      if (i == 2) nav.marker = static_cast<uint16_t>(kMarkerChapterStart);
                      if (i == 3) nav.marker = static_cast<uint16_t>(kMarkerCellStart);
                    }});
  ASSERT_TRUE(b.WriteTo(dir.File("a.vob")));
  LoadFixture f;
  ASSERT_TRUE(f.Load({dir.File("a.vob")}, true));
  EXPECT_EQ(f.Marks(), (std::vector<std::string>{">*", "  ", "> ", "  "}));
  EXPECT_EQ(f.session.timeList().TL_VobuFlg[2], kVobuChapterStart);

  // In VTSI mode the marker is not looked at.
  LoadFixture v;
  v.session.timeList().TL_VtsiRead = 1;
  ASSERT_TRUE(v.Load({dir.File("a.vob")}, true));
  EXPECT_EQ(v.Marks(), (std::vector<std::string>{" *", "  ", "  ", "  "}));
}

TEST(Loader, ScrAtOrAbove2To32ShowsTheLow32Bits) {
  TempDir dir("scr");
  StreamBuilder b;
  NavFields nav;
  nav.scr = 90000 * 61 + 90 * 250;  // 00:01:01.250 once bit 32 is dropped
  nav.scrBit32 = true;
  b.AppendNavPack(nav);
  ASSERT_TRUE(b.WriteTo(dir.File("a.vob")));
  LoadFixture f;
  ASSERT_TRUE(f.Load({dir.File("a.vob")}, false));
  EXPECT_EQ(f.Line(0), " >*00001 (00:01:01.250)");
}

// Interleaved-unit starts less than 1.2 s apart start an X run at the second one.
TEST(Loader, InterleaveRunsFollowTheWindowOfUnitStarts) {
  struct Case {
    const char* name;
    uint32_t secondStartAfter;  // ticks from the first unit start to the second
    std::vector<std::string> marks;
    bool found;
  } cases[] = {
      {"just inside", 107999, {">*", "  ", "X", "X", "  ", "  "}, true},  // d = 1199 ms
      {"exactly 1200 ms", 108000, {">*", "  ", "  ", "  ", "  ", "  "}, false},
      {"far apart", 900000, {">*", "  ", "  ", "  ", "  ", "  "}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("ilv");
    StreamBuilder b;
    // VOBU 1 and 2 are unit starts, 3 is inside the unit, 4 leaves it, 5 is a start again.
    const uint32_t start = 900000;
    const uint32_t scrs[] = {0,
                             start,
                             start + c.secondStartAfter,
                             start + c.secondStartAfter + 45000,
                             start + c.secondStartAfter + 90000,
                             start + c.secondStartAfter + 135000};
    const uint8_t categories[] = {0, 0x20 | 0x10, 0x20 | 0x10, 0x10, 0x00, 0x00};
    for (int i = 0; i < 6; ++i) {
      NavFields nav;
      nav.scr = scrs[i];
      nav.smlCategoryHigh = categories[i];
      if (i > 0) nav.cellElapsed[3] = 0xC1;
      b.AppendNavPack(nav);
    }
    ASSERT_TRUE(b.WriteTo(dir.File("a.vob")));
    LoadFixture f;
    ASSERT_TRUE(f.Load({dir.File("a.vob")}, false));
    std::vector<std::string> marks = f.Marks();
    for (std::string& m : marks)
      if (m[1] == 'X') m = "X";
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(f.session.project().IlvFound, c.found ? 1 : 0);
    if (c.found) {
      ASSERT_EQ(f.host.messages.size(), 1u);
      EXPECT_EQ(f.host.messages[0].text, "インターリーブを検出しました. \"X\"表示が該当個所です.");
      EXPECT_EQ(f.host.messages[0].caption, ui::kCaptionInfo);
    } else {
      EXPECT_TRUE(f.host.messages.empty());
    }
  }
}

TEST(Loader, IlvFoundIsKeptWhileTitlesExist) {
  TempDir dir("ilvkeep");
  StreamBuilder b;
  b.AppendVobus(2, {});
  ASSERT_TRUE(b.WriteTo(dir.File("a.vob")));
  LoadFixture f;
  f.session.project().IlvFound = 1;
  f.session.contents().DC_TitleNum = 1;
  ASSERT_TRUE(f.Load({dir.File("a.vob")}, true));
  EXPECT_EQ(f.session.project().IlvFound, 1);
  f.session.contents().DC_TitleNum = 0;
  ASSERT_TRUE(f.Load({dir.File("a.vob")}, true));
  EXPECT_EQ(f.session.project().IlvFound, 0);
}

TEST(Loader, VtsiModeMarksChaptersBySectorOrByCellCount) {
  TempDir dir("vtsi");
  StreamBuilder a, b;
  // Cells start at VOBUs 0, 2, 4 of file a and 0, 2 of file b; every VOBU is 3 sectors.
  a.AppendVobus(6, {.packsPerVobu = 2, .cellStarts = {0, 2, 4}});
  b.AppendVobus(4, {.packsPerVobu = 2, .cellStarts = {0, 2}});
  ASSERT_TRUE(a.WriteTo(dir.File("1.vob")));
  ASSERT_TRUE(b.WriteTo(dir.File("2.vob")));

  // By sector: the running pack number counts over both files (file b starts at 18).
  LoadFixture bySector;
  TimeListBlock& tl = bySector.session.timeList();
  tl.TL_VtsiRead = 1;
  tl.TL_ChapterByCell = 0;
  tl.TL_ChapterSectorNum = 2;
  tl.TL_ChapterSector[0] = 24;  // VOBU 2 of file b
  tl.TL_ChapterSector[1] = 3;   // VOBU 1: not a cell start, still a chapter
  ASSERT_TRUE(bySector.Load({dir.File("1.vob"), dir.File("2.vob")}, true));
  EXPECT_EQ(bySector.Marks(), (std::vector<std::string>{" *", "> ", " *", "  ", " *", "  ", " *", "  ", ">*", "  "}));
  EXPECT_EQ(tl.TL_VobuFlg[8], kVobuCellStart | kVobuChapterStart);
  EXPECT_EQ(tl.TL_VobuFlg[1], kVobuChapterStart);

  // By cell count: cells before TL_FirstCellSector are not counted.
  LoadFixture byCell;
  TimeListBlock& tc = byCell.session.timeList();
  tc.TL_VtsiRead = 1;
  tc.TL_ChapterByCell = 1;
  tc.TL_FirstCellSector = 6;  // the cell at VOBU 2 is cell 1
  tc.TL_CellChapterFlg[0] = 1;
  tc.TL_CellChapterFlg[2] = 1;
  tc.TL_CellChapterFlg[3] = 0;
  ASSERT_TRUE(byCell.Load({dir.File("1.vob"), dir.File("2.vob")}, false));
  EXPECT_EQ(byCell.Marks(), (std::vector<std::string>{" *", "  ", ">*", "  ", " *", "  ", ">*", "  ", " *", "  "}));
}

}  // namespace
}  // namespace nemra
