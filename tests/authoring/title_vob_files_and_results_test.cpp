// File splitting, the result codes, the finished program table and the picture fixes of the
// title VOB writer.
#include <unistd.h>

#include <algorithm>

#include "authoring/authoring_state.h"
#include "authoring/title_vob_writer_fixture.h"
#include "format/nav_pack.h"
#include "format/time_code.h"
#include "support/file_size_limit.h"

namespace nemra::test {
namespace {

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
    AuthoringStateOf(s).OutDir = sub.path() + "/";
    s.contents().DC_ListNum[0] = 0;
    AddStream(Vobus(c.vobus, 4), "split.vob");
    AuthoringStateOf(s).VobSectorLimit = 10;
    ASSERT_EQ(Author(), VobWriteResult::kOk);
    std::vector<size_t> sizes;
    for (int f = 1; FileExists(TitleVobPath(AuthoringStateOf(s), 0, f)); ++f) {
      sizes.push_back(ReadWholeFile(TitleVobPath(AuthoringStateOf(s), 0, f)).size() / 2048);
    }
    EXPECT_EQ(sizes, c.fileSectors);
    const std::vector<uint8_t> out = Output();
    const std::vector<size_t> navs = NavSectors(out);
    ASSERT_EQ(navs.size(), static_cast<size_t>(c.vobus));
    for (size_t v = 0; v < navs.size(); ++v) {
      EXPECT_EQ(ReadNav(At(out, navs[v])).dsi.dsi_gi.nv_pck_lbn, navs[v]);
      EXPECT_EQ(AuthoringStateOf(s).VobuVobNo[v], navs[v] / 10 + 1) << v;
    }
    EXPECT_EQ(s.programTable().StartIndex[0][1], static_cast<int32_t>(c.vobus * 5));
  }
}

TEST_F(TitleVobWriterTest, ASegmentThatEndsEarlyIsJoinedToTheNextInOneBuffer) {
  StreamBuilder a = Vobus(4, 3), b;
  VobuPlan plan;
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
    if (!IsNavPack(At(out, i))) {
      EXPECT_EQ(std::memcmp(At(out, i), expected.data() + i * 2048, 2048), 0) << i;
    }
  }
  EXPECT_EQ(StartIndexes(), (std::vector<int32_t>{0, 16}));
  EXPECT_EQ(TimeResets(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(AuthoringStateOf(s).CurEntry, 2);
  EXPECT_EQ(AuthoringStateOf(s).VobuCount, 8);
  EXPECT_EQ(ReadNav(At(out, 28)).pci.pci_gi.nv_pck_lbn, 28u);
}

// Cuts the source short while the writer looks at its packs, once the first NAV pack is done.
class CuttingHost : public ui::HeadlessHost {
 public:
  CuttingHost(std::string path, off_t size) : path_(std::move(path)), size_(size) {}
  void DrawProgress(int64_t done, int64_t total, ui::ProgressColor color) override {
    if (!cut && !path_.empty()) cut = ::truncate(path_.c_str(), size_) == 0;
    HeadlessHost::DrawProgress(done, total, color);
  }
  bool cut = false;

 private:
  std::string path_;
  off_t size_;
};

// A source cut short while it is being written (pages of the view gone, or zeros past the end
// inside the last page) ends where a short read would have ended it: the sectors still there,
// the last VOBU cut to them with the warning, and the title completed.
TEST_F(TitleVobWriterTest, ASourceCutShortUnderTheWriterEndsAsAShortReadDoes) {
  const StreamBuilder src = Vobus(4, 4);  // VOBUs of five sectors
  const std::string path = dir.File("cut.vob");
  for (const bool duringWrite : {false, true}) {
    for (const size_t kept : {size_t{6}, size_t{7}}) {  // inside a page, on a page boundary
      SCOPED_TRACE(testing::Message() << "during write " << duringWrite << ", sectors " << kept);
      SetWorkspaceDefaults(s);
      s.contents().DC_TitleNum = 1;
      s.contents().DC_ChapterNum[0] = 1;
      s.contents().DC_ListNum[0] = 0;
      AuthoringStateOf(s).OutDir = dir.path() + "/";
      AuthoringStateOf(s).CutShortVobus = 0;
      s.AskBadPack = 1;
      s.BadPackNum = 0;
      ASSERT_TRUE(src.WriteTo(path));
      AddSegment(path, -1, static_cast<int64_t>(src.SectorCount()));
      const auto size = static_cast<off_t>(kept * 2048);
      if (!duringWrite) {
        ASSERT_EQ(::truncate(path.c_str(), size), 0);
      }
      CuttingHost cutting(duringWrite ? path : std::string(), size);
      ASSERT_EQ(Author(cutting), VobWriteResult::kOk);
      EXPECT_EQ(cutting.cut, duringWrite);

      const std::vector<uint8_t> out = Output();
      ASSERT_EQ(Sectors(out), kept);
      for (size_t i = 0; i < kept; ++i) {
        if (!IsNavPack(At(out, i))) {
          EXPECT_EQ(std::memcmp(At(out, i), src.sector(i), 2048), 0) << i;
        }
      }
      EXPECT_EQ(NavSectors(out), (std::vector<size_t>{0, 5}));
      EXPECT_EQ(ReadNav(At(out, 5)).dsi.dsi_gi.vobu_ea, kept - 6);
      EXPECT_EQ(AuthoringStateOf(s).CutShortVobus, 1);
      ASSERT_EQ(cutting.messages.size(), 1u);
      EXPECT_NE(cutting.messages[0].text.find("の最後のVOBUが途中で切れています"), std::string::npos);
      EXPECT_EQ(s.BadPackNum, 0);
    }
  }
}

TEST_F(TitleVobWriterTest, ASegmentFromItsFilesStartContinuesTheCellUnlessAChapterOrJumpStartsOne) {
  struct Case {
    bool chapter;
    uint32_t jump;  // ticks added to the second file's clock
    std::vector<int32_t> starts, resets;
  };
  const std::vector<Case> cases = {
      {false, 0, {0}, {1}}, {false, 900000, {0}, {1}}, {true, 0, {0, 16}, {1, 0}}, {true, 900000, {0, 16}, {1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chapter ? "chapter" : "no chapter") + ", jump " + std::to_string(c.jump));
    TempDir sub("title_vob_join");
    AuthoringStateOf(s).OutDir = sub.path() + "/";
    s.contents().DC_ListNum[0] = 0;
    // The second file carries on the first one's cell: C_ELTM is not zero at its start.
    StreamBuilder a = Vobus(4, 3), b;
    VobuPlan plan;
    plan.firstScr = 180000 + c.jump;
    plan.cellStarts = {};
    b.AppendVobus(4, plan);
    ASSERT_NE(TimeCodeToFrames(b.sector(0) + 0x45), 0);
    SetVobuPtms(a, 3003, 45045);  // 15 frames each
    SetVobuPtms(b, 3003 + 4 * 45045 + c.jump, 45045);
    AddStream(a, "a.vob");
    AddStream(b, "b.vob");
    SetChapters(c.chapter ? std::vector<int32_t>{0, 4} : std::vector<int32_t>{0});
    ASSERT_EQ(Author(), VobWriteResult::kOk);
    EXPECT_EQ(StartIndexes(), c.starts);
    EXPECT_EQ(TimeResets(), c.resets);
    // C_ELTM of the second file's second VOBU: what its cell presented before it, five VOBUs
    // of 15 frames when the cell runs on from the first file, one when it began in the second.
    const std::vector<uint8_t> out = Output();
    const uint8_t* nav = out.data() + 20 * 2048;
    EXPECT_EQ(TimeCodeToFrames(nav + 0x45), c.chapter ? 15 : 75);
    EXPECT_EQ(std::memcmp(nav + 0x45, nav + kDsiCEltm, 4), 0);
  }
}

TEST_F(TitleVobWriterTest, SegmentSizesAreReadToTheNearestByteAndNeverHang) {
  StreamBuilder b = Vobus(2, 3);
  AddStream(b);
  s.contents().DC_TotalSize[0] = 4 * 2048 + 0.4;  // the fraction rounds away
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  EXPECT_EQ(AuthoringStateOf(s).OutSector, 4);
  s.contents().DC_TotalSize[0] = 0.4;
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  EXPECT_EQ(AuthoringStateOf(s).OutSector, 0);
}

TEST_F(TitleVobWriterTest, AMissingSourceCannotBeOpened) {
  AddSegment(dir.File("missing.vob"), -1, 10);
  EXPECT_EQ(Author(), VobWriteResult::kCannotOpenSource);
  EXPECT_EQ(TitleVobFailureMessage(VobWriteResult::kCannotOpenSource, "a.vob"), "a.vob が開けません.");
}

TEST_F(TitleVobWriterTest, NoVobFileOrASplitIntoAFolderThatIsGoneCannotBeWritten) {
  AddStream(Vobus(4, 4));
  AuthoringStateOf(s).VobFile.Close();
  AuthoringStateOf(s).CurEntry = 0;
  EXPECT_EQ(WriteTitleVob(s, host, 0), VobWriteResult::kCannotWriteVob);
  ASSERT_TRUE(BeginTitleVob(s, 0));
  AuthoringStateOf(s).CurEntry = 0;
  AuthoringStateOf(s).VobSectorLimit = 7;
  AuthoringStateOf(s).OutDir = dir.File("gone") + "/";
  EXPECT_EQ(WriteTitleVob(s, host, 0), VobWriteResult::kCannotWriteVob);
  EXPECT_EQ(AuthoringStateOf(s).OutSector, 7);
}

TEST_F(TitleVobWriterTest, ACancelFromTheProgressWindowStopsTheCopy) {
  AddStream(Vobus(4, 4));
  host.onPump = [this] { s.AbortReq = 1; };
  EXPECT_EQ(Author(), VobWriteResult::kCancelled);
  EXPECT_EQ(AuthoringStateOf(s).OutSector, 1);
}

// The writer looks at a source of more than one buffer's size a buffer at a time, and the
// writes of one go out while it checks the next; these sources span three of them.
constexpr size_t kViewSectors = kIoBufferSize / 2048;

// VOBUs of five sectors over `sectors` sectors (a multiple of five), with a damaged sector
// after the first `damagedAt` sectors when that is not 0.
StreamBuilder LongSource(size_t sectors, size_t damagedAt = 0) {
  StreamBuilder b;
  VobuPlan plan;
  plan.packsPerVobu = 4;
  plan.cellStarts = {};
  if (damagedAt == 0) {
    b.AppendVobus(static_cast<int>(sectors / 5), plan);
    return b;
  }
  b.AppendVobus(static_cast<int>(damagedAt / 5), plan);
  b.AppendDamagedSector(0x5A);
  plan.firstScr = static_cast<uint32_t>(damagedAt / 5) * plan.scrStep;
  b.AppendVobus(static_cast<int>((sectors - damagedAt) / 5), plan);
  return b;
}

TEST_F(TitleVobWriterTest, ATitleOfSeveralBuffersSplitInsideThemIsWrittenInOrder) {
  const StreamBuilder src = LongSource(2 * kViewSectors + 1000);
  AddStream(src);
  AuthoringStateOf(s).VobSectorLimit = 5001;  // a split inside each of the first two buffers
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  const std::vector<uint8_t> out = Output();
  ASSERT_EQ(out.size(), src.size());
  size_t navs = 0;
  for (size_t i = 0; i < Sectors(out); ++i) {
    if (IsNavPack(At(out, i))) {
      ASSERT_EQ(i % 5, 0u);
      EXPECT_EQ(ReadNav(At(out, i)).dsi.dsi_gi.nv_pck_lbn, i);
      EXPECT_EQ(AuthoringStateOf(s).VobuVobNo[navs], i / 5001 + 1) << i;
      ++navs;
    } else {
      ASSERT_EQ(std::memcmp(At(out, i), src.sector(i), 2048), 0) << i;
    }
  }
  EXPECT_EQ(navs, src.SectorCount() / 5);
  EXPECT_EQ(ReadWholeFile(TitleVobPath(AuthoringStateOf(s), 0, 1)).size(), 5001u * 2048);
}

// A write that fails stops the title there: no damaged pack behind it is asked about, in the
// same buffer or a later one, and a cancel or a damaged pack behind it does not hide it.
TEST_F(TitleVobWriterTest, AFailedWriteEndsTheTitleBeforeAnyLaterQuestionOrCancel) {
  struct Case {
    size_t damagedAt;  // 0: none
    bool cancel;       // in the second buffer
  };
  for (const Case& c : {Case{3000, false}, Case{kViewSectors + 2000, false}, Case{0, true}}) {
    SCOPED_TRACE(testing::Message() << "damaged at " << c.damagedAt << ", cancel " << c.cancel);
    s.contents().DC_ListNum[0] = 0;
    s.AskBadPack = 1;
    s.AbortReq = 0;
    host.messages.clear();
    host.answers = {ui::MsgAnswer::Yes};
    int pumps = 0;
    host.onPump = [&] {
      if (++pumps == 2 && c.cancel) s.AbortReq = 1;
    };
    AddStream(LongSource(2 * kViewSectors + 1000, c.damagedAt));
    VobWriteResult r;
    {
      FileSizeLimit limit(size_t{1} << 20);  // 512 sectors
      if (!limit.active()) GTEST_SKIP() << "cannot limit the file size here";
      r = Author();
    }
    EXPECT_EQ(r, VobWriteResult::kCannotWriteVob);
    EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
    EXPECT_LE(ReadWholeFile(TitleVobPath(AuthoringStateOf(s), 0, 1)).size(), size_t{1} << 20);
  }
  s.AbortReq = 0;
}

// A cancel between two buffers: the first is written whole before the writer returns, and
// nothing of the second.
TEST_F(TitleVobWriterTest, ACancelBetweenBuffersReturnsWithTheFirstWrittenWhole) {
  const StreamBuilder src = LongSource(2 * kViewSectors + 1000);
  AddStream(src);
  int pumps = 0;
  host.onPump = [&] {
    if (++pumps == 2) s.AbortReq = 1;
  };
  EXPECT_EQ(Author(), VobWriteResult::kCancelled);
  s.AbortReq = 0;
  EXPECT_EQ(AuthoringStateOf(s).OutSector, static_cast<int32_t>(kViewSectors + 1));
  const std::vector<uint8_t> out = ReadWholeFile(TitleVobPath(AuthoringStateOf(s), 0, 1));
  ASSERT_EQ(Sectors(out), kViewSectors);
  for (size_t i = 0; i < kViewSectors; ++i) {
    if (i % 5 != 0) ASSERT_EQ(std::memcmp(At(out, i), src.sector(i), 2048), 0) << i;
  }
}

TEST_F(TitleVobWriterTest, The262145thVobuOfATitleIsRefused) {
  AddStream(Vobus(4, 4));
  ASSERT_TRUE(BeginTitleVob(s, 0));
  AuthoringStateOf(s).CurEntry = 0;
  AuthoringStateOf(s).VobuCount = kVobuSlots - 1;
  EXPECT_EQ(WriteTitleVob(s, host, 0), VobWriteResult::kTooManyVobus);
  EXPECT_EQ(AuthoringStateOf(s).VobuCount, kVobuSlots);
}

TEST_F(TitleVobWriterTest, The256thCellIsRefused) {
  for (int cells : {255, 256}) {
    SCOPED_TRACE(std::to_string(cells) + " cells");
    s.contents().DC_ListNum[0] = 0;
    std::vector<int> starts(static_cast<size_t>(cells));
    for (int i = 0; i < cells; ++i) starts[static_cast<size_t>(i)] = i;
    AddStream(Vobus(cells, 0, starts), "cells.vob");
    EXPECT_EQ(Author(), cells == 255 ? VobWriteResult::kOk : VobWriteResult::kTooManyCells);
    EXPECT_EQ(s.programTable().PrgNum[0], 255);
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
  EXPECT_NE(host.messages[0].text.find("PACK No.=0000000Ch"), std::string::npos) << host.messages[0].text;
  EXPECT_EQ(host.messages[0].caption, ui::kCaptionConfirm);
  EXPECT_EQ(s.BadPackNum, 0);
  EXPECT_EQ(TitleVobFailureMessage(VobWriteResult::kStoppedAtBadPack, "a.vob"),
            "処理を中止しました（a.vob の内容が異常です）.");

  host.messages.clear();
  host.answers = {ui::MsgAnswer::Yes};
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(s.AskBadPack, 0);
  EXPECT_EQ(s.BadPackNum, 2);
  const std::vector<uint8_t> out = Output();
  ASSERT_EQ(out.size(), b.size());
  EXPECT_EQ(std::memcmp(At(out, 12), b.sector(12), 2048), 0);
  EXPECT_EQ(std::memcmp(At(out, 17), b.sector(17), 2048), 0);
  EXPECT_EQ(ReadNav(At(out, 13)).dsi.dsi_gi.nv_pck_lbn, 13u);
}

TEST_F(TitleVobWriterTest, FinishTitleClosesTheLastCellAndCountsTheTimesAtTheTitlesRate) {
  using Tc = std::vector<uint8_t>;
  struct Case {
    TvSystem system;
    int64_t ticks[3];  // each cell's presented time
    Tc cells[3];
    Tc total;
  };
  const Case cases[] = {
      // 15 frames of 29.97 Hz are 15 time code frames, not 16; one frame stays one; an hour and
      // 29.97 frames round up to the next second. The cells are counted from the rounded
      // running time, so they add up to the title's time.
      {TvSystem::k525_60,
       {45045, 3003, 324000000 + 89910},
       {{0x00, 0x00, 0x00, 0xD5}, {0x00, 0x00, 0x00, 0xC1}, {0x01, 0x00, 0x01, 0xC0}},
       {0x01, 0x00, 0x01, 0xD6}},
      // 25 Hz: 12 frames, 1 frame, 24 frames and the 25-frame rate bits.
      {TvSystem::k625_50,
       {43200, 3600, 86400},
       {{0x00, 0x00, 0x00, 0x52}, {0x00, 0x00, 0x00, 0x41}, {0x00, 0x00, 0x00, 0x64}},
       {0x00, 0x00, 0x01, 0x52}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.system));
    ProgramTable& prg = s.programTable();
    prg.PrgNum[0] = 3;
    prg.PrgChapterFlg[0][0] = 1;
    prg.PrgChapterFlg[0][2] = 1;
    AuthoringStateOf(s).VideoSystem[0] = c.system;
    for (int i = 0; i < 3; ++i) AuthoringStateOf(s).CellPlayTicks[i] = c.ticks[i];
    AuthoringStateOf(s).LastNavSector = 900;
    AuthoringStateOf(s).OutSector = 950;
    FinishTitle(s, 0);

    EXPECT_EQ(prg.EndIndex[0][2], 900);
    EXPECT_EQ(prg.PackEndIndex[0][2], 949);
    EXPECT_EQ(prg.StartIndex[0][3], 950);
    EXPECT_EQ(prg.ChapterNumNew[0], 2);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Tc(prg.TimeCode[0][i], prg.TimeCode[0][i] + 4), c.cells[i]) << "cell " << i + 1;
    EXPECT_EQ(Tc(prg.TotalTime[0], prg.TotalTime[0] + 4), c.total);
  }
  // The play time in milliseconds is each cell's own (here of the 25 Hz case).
  EXPECT_EQ(std::vector<int32_t>(s.programTable().Time[0][2], s.programTable().Time[0][2] + 4),
            (std::vector<int32_t>{0, 0, 0, 960}));
  EXPECT_EQ(std::vector<int32_t>(s.programTable().Time[0][0], s.programTable().Time[0][0] + 4),
            (std::vector<int32_t>{0, 0, 0, 480}));
}

// 121 one-VOBU chapters of a 60 s title, the last VOBU of one picture: every cell gets what its
// VOBU presents, and the cells add up to the title's time. A VOBU whose end lies before its
// start presents nothing.
TEST_F(TitleVobWriterTest, ManyShortCellsAddUpToWhatTheirVobusPresent) {
  StreamBuilder b = Vobus(122, 1);
  SetVobuPtms(b, 3003, 45045);
  PutBE32(b.sector(2 * 120) + 0x3D, 3003 + 120 * 45045 + 3003);  // VOBU 120: one picture
  PutBE32(b.sector(2 * 121) + 0x3D, 0);                          // VOBU 121: ends before it starts
  AddStream(b);
  std::vector<int32_t> every(122);
  for (int v = 0; v < 122; ++v) every[static_cast<size_t>(v)] = v;
  SetChapters(every);
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  const ProgramTable& prg = s.programTable();
  ASSERT_EQ(prg.PrgNum[0], 122);
  int frames = 0;
  for (int c = 0; c < 122; ++c) {
    const uint8_t* tc = prg.TimeCode[0][c];
    EXPECT_EQ(tc[0] | tc[1] | tc[2], 0) << "cell " << c + 1;
    EXPECT_EQ(tc[3] & 0xC0, 0xC0);
    const int f = (tc[3] >> 4 & 3) * 10 + (tc[3] & 0x0F);
    // 15.015 frames each: 15, and a 16th where the running time passes a whole frame.
    if (c < 120) {
      EXPECT_TRUE(f == 15 || f == 16) << "cell " << c + 1 << ": " << f;
    }
    frames += f;
  }
  EXPECT_EQ(prg.TimeCode[0][120][3], 0xC1) << "one picture, one frame";
  EXPECT_EQ(prg.TimeCode[0][121][3], 0xC0);
  // 120 x 45,045 + 3,003 ticks: 60.1 s, 1,803 frames, the sum of the cells.
  EXPECT_EQ(frames, 1803);
  EXPECT_EQ(std::vector<uint8_t>(prg.TotalTime[0], prg.TotalTime[0] + 4),
            (std::vector<uint8_t>{0x00, 0x01, 0x00, 0xC3}));
}

// A video pack whose payload (from byte 23) starts with `header`.
void PutVideoPayload(uint8_t* pack, const std::vector<uint8_t>& header) {
  std::memcpy(pack + 23, header.data(), header.size());
}

TEST_F(TitleVobWriterTest, PictureSizeIsReadAndOpenGopsAfterForcedCellsAreMarkedBroken) {
  struct Case {
    int32_t brokenLink;
    uint8_t gopFlags;  // byte 7 of the GOP header
    uint8_t expected;
  };
  for (const Case& c : {Case{1, 0x00, 0x20}, Case{1, 0x40, 0x40}, Case{0, 0x00, 0x00}}) {
    SCOPED_TRACE("DC_BrokenLink " + std::to_string(c.brokenLink) + ", flags " + std::to_string(c.gopFlags));
    TempDir sub("title_vob_gop");
    AuthoringStateOf(s).OutDir = sub.path() + "/";
    s.contents().DC_ListNum[0] = 0;
    s.contents().DC_BrokenLink = c.brokenLink;
    StreamBuilder b = Vobus(4, 3);
    PutVideoPayload(b.sector(1), {0x00, 0x00, 0x01, 0xB3, 0x2D, 0x01, 0xE0, 0x33});  // 720 x 480
    const std::vector<uint8_t> gop = {0x00, 0x00, 0x01, 0xB8, 0x00, 0x08, 0x00, c.gopFlags};
    PutVideoPayload(b.sector(1) + 100, gop);  // in the first segment: never marked
    PutVideoPayload(b.sector(9), gop);
    const std::string path = dir.File("gop.vob");
    ASSERT_TRUE(b.WriteTo(path));
    AddSegment(path, -1, 8);
    AddSegment(path, 8, 8);
    ASSERT_EQ(Author(), VobWriteResult::kOk);
    EXPECT_EQ(AuthoringStateOf(s).SeqHSize, 720);
    EXPECT_EQ(AuthoringStateOf(s).SeqVSize, 480);
    EXPECT_EQ(TimeResets(), (std::vector<int32_t>{1, 2}));
    const std::vector<uint8_t> out = Output();
    EXPECT_EQ(At(out, 9)[23 + 7], c.expected);
    EXPECT_EQ(At(out, 1)[123 + 7], c.gopFlags);
  }
}

}  // namespace
}  // namespace nemra::test
