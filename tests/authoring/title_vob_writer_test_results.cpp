// File splitting, the result codes, the finished program table and the picture fixes of the
// title VOB writer.
#include <algorithm>

#include "authoring/nav_pack_fields.h"
#include "authoring/title_vob_writer_test_fixture.h"
#include "input/time_code.h"

namespace nemra::test {
namespace {

// Builds a stream of count VOBUs, each a nav pack followed by packsPerVobu further packs, so
// Vobus(4, 3) holds 4 x 4 = 16 sectors and its nav packs sit at sectors 0, 4, 8 and 12. The
// expected sector numbers in the tests below rest on this sum. With the default cellStarts only
// the first VOBU opens a cell.
StreamBuilder Vobus(int count, uint32_t packsPerVobu, std::vector<int> cellStarts = {0}) {
  StreamBuilder b;
  VobuPlan plan;
  plan.packsPerVobu = packsPerVobu;
  plan.cellStarts = std::move(cellStarts);
  b.AppendVobus(count, plan);
  return b;
}

TEST_F(TitleVobWriterTest, FilesSplitAtTheSectorLimitWithoutAnEmptyLastFile) {
  struct Case {
    int vobus;
    std::vector<size_t> fileSectors;
  };
  // VOBUs of 5 sectors, files of 10: 40 sectors end exactly at a file limit.
  for (const Case& c : {Case{8, {10, 10, 10, 10}}, Case{9, {10, 10, 10, 10, 5}}}) {
    SCOPED_TRACE(std::to_string(c.vobus) + " VOBUs");
    TempDir sub("title_vob_split");
    s.au().OutDir = sub.path() + "/";
    // Empties the title's segment list, so that the stream added next is its only source and not
    // an addition to the previous round's.
    s.dc().DC_ListNum[0] = 0;
    AddStream(Vobus(c.vobus, 4), "split.vob");
    s.au().VobSectorLimit = 10;
    ASSERT_EQ(Author(), VobWriteResult::kOk);
    std::vector<size_t> sizes;
    // Files are numbered from 1 and the loop ends at the first gap. An empty fifth file after 40
    // sectors would add a size of 0 to the list and fail the comparison.
    for (int f = 1; FileExists(TitleVobPath(s.au(), 0, f)); ++f) {
      sizes.push_back(ReadWholeFile(TitleVobPath(s.au(), 0, f)).size() / 2048);
    }
    EXPECT_EQ(sizes, c.fileSectors);
    const std::vector<uint8_t> out = Output();
    const std::vector<size_t> navs = NavSectors(out);
    ASSERT_EQ(navs.size(), static_cast<size_t>(c.vobus));
    for (size_t v = 0; v < navs.size(); ++v) {
      // Nav pack addresses count through the whole title and do not restart with each file.
      EXPECT_EQ(ReadNav(At(out, navs[v])).dsi.dsi_gi.nv_pck_lbn, navs[v]);
      // File numbers start at 1: the VOBU at sector 5 gives 5 / 10 + 1 = 1, the one at sector 10
      // gives 2.
      EXPECT_EQ(s.au().VobuVobNo[v], navs[v] / 10 + 1) << v;
    }
    // The entry after the last cell holds the title's end, one past its last sector: 40 or 45.
    EXPECT_EQ(s.prg().StartIndex[0][1], static_cast<int32_t>(c.vobus * 5));
  }
}

TEST_F(TitleVobWriterTest, ASegmentThatEndsEarlyIsJoinedToTheNextInOneBuffer) {
  StreamBuilder a = Vobus(4, 3), b;
  VobuPlan plan;
  // The second stream's clock goes on from 180000 ticks, and the empty cellStarts below leaves it
  // without a VOBU that opens a cell.
  plan.firstScr = 180000;
  plan.cellStarts = {};
  b.AppendVobus(4, plan);
  ASSERT_TRUE(a.WriteTo(dir.File("a.vob")));
  ASSERT_TRUE(b.WriteTo(dir.File("b.vob")));
  AddSegment(dir.File("a.vob"), -1, 20);  // four sectors more than the file holds
  AddSegment(dir.File("b.vob"), 0, 16);
  ASSERT_EQ(Author(), VobWriteResult::kOk);

  std::vector<uint8_t> expected = a.bytes();
  expected.insert(expected.end(), b.bytes().begin(), b.bytes().end());
  const std::vector<uint8_t> out = Output();
  ASSERT_EQ(out.size(), expected.size());
  for (size_t i = 0; i < Sectors(out); ++i) {
    // Nav packs are left out of the comparison because the writer puts new addresses into them.
    // Every other sector must arrive unchanged and in place, also across the join at sector 16.
    if (!IsNavPack(At(out, i))) {
      EXPECT_EQ(std::memcmp(At(out, i), expected.data() + i * 2048, 2048), 0) << i;
    }
  }
  // The second segment was added with start 0 instead of -1, and it gets a cell of its own at
  // sector 16 although its stream marks none.
  EXPECT_EQ(StartIndexes(), (std::vector<int32_t>{0, 16}));
  EXPECT_EQ(TimeResets(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(s.au().CurEntry, 2);
  EXPECT_EQ(s.au().VobuCount, 8);
  // Sector 28 is the last VOBU: 16 sectors of the first file plus 12 in the second. Its address is
  // the one in the output, not the 12 of its source.
  EXPECT_EQ(ReadNav(At(out, 28)).pci.pci_gi.nv_pck_lbn, 28u);
}

TEST_F(TitleVobWriterTest, ASegmentFromItsFilesStartContinuesTheCellUnlessAChapterOrJumpStartsOne) {
  struct Case {
    bool chapter;
    uint32_t jump;  // ticks added to the second file's clock
    std::vector<int32_t> starts, resets;
  };
  // A clock jump alone opens no cell. It only decides whether a cell that a chapter opens is
  // marked with 2 or, when the clock runs on, with 0.
  const std::vector<Case> cases = {
      {false, 0, {0}, {1}}, {false, 900000, {0}, {1}}, {true, 0, {0, 16}, {1, 0}}, {true, 900000, {0, 16}, {1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chapter ? "chapter" : "no chapter") + ", jump " + std::to_string(c.jump));
    TempDir sub("title_vob_join");
    s.au().OutDir = sub.path() + "/";
    s.dc().DC_ListNum[0] = 0;
    // The second file carries on the first one's cell: C_ELTM is not zero at its start.
    StreamBuilder a = Vobus(4, 3), b;
    VobuPlan plan;
    plan.firstScr = 180000 + c.jump;
    plan.cellStarts = {};
    b.AppendVobus(4, plan);
    ASSERT_NE(TimeCodeToFrames(b.sector(0) + 0x45), 0);
    AddStream(a, "a.vob");
    AddStream(b, "b.vob");
    // Chapter entry 4 falls on the second file's first VOBU: the first file holds VOBUs 0 to 3,
    // and four VOBUs of 4 sectors lead to sector 16.
    SetChapters(c.chapter ? std::vector<int32_t>{0, 4} : std::vector<int32_t>{0});
    ASSERT_EQ(Author(), VobWriteResult::kOk);
    EXPECT_EQ(StartIndexes(), c.starts);
    EXPECT_EQ(TimeResets(), c.resets);
    // The first cell began at C_ELTM zero, so the second file's C_ELTM stays as read there;
    // a cell started inside the second file counts from its first VOBU.
    const int celt = TimeCodeToFrames(b.sector(4) + 0x45);
    const int base = c.chapter ? TimeCodeToFrames(b.sector(0) + 0x45) : 0;
    // Output sector 20 is the second file's second VOBU, 16 + 4, the same pack as b.sector(4). The
    // first VOBU would not do here, as its time minus itself is zero.
    EXPECT_EQ(TimeCodeToFrames(Output().data() + 20 * 2048 + 0x45), celt - base);
  }
}

TEST_F(TitleVobWriterTest, SegmentSizesAreReadToTheNearestByteAndNeverHang) {
  StreamBuilder b = Vobus(2, 3);
  AddStream(b);
  // The source holds 8 sectors, so the segment size, not the end of the file, stops the copy after
  // the first VOBU.
  s.dc().DC_TotalSize[0] = 4 * 2048 + 0.4;  // the fraction rounds away
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  EXPECT_EQ(s.au().OutSector, 4);
  // Less than half a byte rounds to an empty segment, which is a success with nothing written.
  s.dc().DC_TotalSize[0] = 0.4;
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  EXPECT_EQ(s.au().OutSector, 0);
}

TEST(VobSectorLimitTest, ATitleOf4718584SectorsSwitchesEveryTitleToLargeFiles) {
  struct Case {
    int64_t secondTitleFirst, secondTitleSecond;
    int32_t limit;
  };
  // Title 2 is split over two segments, so their sum counts: 4000000 + 718583 = 4718583 stays one
  // below the limit. Both titles together pass it in each case, which shows that the limit is held
  // against one title and not the whole disc.
  for (const Case& c : {Case{4000000, 718583, kVobSectorLimitSmall}, Case{4000000, 718584, kVobSectorLimitLarge},
                        Case{4718584, 0, kVobSectorLimitLarge}}) {
    auto dc = std::make_unique<ContentsTables>();
    dc->DC_TitleNum = 2;
    dc->DC_ListNum[0] = 1;
    dc->DC_TotalSize[0] = 3000000.0 * 2048;  // title 1 stays below the limit
    // DC_TotalSize runs on across the titles: entry 0 belongs to title 1, entries 1 and 2 to title
    // 2.
    dc->DC_ListNum[1] = 2;
    dc->DC_TotalSize[1] = static_cast<double>(c.secondTitleFirst * 2048);
    dc->DC_TotalSize[2] = static_cast<double>(c.secondTitleSecond * 2048);
    EXPECT_EQ(VobSectorLimitFor(*dc), c.limit) << c.secondTitleFirst + c.secondTitleSecond;
  }
}

TEST_F(TitleVobWriterTest, ResultCodes) {
  // A missing source.
  AddSegment(dir.File("missing.vob"), -1, 10);
  EXPECT_EQ(Author(), VobWriteResult::kCannotOpenSource);
  EXPECT_EQ(TitleVobFailureMessage(VobWriteResult::kCannotOpenSource, "a.vob"), "a.vob が開けません.");

  // No VOB file to write to, and a split into a folder that is gone.
  s.dc().DC_ListNum[0] = 0;
  AddStream(Vobus(4, 4));
  s.au().VobFile.Close();
  // WriteTitleVob is called directly from here, so the test itself goes back to the first segment
  // before each call.
  s.au().CurEntry = 0;
  EXPECT_EQ(WriteTitleVob(s, host, 0), VobWriteResult::kCannotWriteVob);
  ASSERT_TRUE(BeginTitleVob(s, 0));
  s.au().CurEntry = 0;
  s.au().VobSectorLimit = 7;
  // The folder changes only after BeginTitleVob has opened the first file. Seven sectors therefore
  // go out before the second file cannot be created.
  s.au().OutDir = dir.File("gone") + "/";
  EXPECT_EQ(WriteTitleVob(s, host, 0), VobWriteResult::kCannotWriteVob);
  EXPECT_EQ(s.au().OutSector, 7);
  s.au().OutDir = dir.path() + "/";
  s.au().VobSectorLimit = kVobSectorLimitSmall;

  // Cancelled from the progress window.
  host.onPump = [this] { s.AbortReq = 1; };
  EXPECT_EQ(Author(), VobWriteResult::kCancelled);
  // The request is noticed after one sector, not at the end of the segment.
  EXPECT_EQ(s.au().OutSector, 1);
  host.onPump = nullptr;
  s.AbortReq = 0;

  // The 262,145th VOBU of a title.
  ASSERT_TRUE(BeginTitleVob(s, 0));
  s.au().CurEntry = 0;
  // Starting one below the table size spares writing a full table: the first VOBU takes the last
  // slot and the second is refused, with the count left at kVobuSlots.
  s.au().VobuCount = kVobuSlots - 1;
  EXPECT_EQ(WriteTitleVob(s, host, 0), VobWriteResult::kTooManyVobus);
  EXPECT_EQ(s.au().VobuCount, kVobuSlots);
}

TEST_F(TitleVobWriterTest, The256thCellIsRefused) {
  for (int cells : {255, 256}) {
    SCOPED_TRACE(std::to_string(cells) + " cells");
    s.dc().DC_ListNum[0] = 0;
    std::vector<int> starts(static_cast<size_t>(cells));
    for (int i = 0; i < cells; ++i) starts[static_cast<size_t>(i)] = i;
    // With no further packs each VOBU is a lone nav pack, and each one opens a cell.
    AddStream(Vobus(cells, 0, starts), "cells.vob");
    EXPECT_EQ(Author(), cells == 255 ? VobWriteResult::kOk : VobWriteResult::kTooManyCells);
    // The refused cell is not counted, so both rounds end with 255.
    EXPECT_EQ(s.prg().PrgNum[0], 255);
  }
}

TEST_F(TitleVobWriterTest, DamagedPacksAreAskedAboutOnceAndWrittenUnchanged) {
  StreamBuilder b = Vobus(3, 3);
  b.AppendDamagedSector(0x5A);
  b.AppendVobus(1, VobuPlan{});
  b.AppendDamagedSector(0x00);
  AddStream(b);

  host.answers = {ui::MsgAnswer::No};
  EXPECT_EQ(Author(), VobWriteResult::kStoppedAtBadPack);
  ASSERT_EQ(host.messages.size(), 1u);
  // Three VOBUs of 4 sectors come first, so the damaged sector is number 12, or 0Ch.
  EXPECT_NE(host.messages[0].text.find("PACK No.=0000000Ch"), std::string::npos) << host.messages[0].text;
  EXPECT_EQ(host.messages[0].caption, ui::kCaptionConfirm);
  EXPECT_EQ(s.BadPackNum, 0);
  EXPECT_EQ(TitleVobFailureMessage(VobWriteResult::kStoppedAtBadPack, "a.vob"),
            "処理を中止しました（a.vob の内容が異常です）.");

  host.messages.clear();
  host.answers = {ui::MsgAnswer::Yes};
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  EXPECT_EQ(host.messages.size(), 1u);
  // Yes also answers for the rest of the title: the second damaged sector, number 17, is counted
  // without a second message.
  EXPECT_EQ(s.AskBadPack, 0);
  EXPECT_EQ(s.BadPackNum, 2);
  const std::vector<uint8_t> out = Output();
  ASSERT_EQ(out.size(), b.size());
  EXPECT_EQ(std::memcmp(At(out, 12), b.sector(12), 2048), 0);
  EXPECT_EQ(std::memcmp(At(out, 17), b.sector(17), 2048), 0);
  // The damaged sector takes up an address like any other, so the next nav pack is at 13.
  EXPECT_EQ(ReadNav(At(out, 13)).dsi.dsi_gi.nv_pck_lbn, 13u);
}

TEST_F(TitleVobWriterTest, FinishTitleClosesTheLastCellAndSumsTheTimes) {
  ProgramTable& prg = s.prg();
  prg.PrgNum[0] = 3;
  const int32_t times[3][4] = {{0, 0, 2, 990}, {0, 59, 59, 500}, {1, 0, 0, 16}};
  // Only the first two times go into the table. The third waits in CurTime, from where FinishTitle
  // must store it for the last cell.
  for (int i = 0; i < 2; ++i) std::memcpy(prg.Time[0][i], times[i], sizeof times[i]);
  std::memcpy(s.au().CurTime, times[2], sizeof times[2]);
  prg.PrgChapterFlg[0][0] = 1;
  prg.PrgChapterFlg[0][2] = 1;
  s.au().LastNavSector = 900;
  s.au().OutSector = 950;
  FinishTitle(s, 0);

  EXPECT_EQ(prg.Time[0][2][0], 1);
  EXPECT_EQ(prg.Time[0][2][3], 16);
  EXPECT_EQ(prg.EndIndex[0][2], 900);
  // OutSector is the next sector to write, so the last cell ends at 950 - 1 and the entry after it
  // starts at 950.
  EXPECT_EQ(prg.PackEndIndex[0][2], 949);
  EXPECT_EQ(prg.StartIndex[0][3], 950);
  EXPECT_EQ(prg.ChapterNumNew[0], 2);
  // Frames (ms + 32) / 33: 30, 16 and 1; the sums carry at 30 frames, 60 s and 60 min.
  using Tc = std::vector<uint8_t>;
  // 990 ms round to 30 frames: a whole second, carried (never a frame field of 30).
  EXPECT_EQ(Tc(prg.TimeCode[0][0], prg.TimeCode[0][0] + 4), (Tc{0x00, 0x00, 0x03, 0xC0}));
  EXPECT_EQ(Tc(prg.TimeCode[0][1], prg.TimeCode[0][1] + 4), (Tc{0x00, 0x59, 0x59, 0xD6}));
  EXPECT_EQ(Tc(prg.TimeCode[0][2], prg.TimeCode[0][2] + 4), (Tc{0x01, 0x00, 0x00, 0xC1}));
  // Frames 30 + 16 + 1 = 47 give 1 s and 17 frames, seconds 2 + 59 + 0 + 1 = 62 give 1 min and 2
  // s, minutes 59 + 1 = 60 give an hour, and hours 1 + 1 = 2. Digits are stored as BCD, with 0xC0
  // added to the frames: 0x17 becomes 0xD7.
  EXPECT_EQ(Tc(prg.TotalTime[0], prg.TotalTime[0] + 4), (Tc{0x02, 0x00, 0x02, 0xD7}));
}

// A video pack whose payload (from byte 23) starts with `header`.
void PutVideoPayload(uint8_t* pack, const std::vector<uint8_t>& header) {
  // Byte 23 follows a 14-byte pack header and a 9-byte PES header. There is no bounds check, so
  // the header must fit into what is left of the sector.
  std::memcpy(pack + 23, header.data(), header.size());
}

TEST_F(TitleVobWriterTest, PictureSizeIsReadAndOpenGopsAfterForcedCellsAreMarkedBroken) {
  struct Case {
    int32_t brokenLink;
    uint8_t gopFlags;  // byte 7 of the GOP header
    uint8_t expected;
  };
  // Only an open GOP is marked, and only with DC_BrokenLink set: 0x40 is the closed flag, which
  // keeps the byte as it is, and 0x20 is the broken link flag.
  for (const Case& c : {Case{1, 0x00, 0x20}, Case{1, 0x40, 0x40}, Case{0, 0x00, 0x00}}) {
    SCOPED_TRACE("DC_BrokenLink " + std::to_string(c.brokenLink) + ", flags " + std::to_string(c.gopFlags));
    TempDir sub("title_vob_gop");
    s.au().OutDir = sub.path() + "/";
    s.dc().DC_ListNum[0] = 0;
    s.dc().DC_BrokenLink = c.brokenLink;
    StreamBuilder b = Vobus(4, 3);
    PutVideoPayload(b.sector(1), {0x00, 0x00, 0x01, 0xB3, 0x2D, 0x01, 0xE0, 0x33});  // 720 x 480
    const std::vector<uint8_t> gop = {0x00, 0x00, 0x01, 0xB8, 0x00, 0x08, 0x00, c.gopFlags};
    PutVideoPayload(b.sector(1) + 100, gop);  // in the first segment: never marked
    // Sector 8 is the nav pack that opens the second segment, so sector 9 is its first video pack.
    PutVideoPayload(b.sector(9), gop);
    const std::string path = dir.File("gop.vob");
    ASSERT_TRUE(b.WriteTo(path));
    AddSegment(path, -1, 8);
    // The second segment goes on where the first ends, in the same file, yet its explicit start
    // forces a new cell with time reset 2.
    AddSegment(path, 8, 8);
    ASSERT_EQ(Author(), VobWriteResult::kOk);
    EXPECT_EQ(s.au().SeqHSize, 720);
    EXPECT_EQ(s.au().SeqVSize, 480);
    EXPECT_EQ(TimeResets(), (std::vector<int32_t>{1, 2}));
    const std::vector<uint8_t> out = Output();
    EXPECT_EQ(At(out, 9)[23 + 7], c.expected);
    // The pointer was moved by 100 when this header was placed, so its payload begins at byte 123
    // of the pack.
    EXPECT_EQ(At(out, 1)[123 + 7], c.gopFlags);
  }
}

}  // namespace
}  // namespace nemra::test
