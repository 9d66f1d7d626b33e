// The VTSI chapter reader: against libdvdread on the dvdauthor fixtures, on crafted chain
// tables, and on damaged files.
#include "input/vtsi_chapters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/dvdread_chapters.h"
#include "support/test_paths.h"
#include "support/vtsi_builder.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using test::BuildVtsi;
using test::Cells;
using test::ChainPlan;
using test::WriteBytes;

std::vector<int32_t> Sectors(const VtsiChapters& c) {
  // Copies only the entries in use; what lies beyond chapterSectorNum is not part of the result.
  return std::vector<int32_t>(c.chapterSector, c.chapterSector + c.chapterSectorNum);
}
std::vector<uint8_t> Flags(const VtsiChapters& c) {
  // Copies the whole table, not just the set part, so a comparison also catches a flag that was
  // set where none belongs.
  return std::vector<uint8_t>(c.cellChapterFlg, c.cellChapterFlg + kCellChapterSlots);
}

// Runs two independent readers over the same discs, then stores the result in the session's time
// list and compares again there.
TEST(VtsiChapters, FixturesGiveWhatLibdvdreadReads) {
  for (const char* disc : {"dvd43", "dvd169"}) {
    SCOPED_TRACE(disc);
    const test::DvdreadChapters expected = test::ReadChaptersWithLibdvdread(TestData(disc));
    // Two empty lists would compare equal, so the reference must have found something first.
    ASSERT_FALSE(expected.chapterSectors.empty());
    Session session;
    VtsiChapters chapters;
    ASSERT_EQ(ReadVtsiChapters(session, TestData(std::string(disc) + "/VIDEO_TS/VTS_01_0.IFO"), chapters),
              VtsiRead::kOk);
    EXPECT_EQ(Sectors(chapters), expected.chapterSectors);
    EXPECT_EQ(Flags(chapters), expected.flags);
    EXPECT_EQ(chapters.firstCellSector, expected.firstCellSector);
    EXPECT_FALSE(chapters.interleaved);

    TimeListBlock& tl = session.timeList();
    // Leftovers from an earlier title: a count that is too high and a flag far up the table. The
    // comparisons below pass only if StoreVtsiChapters overwrites both.
    tl.TL_ChapterSectorNum = 77;
    tl.TL_CellChapterFlg[500] = 1;
    StoreVtsiChapters(chapters, tl);
    EXPECT_EQ(std::vector<int32_t>(tl.TL_ChapterSector, tl.TL_ChapterSector + tl.TL_ChapterSectorNum),
              expected.chapterSectors);
    EXPECT_EQ(std::vector<uint8_t>(tl.TL_CellChapterFlg, tl.TL_CellChapterFlg + kCellChapterSlots), expected.flags);
    EXPECT_EQ(tl.TL_FirstCellSector, expected.firstCellSector);
  }
  // dvd43's two chapters start at cells 1 and 3 of four.
  Session session;
  VtsiChapters chapters;
  ASSERT_EQ(ReadVtsiChapters(session, TestData("dvd43/VIDEO_TS/VTS_01_0.IFO"), chapters), VtsiRead::kOk);
  EXPECT_EQ(Sectors(chapters), (std::vector<int32_t>{0, 272}));
}

// Gives each test a temporary folder, one IFO path and a session. Tests build a VTSI in memory,
// pass it to Read, and look at chapters_, which keeps its content from one Read to the next within
// a test.
class CraftedVtsi : public ::testing::Test {
 protected:
  VtsiRead Read(const std::vector<uint8_t>& bytes) {
    // EXPECT is needed here, since ASSERT returns without a value and cannot be used in a function
    // that returns a result.
    EXPECT_TRUE(WriteBytes(path_, bytes));
    return ReadVtsiChapters(session_, path_, chapters_);
  }

  TempDir dir_{"vtsi"};
  // Uses dir_, so dir_ must stay declared above it: members are initialized in order of
  // declaration.
  std::string path_ = dir_.File("VTS_01_0.IFO");
  Session session_;
  VtsiChapters chapters_;
};

TEST_F(CraftedVtsi, ChainsSharingCellsAddEntriesPerChainWithFlagsByRunningCellCount) {
  // Cells(3, 50) puts cells at sectors 50, 150 and 250, and the programs start at the first and
  // third of them.
  const ChainPlan chain{Cells(3, 50), {1, 3}};
  ASSERT_EQ(Read(BuildVtsi({chain, chain})), VtsiRead::kOk);
  EXPECT_EQ(Sectors(chapters_), (std::vector<int32_t>{50, 250, 50, 250}));
  std::vector<uint8_t> flags(kCellChapterSlots, 0);
  // Flags count cells across chains. The first chain takes slots 0 to 2 and the second 3 to 5,
  // although both name the same sectors.
  for (size_t i : {0, 2, 3, 5}) flags[i] = 1;
  EXPECT_EQ(Flags(chapters_), flags);
  EXPECT_EQ(chapters_.firstCellSector, 50);
}

TEST_F(CraftedVtsi, FirstCellSectorComesFromTheFirstChainOnly) {
  // The first chain's only program starts at its second cell, sector 117, yet the first cell
  // sector is 17. It comes from the chain's first cell, not from its first chapter.
  ASSERT_EQ(Read(BuildVtsi({{Cells(2, 17), {2}}, {Cells(2, 3), {1}}})), VtsiRead::kOk);
  EXPECT_EQ(chapters_.firstCellSector, 17);
  EXPECT_EQ(Sectors(chapters_), (std::vector<int32_t>{117, 3}));
}

TEST_F(CraftedVtsi, ProgramMapEntriesNamingNoCellOfTheChainGiveNoChapter) {
  // Cell 4 of a three-cell chain would be read from the next chain's bytes.
  ASSERT_EQ(Read(BuildVtsi({{Cells(3), {1, 4, 2}}, {Cells(2, 1000), {1}}})), VtsiRead::kOk);
  EXPECT_EQ(Sectors(chapters_), (std::vector<int32_t>{0, 100, 1000}));
  std::vector<uint8_t> flags(kCellChapterSlots, 0);
  // The refused entry leaves no gap in the chapter list and sets no flag. The second chain still
  // starts at slot 3, because the running count goes by the three cells and not by the accepted
  // programs.
  flags[0] = flags[1] = flags[3] = 1;
  EXPECT_EQ(Flags(chapters_), flags);
}

TEST_F(CraftedVtsi, ChapterEntriesStopAt999AndFlagsPastTheTableAreNotSet) {
  // Five chains of 255 cells, every cell a program: 1275 candidates, of which 999 are taken.
  std::vector<uint8_t> all(255);
  // Program map entries count cells from 1, so 255 is the highest cell that one byte can name.
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i + 1);
  std::vector<ChainPlan> chains(5, ChainPlan{Cells(255, 0, 1), all});
  ASSERT_EQ(Read(BuildVtsi(chains)), VtsiRead::kOk);
  EXPECT_EQ(chapters_.chapterSectorNum, kMaxChapterSectors);
  // The last accepted entry has index 998. Three full chains use up 765 entries, which leaves
  // sector 233 of the fourth chain.
  EXPECT_EQ(chapters_.chapterSector[998], 998 - 3 * 255);
  EXPECT_EQ(std::count(chapters_.cellChapterFlg, chapters_.cellChapterFlg + kCellChapterSlots, 1), 999);
  EXPECT_EQ(chapters_.cellChapterFlg[999], 0) << "the 1000th candidate is past the cap";

  // One program per chain: the fifth chain's cell is number 1021 and has no flag slot.
  std::vector<ChainPlan> sparse(5, ChainPlan{Cells(255, 0, 1), {1}});
  ASSERT_EQ(Read(BuildVtsi(sparse)), VtsiRead::kOk);
  // The chapter list and the flag table have separate limits: the fifth chain's chapter is listed
  // even though its cell index, 1020, lies past the flags.
  EXPECT_EQ(chapters_.chapterSectorNum, 5);
  std::vector<uint8_t> flags(kCellChapterSlots, 0);
  for (size_t i : {0, 255, 510, 765}) flags[i] = 1;
  EXPECT_EQ(Flags(chapters_), flags);
}

TEST_F(CraftedVtsi, InterleavedCellsAreReported) {
  ChainPlan chain{Cells(3), {1}};
  ASSERT_EQ(Read(BuildVtsi({chain, chain})), VtsiRead::kOk);
  EXPECT_FALSE(chapters_.interleaved);
  ChainPlan interleaved = chain;
  // Only the last cell of the last chain is marked, so a reader that stopped at the first chain or
  // the first cell would miss it.
  interleaved.cells[2].firstIlvuEnd = 40;
  ASSERT_EQ(Read(BuildVtsi({chain, interleaved})), VtsiRead::kOk);
  EXPECT_TRUE(chapters_.interleaved);
}

// Starts from one well-formed table and breaks a single thing per case, so each refusal can be
// traced to one check. Most cases damage the second chain, which shows that the checks do not end
// with the first.
TEST_F(CraftedVtsi, MalformedTablesAreRefusedWithTheFormatResult) {
  const ChainPlan chain{Cells(4), {1, 3}};
  // Filled in by BuildVtsi with the byte positions of the chain table and the chains, which the
  // damage functions then use.
  test::VtsiLayout at;
  const std::vector<uint8_t> good = BuildVtsi({chain, chain}, 1, &at);
  ASSERT_EQ(Read(good), VtsiRead::kOk);
  const size_t second = at.chains[1];
  struct Case {
    const char* what;
    // A std::function because some of the lambdas capture at and second and so cannot become plain
    // function pointers.
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const std::vector<Case> cases = {
      {"wrong identifier", [](auto& d) { d[11] = 'X'; }},
      {"shorter than VTSI_MAT", [](auto& d) { d.resize(0xCF); }},
      {"chain table start past the bytes", [](auto& d) { PutBE32(d.data() + kVtsiVtsPgcitSector, 9); }},
      {"fewer than 16 bytes of chain table", [&](auto& d) { d.resize(at.pgcit + 15); }},
      {"search pointer of the last chain past the bytes", [&](auto& d) { PutBE16(d.data() + at.pgcit, 2000); }},
      {"chain start past the bytes",
       [&](auto& d) { PutBE32(d.data() + at.pgcit + PgciSrpPosition(2) + 4, 0x7FFFFFF0); }},
      {"chain's 236 bytes past the bytes", [&](auto& d) { d.resize(second + 235); }},
      {"program map offset at the cell playback offset",
       [&](auto& d) {
         // With both offsets equal, no bytes are left for the program map, which has to lie before
         // the cell playback table.
         PutBE16(d.data() + second + kPgcProgramMapOffset, GetBE16(d.data() + second + kPgcCellPlaybackOffset));
       }},
      {"program map offset above the cell playback offset",
       [&](auto& d) { PutBE16(d.data() + second + kPgcProgramMapOffset, 0xFFFF); }},
      {"cell playback past the bytes", [&](auto& d) { d[second + kPgcNrOfCells] = 255; }},
      {"cell position past the bytes", [&](auto& d) { PutBE16(d.data() + second + kPgcCellPositionOffset, 0xFFF0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    // No successful read gives a negative count, so -1 still being there afterwards proves that a
    // refused file left the result untouched.
    chapters_.chapterSectorNum = -1;
    EXPECT_EQ(Read(bytes), VtsiRead::kBadFormat);
    EXPECT_EQ(chapters_.chapterSectorNum, -1) << "the result is filled only on success";
  }
  EXPECT_EQ(VtsiReadMessage(VtsiRead::kBadFormat), "VTSIファイルの形式が異常です.");
}

TEST_F(CraftedVtsi, TheVtsiIsReadUpToItsLastSector) {
  // A well-formed table at sector 40 (byte 81920), past the first 64 KiB: read when
  // VTSI_LAST_SECTOR covers it, not when the field says the VTSI ends before it.
  std::vector<uint8_t> far = BuildVtsi({{Cells(2), {1}}}, 40);
  // Confirms that the table really lies beyond the first read; otherwise the two results below
  // would not tell the cases apart.
  ASSERT_GT(far.size(), kVtsiReadLimit);
  EXPECT_EQ(Read(far), VtsiRead::kBadFormat);
  // The field holds the number of the last sector counted from 0, hence the minus one.
  PutBE32(far.data() + kVtsiVtsiLastSector, static_cast<uint32_t>(far.size() / 2048 - 1));
  EXPECT_EQ(Read(far), VtsiRead::kOk);
  EXPECT_EQ(Sectors(chapters_), (std::vector<int32_t>{0}));
  // The same table inside the first 64 KiB is read whatever the field says.
  EXPECT_EQ(Read(BuildVtsi({{Cells(2), {1}}}, 31)), VtsiRead::kOk);
}

TEST_F(CraftedVtsi, FilesThatCannotBeOpenedGiveTheOpenResult) {
  EXPECT_EQ(ReadVtsiChapters(session_, dir_.File("missing.IFO"), chapters_), VtsiRead::kCannotOpen);
  // A folder that bears an IFO name exists but cannot be read as a file. It must give the same
  // result as a missing one.
  ASSERT_TRUE(MakeAllDirectories(dir_.File("VTS_02_0.IFO")));
  EXPECT_EQ(ReadVtsiChapters(session_, dir_.File("VTS_02_0.IFO"), chapters_), VtsiRead::kCannotOpen);
  EXPECT_EQ(VtsiReadMessage(VtsiRead::kCannotOpen), "VTSIファイルが開けません.");
}

// Damaged copies of a real VTSI: every one gives a result, and none depends on bytes of the
// I/O buffer beyond what was read (the buffer is pre-filled two ways and must not matter).
TEST_F(CraftedVtsi, DamagedFixtureVtsisNeverReadPastTheBytesRead) {
  const auto fixture = ReadWholeFile(TestData("dvd43/VIDEO_TS/VTS_01_0.IFO"), 1 << 20);
  ASSERT_TRUE(fixture.has_value());
  const std::vector<uint8_t> original(fixture->begin(), fixture->end());
  // The fixed seed yields the same variants in every run, so the index in a failure's trace names
  // a case that can be repeated.
  std::mt19937 rng(20240601);
  std::vector<std::vector<uint8_t>> variants;
  // Truncated copies, starting with an empty file. A step of 61 bytes does not line up with the
  // sectors, so cuts fall in the middle of fields as well.
  for (size_t cut = 0; cut < original.size(); cut += 61)
    variants.emplace_back(original.begin(), original.begin() + static_cast<long>(cut));
  // The pointer counts sectors of 2048 bytes. For this fixture the table starts at byte 4096, as
  // the dump test below shows.
  const size_t pgcit = size_t{GetBE32(original.data() + kVtsiVtsPgcitSector)} * 2048;
  for (int i = 0; i < 300; ++i) {
    std::vector<uint8_t> v = original;
    const int changes = 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < changes; ++k) {
      // Mostly the chain table and its chains, sometimes the VTS_PGCIT pointer itself.
      const size_t pos = (rng() % 8 == 0) ? kVtsiVtsPgcitSector + rng() % 4 : pgcit + rng() % (v.size() - pgcit);
      // A third of the changes write 0xFF, which drives counts and offsets to large values more
      // often than random bytes would.
      v[pos] = static_cast<uint8_t>(rng() % 3 == 0 ? 0xFF : rng());
    }
    if (rng() % 4 == 0) v.resize(pgcit + rng() % (v.size() - pgcit));
    variants.push_back(std::move(v));
  }
  int ok = 0, bad = 0;
  for (size_t i = 0; i < variants.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(WriteBytes(path_, variants[i]));
    VtsiChapters first, second;
    std::string dumpFirst, dumpSecond;
    // The buffer belongs to the session and keeps the bytes of the previous call, so it is filled
    // again before each of the four calls. Without that, a stray read could find valid data from
    // the last variant and go unnoticed.
    std::memset(session_.ioBuffer(), 0x00, 2 * kVtsiReadLimit);
    const VtsiRead r1 = ReadVtsiChapters(session_, path_, first);
    std::memset(session_.ioBuffer(), 0x00, 2 * kVtsiReadLimit);
    const VtsiRead d1 = DumpVtsiChains(session_, path_, dumpFirst);
    std::memset(session_.ioBuffer(), 0xA5, 2 * kVtsiReadLimit);
    const VtsiRead r2 = ReadVtsiChapters(session_, path_, second);
    std::memset(session_.ioBuffer(), 0xA5, 2 * kVtsiReadLimit);
    const VtsiRead d2 = DumpVtsiChains(session_, path_, dumpSecond);
    ASSERT_EQ(r1, r2);
    // The dump must accept and refuse exactly the same files as the chapter reader.
    ASSERT_EQ(d1, r1);
    ASSERT_EQ(d2, r1);
    ASSERT_NE(r1, VtsiRead::kCannotOpen);
    // A refused file fills in no chapters, so there is nothing further to compare.
    if (r1 != VtsiRead::kOk) {
      ++bad;
      continue;
    }
    ++ok;
    ASSERT_GE(first.chapterSectorNum, 0);
    ASSERT_LE(first.chapterSectorNum, kMaxChapterSectors);
    ASSERT_EQ(Sectors(first), Sectors(second));
    ASSERT_EQ(Flags(first), Flags(second));
    ASSERT_EQ(first.firstCellSector, second.firstCellSector);
    ASSERT_EQ(first.interleaved, second.interleaved);
    ASSERT_EQ(dumpFirst, dumpSecond);
  }
  // Both outcomes occur, so the variants exercise the checks and the reading.
  EXPECT_GT(ok, 20);
  EXPECT_GT(bad, 20);
}

TEST(VtsiDump, PrintsEveryChainOfTheFixture) {
  Session session;
  std::string text;
  ASSERT_EQ(DumpVtsiChains(session, TestData("dvd43/VIDEO_TS/VTS_01_0.IFO"), text), VtsiRead::kOk);
  // The text is compared whole, so any change in wording or spacing shows up here. The numbers
  // agree with each other: cell 2 ends at 271, just before cell 3 at 272, and chapter 2 starts at
  // VOBU 11, which is where the third range begins.
  EXPECT_EQ(text,
            "VTS_PGCIT at byte 4096: 1 program chain\n"
            "chain 1: 4 cells, with commands\n"
            "  program map: 1 3\n"
            "  cell 1: sectors 0-134, VOBUs 1-5, first ILVU end 0\n"
            "  cell 2: sectors 135-271, VOBUs 6-10, first ILVU end 0\n"
            "  cell 3: sectors 272-397, VOBUs 11-15, first ILVU end 0\n"
            "  cell 4: sectors 398-509, VOBUs 16-21, first ILVU end 0\n"
            "VTS_PTT_SRPT: 1 title\n"
            "title 1: chain 1\n"
            "  chapter 1: chain 1 program 1, cell 1, sector 0, VOBU 1\n"
            "  chapter 2: chain 1 program 2, cell 3, sector 272, VOBU 11\n"
            "  ranges: 1-5 6-10 11-15 16-21\n");
}

class TitleSetVobs : public ::testing::Test {
 protected:
  // One byte of content is enough, because these tests depend on names and not on what the files
  // hold. It returns void so that ASSERT can be used.
  void Make(std::initializer_list<const char*> names) {
    for (const char* name : names) ASSERT_TRUE(WriteWholeFile(dir_.File(name), "x")) << name;
  }
  // Keeps the order of the names, so comparing with it checks the order of the files found as well
  // as the set.
  std::vector<std::string> Paths(std::initializer_list<const char*> names) {
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back(dir_.File(name));
    return paths;
  }
  std::string Ifo(const char* name = "VTS_01_0.IFO") { return dir_.File(name); }

  TempDir dir_{"vobs"};
};

TEST_F(TitleSetVobs, OneToNineThenTenOnwardInOrder) {
  Make({"VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_3.VOB", "VTS_01_4.VOB", "VTS_01_5.VOB", "VTS_01_6.VOB", "VTS_01_7.VOB",
        "VTS_01_8.VOB", "VTS_01_9.VOB", "VTS_01_10.VOB", "VTS_01_12.VOB", "VTS_02_1.VOB"});
  // Number 11 does not exist, so the search ends at 10 and never reaches 12. The file of title set
  // 02 is left out and found only through its own IFO.
  EXPECT_EQ(FindTitleSetVobs(Ifo()),
            Paths({"VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_3.VOB", "VTS_01_4.VOB", "VTS_01_5.VOB", "VTS_01_6.VOB",
                   "VTS_01_7.VOB", "VTS_01_8.VOB", "VTS_01_9.VOB", "VTS_01_10.VOB"}));
  EXPECT_EQ(FindTitleSetVobs(Ifo("VTS_02_0.IFO")), Paths({"VTS_02_1.VOB"}));
}

TEST_F(TitleSetVobs, AMissingFirstFileFindsNothing) {
  Make({"VTS_01_2.VOB", "VTS_01_3.VOB"});
  // Numbering must begin at 1. Files 2 and 3 are present but do not count without it.
  EXPECT_TRUE(FindTitleSetVobs(Ifo()).empty());
  EXPECT_STREQ(kNoTitleSetVobsMessage, "VTSIファイルに対応するVOBファイルが見つかりません.");
}

TEST_F(TitleSetVobs, TwoDigitNamingAndTheStepPastNineNeedsAllNine) {
  Make({"VTS_01_01.VOB", "VTS_01_02.VOB", "VTS_01_03.VOB", "VTS_01_10.VOB"});
  // Number 4 is absent, so the sequence ends at 3 and file 10 is not added, although it exists.
  EXPECT_EQ(FindTitleSetVobs(Ifo()), Paths({"VTS_01_01.VOB", "VTS_01_02.VOB", "VTS_01_03.VOB"}));
  Make({"VTS_03_01.VOB", "VTS_03_02.VOB", "VTS_03_03.VOB", "VTS_03_04.VOB", "VTS_03_05.VOB", "VTS_03_06.VOB",
        "VTS_03_07.VOB", "VTS_03_08.VOB", "VTS_03_09.VOB", "VTS_03_10.VOB", "VTS_03_11.VOB"});
  // Here 01 to 09 are complete, so the search goes on past nine and picks up 10 and 11.
  EXPECT_EQ(FindTitleSetVobs(Ifo("VTS_03_0.IFO")).size(), 11u);
}

TEST_F(TitleSetVobs, NamesMatchWithoutRegardToCase) {
  Make({"vts_01_1.vob", "Vts_01_2.Vob"});
  ASSERT_TRUE(MakeAllDirectories(dir_.File("VTS_01_3.VOB")));  // a folder is no VOB file
  // The paths come back with the spelling used on disk, not the spelling of the IFO name. The
  // folder with number 3 ends the sequence after two files.
  EXPECT_EQ(FindTitleSetVobs(Ifo("vts_01_0.ifo")), Paths({"vts_01_1.vob", "Vts_01_2.Vob"}));
  EXPECT_TRUE(FindTitleSetVobs(dir_.File("VIDEO_TS.IFO")).empty()) << "not a VTSI name";
}

}  // namespace
}  // namespace nemra
