/*
 * Runs the title VOB writer over a recorded disc and over built streams, then checks the sectors
 * it wrote and the tables it filled. A test puts segments, chapters and options into the session,
 * calls Author(), and reads back Output(), the program table and the authoring state. That set-up
 * has to come first, because Author() derives the pack total from the segment list and runs the
 * whole title in one call. In the built streams a VOBU is four sectors long, so VOBU n has its NAV
 * pack at sector 4n.
 */
#include <algorithm>

#include "authoring/authoring_state.h"
#include "authoring/title_vob_writer_fixture.h"
#include "format/nav_pack.h"
#include "format/time_code.h"

namespace nemra::test {
namespace {

const std::string kDvd43Vob = "dvd43/VIDEO_TS/VTS_01_1.VOB";
// Also the segment size handed to AddSegment, from which Author() computes PackTotal, so it has to
// match the length of the test file.
constexpr size_t kDvd43Sectors = 510;

// The 33-bit SCR base (low 32 bits) and the 9-bit extension, read from the pack header bits.
struct Clock {
  uint32_t base, ext;
};
Clock ReadClock(const uint8_t* s) {
  // The operands are 64 bits wide because the top three clock bits are shifted up to bit 32.
  const uint64_t b4 = s[4], b5 = s[5], b6 = s[6], b7 = s[7], b8 = s[8], b9 = s[9];
  // The shifts step over the marker bits that sit between the groups of clock bits. Example: bytes
  // 6 to 8 of 0x0D, 0x7E and 0x44 give 32768 + 8192 + 4032 + 8 = 45000, half a second at 90 kHz.
  const uint64_t base = (((b4 >> 3) & 7) << 30) | ((b4 & 3) << 28) | (b5 << 20) | ((b6 >> 3) << 15) | ((b6 & 3) << 13) |
                        (b7 << 5) | (b8 >> 3);
  return {static_cast<uint32_t>(base), static_cast<uint32_t>(((b8 & 3) << 7) | (b9 >> 1))};
}

// Reads the PCI copy of the elapsed time: 0x45 is 24 bytes into the PCI that ReadNav decodes from
// 0x2D, the field libdvdread calls e_eltm.
int CeltFrames(const uint8_t* nav) { return TimeCodeToFrames(nav + 0x45); }
// VOBU_E_PTM - VOBU_S_PTM of a NAV pack.
uint32_t VobuSpan(const uint8_t* nav) { return GetBE32(nav + 0x3D) - GetBE32(nav + 0x39); }

// dvd43 copied whole as one title with chapters at VOBUs 0 and 10.
class Dvd43CopyTest : public TitleVobWriterTest {
 protected:
  void SetUp() override {
    in = ReadWholeFile(TestData(kDvd43Vob));
    // A fatal failure in SetUp keeps the test body from running, so the tests below can index in,
    // out and navs without checking the sizes again.
    ASSERT_EQ(Sectors(in), kDvd43Sectors);
    AddSegment(TestData(kDvd43Vob), -1, kDvd43Sectors);
    SetChapters({0, 10});
    ASSERT_EQ(Author(), VobWriteResult::kOk);
    out = Output();
    ASSERT_EQ(Sectors(out), kDvd43Sectors);
    navs = NavSectors(in);
    ASSERT_EQ(navs.size(), 21u);
    // The NAV packs sit at the same sectors in source and copy, which is why the tests use one
    // sector number for both buffers.
    ASSERT_EQ(NavSectors(out), navs);
    // Cells where the source's C_ELTM is zero or a chapter starts; here VOBUs 0, 5, 10, 15.
    for (size_t v = 0; v < navs.size(); ++v)
      if (CeltFrames(At(in, navs[v])) == 0 || v == 0 || v == 10) cellVobus.push_back(v);
    ASSERT_EQ(cellVobus, (std::vector<size_t>{0, 5, 10, 15}));
  }
  // The 1-based cell of VOBU v.
  int CellOf(size_t v) const {
    // upper_bound counts the cell starts at or before v. With starts 0, 5, 10 and 15, VOBU 4 gives
    // 1, VOBU 5 gives 2 and VOBU 20 gives 4.
    return static_cast<int>(std::upper_bound(cellVobus.begin(), cellVobus.end(), v) - cellVobus.begin());
  }

  std::vector<uint8_t> in, out;
  std::vector<size_t> navs, cellVobus;
};

TEST_F(Dvd43CopyTest, OneFileWhoseCellsStartAtClockResetsAndChapters) {
  EXPECT_FALSE(FileExists(TitleVobPath(AuthoringStateOf(s), 0, 2)));
  const ProgramTable& prg = s.programTable();
  ASSERT_EQ(prg.PrgNum[0], 4);
  for (size_t c = 0; c < cellVobus.size(); ++c) {
    SCOPED_TRACE("cell " + std::to_string(c + 1));
    const size_t first = navs[cellVobus[c]];
    const size_t nextVobu = c + 1 < cellVobus.size() ? cellVobus[c + 1] : navs.size();
    // The last cell has no following NAV pack to stop at, so it runs to the last sector of the
    // title.
    const size_t last = c + 1 < cellVobus.size() ? navs[nextVobu] - 1 : kDvd43Sectors - 1;
    EXPECT_EQ(prg.StartIndex[0][c], static_cast<int32_t>(first));
    // EndIndex is the NAV pack of the cell's last VOBU, while PackEndIndex is the last sector of
    // that VOBU.
    EXPECT_EQ(prg.EndIndex[0][c], static_cast<int32_t>(navs[nextVobu - 1]));
    EXPECT_EQ(prg.PackEndIndex[0][c], static_cast<int32_t>(last));
    // The first cell's clock starts at zero; the others continue it.
    EXPECT_EQ(prg.PrgTimeReset[0][c], c == 0 ? 1 : 0);
    EXPECT_EQ(prg.PrgChapterFlg[0][c], cellVobus[c] == 0 || cellVobus[c] == 10 ? 1 : 0);
    // The cell plays what its VOBUs present.
    uint32_t presented = 0;
    for (size_t v = cellVobus[c]; v < nextVobu; ++v) presented += VobuSpan(At(in, navs[v]));
    EXPECT_EQ(prg.Time[0][c][0], 0);
    EXPECT_EQ(prg.Time[0][c][1], 0);
    // Elements 2 and 3 hold whole seconds and the remaining milliseconds. For example, 225000
    // ticks give 225000 / 90000 = 2 and 225000 / 90 % 1000 = 500.
    EXPECT_EQ(prg.Time[0][c][2], static_cast<int32_t>(presented / 90000u));
    EXPECT_EQ(prg.Time[0][c][3], static_cast<int32_t>(presented / 90u % 1000u));
  }
  // The slot after the last cell holds the sector count of the title, one past its final sector.
  EXPECT_EQ(prg.StartIndex[0][4], static_cast<int32_t>(kDvd43Sectors));
  EXPECT_EQ(prg.ChapterNumNew[0], 2);
  EXPECT_EQ(prg.TotalSize[0], static_cast<double>(kDvd43Sectors * 2048));
}

TEST_F(Dvd43CopyTest, EveryNavPackIsFittedToItsPlaceAndEveryOtherPackCopied) {
  const ProgramTable& prg = s.programTable();
  uint64_t cellPresented = 0;
  for (size_t v = 0; v < navs.size(); ++v) {
    SCOPED_TRACE("VOBU " + std::to_string(v));
    const size_t sec = navs[v];
    const int cell = CellOf(v);
    // The reset has to come before the comparison, so that the first VOBU of a cell is expected at
    // zero.
    if (std::find(cellVobus.begin(), cellVobus.end(), v) != cellVobus.end()) cellPresented = 0;
    const NavRead n = ReadNav(At(out, sec));
    EXPECT_EQ(n.pci.pci_gi.nv_pck_lbn, sec);
    EXPECT_EQ(n.dsi.dsi_gi.nv_pck_lbn, sec);
    const size_t next = v + 1 < navs.size() ? navs[v + 1] : kDvd43Sectors;
    // VOBU_EA is relative to the NAV pack and names the last sector of the VOBU, hence the + 1 to
    // reach the next one.
    EXPECT_EQ(sec + n.dsi.dsi_gi.vobu_ea + 1, next);
    EXPECT_EQ(n.dsi.dsi_gi.vobu_vob_idn, cell);  // mode 0: every cell its own VOB
    EXPECT_EQ(n.dsi.dsi_gi.vobu_c_idn, 1);
    // C_ELTM counts what the cell presented before this VOBU, at 30 frames a second; the
    // source's own cells are the same here, and its C_ELTM (from dvdauthor) agrees.
    const int expected = static_cast<int>((cellPresented * 30 + 45000) / 90000);
    // The expected count is rounded to the nearest frame by the added 45000, half of the divisor.
    // With 45000 ticks presented it is (1350000 + 45000) / 90000 = 15.
    EXPECT_EQ(Frames(n.pci.pci_gi.e_eltm), expected);
    EXPECT_EQ(Frames(n.dsi.dsi_gi.c_eltm), expected);
    EXPECT_EQ(Frames(n.pci.pci_gi.e_eltm), CeltFrames(At(in, sec)));
    // The top two bits of the frame byte are the rate code, and both set means 30 frames a second.
    // Frames() masks them off, so they need a check of their own.
    EXPECT_EQ(n.pci.pci_gi.e_eltm.frame_u & 0xC0, 0xC0);
    // Added after the checks because the elapsed time covers the VOBUs before this one, not this
    // one itself.
    cellPresented += VobuSpan(At(in, sec));
    EXPECT_EQ(Frames(n.pci.pci_gi.e_eltm) == 0, prg.StartIndex[0][cell - 1] == static_cast<int32_t>(sec));
    EXPECT_EQ(GetBE32(At(out, sec) + kPciVobuUopCtl), 0u);
    EXPECT_EQ(GetBE16(At(out, sec) + kNavMarker), 0u);
    EXPECT_EQ(GetBE16(At(out, sec) + kNavWriterMarker), kMarkerWrittenHere);
  }
  for (size_t i = 0; i < kDvd43Sectors; ++i) {
    if (!IsNavPack(At(in, i))) {
      ASSERT_EQ(std::memcmp(At(in, i), At(out, i), 2048), 0) << "sector " << i;
    }
  }
}

TEST_F(Dvd43CopyTest, TheWritersVobuTablesAndTimeMapFollowTheCopy) {
  const AuthoringState& au = AuthoringStateOf(s);
  for (size_t v = 0; v < navs.size(); ++v) {
    SCOPED_TRACE("VOBU " + std::to_string(v));
    const NavRead n = ReadNav(At(out, navs[v]));
    EXPECT_EQ(au.VobuAdr[v], navs[v]);
    EXPECT_EQ(au.VobuCellNo[v], CellOf(v));
    // This table stays at 1 throughout the title, although the VOB id in the DSI goes up with the
    // cell.
    EXPECT_EQ(au.VobuVobNo[v], 1);
    EXPECT_EQ(au.VobuSPtm[v], n.pci.pci_gi.vobu_s_ptm);
    EXPECT_EQ(au.VobuEPtm[v], n.pci.pci_gi.vobu_e_ptm);
  }
  EXPECT_EQ(au.VobuCount, 21);
  EXPECT_EQ(au.OutSector, static_cast<int32_t>(kDvd43Sectors));
  EXPECT_EQ(au.PackDone, au.PackTotal);
  EXPECT_EQ(au.LastNavSector, 497);
  EXPECT_EQ(au.LastVideoVobu, 20);
  EXPECT_EQ(au.SeqHSize, 720);
  EXPECT_EQ(au.SeqVSize, 480);
  EXPECT_EQ(au.CurEntry, 1);
  // 10 s of material: a time map entry every 3 s, each at a NAV pack.
  const ProgramTable& prg = s.programTable();
  ASSERT_EQ(au.TmapCount, 3);
  EXPECT_EQ(au.TmapEntry[0] & kTmapEntryJump, 0u);
  for (int i = 0; i < au.TmapCount; ++i) {
    // The jump flag shares the word with the sector number and has to be masked off before the
    // sector is used.
    const uint32_t sec = au.TmapEntry[i] & ~kTmapEntryJump;
    EXPECT_TRUE(std::find(navs.begin(), navs.end(), sec) != navs.end()) << sec;
    // The clock can be read from the source because the copy left the sector numbers unchanged.
    const uint32_t t = ReadClock(At(in, sec)).base;
    // Entry i is due at 3 * (i + 1) seconds and may miss by half a second, as it has to fall on a
    // NAV pack. For i = 1 the range is 495000 to 585000.
    EXPECT_GE(t, static_cast<uint32_t>(270000 * (i + 1)) - 45000u);
    EXPECT_LE(t, static_cast<uint32_t>(270000 * (i + 1)) + 45000u);
    // The first entry after a cell start marks the discontinuity.
    if (i > 0) {
      const uint32_t prev = au.TmapEntry[i - 1] & ~kTmapEntryJump;
      bool cellStarted = false;
      for (int c = 0; c < prg.PrgNum[0]; ++c) {
        const uint32_t start = static_cast<uint32_t>(prg.StartIndex[0][c]);
        // A cell that starts exactly on this entry's sector counts here, while one on the previous
        // entry's sector belonged to that entry.
        cellStarted = cellStarted || (start > prev && start <= sec);
      }
      EXPECT_EQ((au.TmapEntry[i] & kTmapEntryJump) != 0, cellStarted) << i;
    }
  }
}

// Two segments of dvd43: VOBUs 0-9 from the file's start, then VOBUs 12-20 from sector 326.
// The second segment forces a cell whose C_ELTM is rebased to its first VOBU.
TEST_F(TitleVobWriterTest, Dvd43SegmentStartForcesACellAndRebasesCellTime) {
  const std::vector<uint8_t> in = ReadWholeFile(TestData(kDvd43Vob));
  AddSegment(TestData(kDvd43Vob), -1, 272);
  // Leaves out source sectors 272 to 325, so a later source sector lands 54 lower in the output,
  // and 398 becomes 344.
  AddSegment(TestData(kDvd43Vob), 326, kDvd43Sectors - 326);
  // Chapters count output VOBUs: number 10 is the first VOBU of the second segment, which is VOBU
  // 12 in the source.
  SetChapters({0, 10});
  ASSERT_EQ(Author(), VobWriteResult::kOk);

  const std::vector<uint8_t> out = Output();
  constexpr size_t kShift = 326 - 272;
  ASSERT_EQ(Sectors(out), kDvd43Sectors - kShift);
  // Source cells at sectors 0, 135; the forced one at 272 (a chapter); source 398 at 344.
  EXPECT_EQ(StartIndexes(), (std::vector<int32_t>{0, 135, 272, 398 - kShift}));
  // The codes tell how a cell's clock begins: 1 at zero, 0 running on from the cell before, 2 for
  // a cell the writer was made to start.
  EXPECT_EQ(TimeResets(), (std::vector<int32_t>{1, 0, 2, 0}));
  EXPECT_EQ(ChapterFlags(), (std::vector<int32_t>{1, 0, 1, 0}));
  EXPECT_EQ(s.programTable().EndIndex[0][1], 245);
  EXPECT_EQ(s.programTable().PackEndIndex[0][1], 271);
  // The forced cell carries the cell start marker in its NAV pack, the same marker that starts a
  // cell when it is found in a source.
  EXPECT_EQ(GetBE16(At(out, 272) + kNavMarker), kMarkerCellStart);
  EXPECT_EQ(AuthoringStateOf(s).CurEntry, 2);

  const int base = CeltFrames(At(in, 326));
  // The base has to be non-zero, or the checks below would pass without any rebasing. With 30, a
  // source count of 45 frames must come out as 15.
  ASSERT_EQ(base, 30);
  for (size_t src : {326, 351, 375}) {
    const NavRead n = ReadNav(At(out, src - kShift));
    EXPECT_EQ(n.pci.pci_gi.nv_pck_lbn, src - kShift);
    EXPECT_EQ(Frames(n.pci.pci_gi.e_eltm), CeltFrames(At(in, src)) - base) << src;
    EXPECT_EQ(Frames(n.dsi.dsi_gi.c_eltm), CeltFrames(At(in, src)) - base) << src;
    EXPECT_EQ(n.pci.pci_gi.e_eltm.frame_u & 0xC0, 0xC0);
  }
  // The next source cell starts at C_ELTM zero and is left as read.
  EXPECT_EQ(CeltFrames(At(out, 398 - kShift)), 0);
  // The rebasing ends with the forced cell, so VOBUs after the next source cell start keep their
  // source time.
  EXPECT_EQ(CeltFrames(At(out, 419 - kShift)), CeltFrames(At(in, 419)));
}

// Runs of VOBUs (3 packs after each NAV pack, 0.5 s apart) with per-VOBU changes.
StreamBuilder Vobus(int count, std::function<void(int, NavFields&)> adjust = {}, std::vector<int> cellStarts = {0}) {
  StreamBuilder b;
  VobuPlan plan;
  // Starting the clock at zero makes the first cell a reset of kind 1 in the tests that use this
  // helper.
  plan.firstScr = 0;
  plan.cellStarts = std::move(cellStarts);
  plan.adjust = std::move(adjust);
  b.AppendVobus(count, plan);
  return b;
}

TEST_F(TitleVobWriterTest, WrittenMarkersStartCellsAndChapterMarkersAreCleared) {
  // The cell marker on VOBU 3 opens a cell at sector 12. The chapter marker on VOBU 5 opens none,
  // and the loop below expects it gone from sector 20.
  AddStream(Vobus(8, [](int v, NavFields& n) {
    if (v == 3) n.marker = kMarkerCellStart;
    if (v == 5) n.marker = kMarkerChapterStart;
  }));
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  EXPECT_EQ(StartIndexes(), (std::vector<int32_t>{0, 12}));
  EXPECT_EQ(TimeResets(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(ChapterFlags(), (std::vector<int32_t>{1, 0}));
  const std::vector<uint8_t> out = Output();
  for (size_t sec : NavSectors(out)) {
    EXPECT_EQ(GetBE16(At(out, sec) + kNavMarker), sec == 12 ? kMarkerCellStart : 0u) << sec;
    EXPECT_EQ(GetBE16(At(out, sec) + kNavWriterMarker), kMarkerWrittenHere) << sec;
  }
}

TEST_F(TitleVobWriterTest, ClockJumpsForceCellsOnlyAtChapters) {
  // SCR jumps by 10 s before VOBUs 3 and 6; chapters at 6 and 9. VOBU 12 restarts at zero.
  StreamBuilder b = Vobus(12, [](int v, NavFields& n) { n.scr += (v >= 3 ? 900000u : 0u) + (v >= 6 ? 900000u : 0u); });
  VobuPlan restart;
  restart.firstScr = 0;
  b.AppendVobus(2, restart);
  AddStream(b);
  SetChapters({0, 6, 9});
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  // The jump at VOBU 3, sector 12, starts no cell because no chapter is there. The chapter at VOBU
  // 9 starts one at sector 36 without any jump, so its reset code is 0.
  EXPECT_EQ(StartIndexes(), (std::vector<int32_t>{0, 24, 36, 48}));
  EXPECT_EQ(TimeResets(), (std::vector<int32_t>{1, 2, 0, 1}));
  EXPECT_EQ(ChapterFlags(), (std::vector<int32_t>{1, 1, 1, 0}));
}

struct IdCase {
  int32_t mode;
  std::vector<std::pair<int, int>> ids;  // VOB id and cell id per cell
};

// Mode 4 gives each cell a VOB of its own, and mode 5 keeps one VOB and counts cells. Modes 6 and
// 7 open a new VOB where the reset code is not 0 and otherwise count on within the VOB, so the
// third cell becomes cell 2 of VOB 2.
TEST_F(TitleVobWriterTest, VobAndCellIdsFollowTheNumberingMode) {
  // Cells at VOBUs 0 (clock at zero), 2 (forced by its marker), 4 (C_ELTM zero, clock runs on).
  const std::vector<IdCase> cases = {
      {4, {{1, 1}, {2, 1}, {3, 1}}},
      {5, {{1, 1}, {1, 2}, {1, 3}}},
      {6, {{1, 1}, {2, 1}, {2, 2}}},
      {7, {{1, 1}, {2, 1}, {2, 2}}},
      {0, {{0x77, 0x55}, {0x77, 0x55}, {0x77, 0x55}}},  // not renumbered: left as read
  };
  for (const IdCase& c : cases) {
    SCOPED_TRACE("DC_VobCellId " + std::to_string(c.mode));
    TempDir sub("title_vob_ids");
    // The session is reused between the cases, so each gets a fresh folder and an empty segment
    // list. Output() joins whatever numbered VOB files it finds, and leftovers would be read
    // along.
    AuthoringStateOf(s).OutDir = sub.path() + "/";
    s.contents().DC_ListNum[0] = 0;
    StreamBuilder b = Vobus(6,
                            [](int v, NavFields& n) {
                              if (v == 2) n.marker = kMarkerCellStart;
                            },
                            {0, 4});
    for (size_t sec = 0; sec < b.SectorCount(); ++sec) {
      if (!IsNavPack(b.sector(sec))) continue;
      // Distinctive ids show whether the writer replaced them or left them as read.
      PutBE16(b.sector(sec) + kDsiVobuVobIdn, 0x77);
      PutBE16(b.sector(sec) + kDsiVobuCIdn, 0x55);
    }
    AddStream(b, "ids.vob");
    s.contents().DC_VobCellId[0] = c.mode;
    ASSERT_EQ(Author(), VobWriteResult::kOk);
    // The expected ids hold only for this cell layout, so it is confirmed before they are
    // compared.
    ASSERT_EQ(TimeResets(), (std::vector<int32_t>{1, 2, 0}));
    const std::vector<uint8_t> out = Output();
    const std::vector<size_t> navs = NavSectors(out);
    ASSERT_EQ(navs.size(), 6u);
    for (size_t v = 0; v < navs.size(); ++v) {
      // The three cells are two VOBUs long, so v / 2 picks the cell: VOBU 3 belongs to the second
      // pair.
      const auto [vob, cell] = c.ids[v / 2];
      EXPECT_EQ(GetBE16(At(out, navs[v]) + kDsiVobuVobIdn), static_cast<uint32_t>(vob)) << v;
      EXPECT_EQ(GetBE16(At(out, navs[v]) + kDsiVobuCIdn), static_cast<uint32_t>(cell)) << v;
    }
  }
}

TEST_F(TitleVobWriterTest, UserOperationsAreLiftedOnlyWhenAsked) {
  for (int32_t freeOp : {0, 1}) {
    SCOPED_TRACE("DC_FreeOp " + std::to_string(freeOp));
    TempDir sub("title_vob_uop");
    AuthoringStateOf(s).OutDir = sub.path() + "/";
    s.contents().DC_ListNum[0] = 0;
    StreamBuilder b = Vobus(2);
    PutBE32(b.sector(0) + kPciVobuUopCtl, 0x01FE0003);
    PutBE32(b.sector(4) + kPciVobuUopCtl, 0x01FE0003);
    // Filled with a non-zero pattern so that a field the writer clears can be told from one it
    // leaves alone. The clearing is expected with either value of DC_FreeOp.
    std::memset(b.sector(4) + kPciNsmlAgli, 0xAB, kPciNsmlAgliLen);
    std::memset(b.sector(4) + kDsiSmlPbi, 0xAB, kDsiSmlPbiHeadLen);
    std::memset(b.sector(4) + kDsiSmlAgli, 0xAB, kDsiSmlAgliLen);
    std::memset(b.sector(4) + kDsiVobuSri, 0xAB, kDsiVobuSriLen);
    AddStream(b, "uop.vob");
    s.contents().DC_FreeOp[0] = freeOp;
    ASSERT_EQ(Author(), VobWriteResult::kOk);
    const std::vector<uint8_t> out = Output();
    // The mask set above survives unless DC_FreeOp is 1, in which case it is zeroed.
    EXPECT_EQ(GetBE32(At(out, 4) + kPciVobuUopCtl), freeOp == 1 ? 0u : 0x01FE0003u);
    const uint8_t* nav = At(out, 4);
    EXPECT_TRUE(
        std::all_of(nav + kPciNsmlAgli, nav + kPciNsmlAgli + kPciNsmlAgliLen, [](uint8_t x) { return x == 0; }));
    EXPECT_TRUE(std::all_of(nav + kDsiSmlPbi, nav + kDsiSmlPbi + kDsiSmlPbiHeadLen, [](uint8_t x) { return x == 0; }));
    EXPECT_TRUE(std::all_of(nav + kDsiSmlAgli, nav + kDsiSmlAgli + kDsiSmlAgliLen, [](uint8_t x) { return x == 0; }));
    // VOBU_SRI is the VOBU pointer pass's business.
    EXPECT_TRUE(
        std::all_of(nav + kDsiVobuSri, nav + kDsiVobuSri + kDsiVobuSriLen, [](uint8_t x) { return x == 0xAB; }));
  }
}

}  // namespace
}  // namespace nemra::test
