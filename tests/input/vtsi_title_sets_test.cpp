// Loads guided by title sets shaped like commercial discs: every title's chapters and cells
// against libdvdread's reading of the part-of-title table, with and without a chosen title.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "contents/vtsi_attributes.h"
#include "format/byte_order.h"
#include "format/vtsi.h"
#include "input/loader.h"
#include "input/vtsi_chapters.h"
#include "input/vtsi_input.h"
#include "input/vtsi_title_vobus.h"
#include "platform/text_file.h"
#include "support/dvdread_chapters.h"
#include "support/test_paths.h"
#include "support/title_set_plans.h"
#include "support/vtsi_builder.h"
#include "ui/headless_host.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using test::DvdreadTitle;

// Tests the flag as a bit mask on the first TL_VobuNum entries and returns title sectors rather
// than VOBU numbers, so the result compares directly with libdvdread's sectors. Being a set, it
// ignores order and repeats.
std::set<int64_t> FlaggedSectors(const Session& s, uint8_t flag) {
  std::set<int64_t> sectors;
  const TimeListBlock& tl = s.timeList();
  for (int32_t n = 0; n < tl.TL_VobuNum; ++n)
    if (tl.TL_VobuFlg[n] & flag) sectors.insert(VobuTitleSector(tl, n));
  return sectors;
}

// GoogleTest builds a new fixture for each test, so session_ and host_ start fresh there, but
// within a test they carry state from one Load to the next. Loops over titles therefore also show
// marks left behind by an earlier load.
class TitleSets : public ::testing::Test {
 protected:
  // The folder of a title set made from dvd43 by the plan.
  std::string Make(const char* name, const test::TitleSetPlan& plan, const std::vector<int64_t>& splits = {}) {
    const std::string disc = dir_.File(name);
    EXPECT_TRUE(test::MakeTitleSet(TestData("dvd43"), disc, plan, splits)) << name;
    return disc;
  }

  // Title 0 means no chosen title. The switches are set before TakeVtsiInput, and LoadInput runs
  // only once the input was taken; false can come from either stage.
  bool Load(const std::string& disc, int32_t title, bool byCell) {
    TimeListBlock& tl = session_.timeList();
    tl.TL_VtsiRead = 1;
    tl.TL_ChapterByCell = byCell ? 1 : 0;
    tl.TL_FastRead = 1;
    if (TakeVtsiInput(session_, host_, disc + "/VIDEO_TS/VTS_01_0.IFO", title) != VtsiInputResult::kTaken) return false;
    return LoadInput(session_, host_) == LoadResult::kLoaded;
  }

  // A chosen title marks exactly its parts and its cells, in either chapter mode, and S and E
  // span its cells in file order.
  void CheckEveryTitle(const std::string& disc, const std::vector<int>& only = {}) {
    const std::vector<DvdreadTitle> titles = test::ReadTitlesWithLibdvdread(disc);
    ASSERT_FALSE(titles.empty());
    for (size_t t = 1; t <= titles.size(); ++t) {
      if (!only.empty() && std::find(only.begin(), only.end(), static_cast<int>(t)) == only.end()) continue;
      const DvdreadTitle& expected = titles[t - 1];
      std::set<int64_t> chapters(expected.chapterSectors.begin(), expected.chapterSectors.end());
      std::set<int64_t> cells;
      int64_t end = 0;
      for (const auto& cell : expected.cells) {
        cells.insert(cell.first);
        // The largest start wins, not the last cell's, because a title may play its cells out of
        // file order: last VOBUs at 398 and then 135 give 398.
        end = std::max<int64_t>(end, cell.lastVobuStart);
      }
      for (bool byCell : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "title " << t << (byCell ? " by cell" : " by sector"));
        ASSERT_TRUE(Load(disc, static_cast<int32_t>(t), byCell));
        EXPECT_EQ(FlaggedSectors(session_, kVobuChapterStart), chapters);
        EXPECT_EQ(FlaggedSectors(session_, kVobuCellStart), cells);
        const TimeListBlock& tl = session_.timeList();
        // The set is sorted, so its first element is the cell lowest in the file, whichever cell
        // the title plays first. This needs a title with at least one cell.
        EXPECT_EQ(VobuTitleSector(tl, tl.TL_StartMark), *cells.begin());
        EXPECT_EQ(VobuTitleSector(tl, tl.TL_EndMark), end);
        EXPECT_EQ(session_.vtsiTitle.titleCount, static_cast<int32_t>(titles.size()));
      }
    }
  }

  TempDir dir_{"titlesets"};
  Session session_;
  ui::HeadlessHost host_;
};

TEST_F(TitleSets, AChosenTitleMarksExactlyItsChaptersAndCells) {
  for (const test::NamedTitleSet& set : test::TitleSetPlans()) {
    SCOPED_TRACE(set.name);
    CheckEveryTitle(Make(set.name, set.plan, set.splits));
  }
  SCOPED_TRACE("twovobs");
  CheckEveryTitle(TestData("twovobs"));
}

TEST_F(TitleSets, NinetyNineTitlesPastTheFirst64KiBAreRead) {
  const std::string disc = Make("many", test::NinetyNineTitles());
  const auto ifo = ReadWholeFile(disc + "/VIDEO_TS/VTS_01_0.IFO", 1 << 20);
  ASSERT_TRUE(ifo.has_value());
  // Guards the premise: with an IFO no larger than kVtsiReadLimit the test could pass without
  // reading past it.
  ASSERT_GT(ifo->size(), kVtsiReadLimit);
  CheckEveryTitle(disc, {1, 2, 50, 99});
  // The attribute dialog takes the last chain's attributes from the same reading.
  VtsiImage image;
  // This call also fills session_.vtsiTitle, which the checks on order and commands below read.
  EXPECT_EQ(ReadVtsiForChain(session_, disc + "/VIDEO_TS/VTS_01_0.IFO", 99, image), VtsiAttrRead::kOk);
  EXPECT_GT(image.bytes.size(), kVtsiReadLimit);
  EXPECT_FALSE(session_.vtsiTitle.inFileOrder) << "title 99 starts at cell 3";
  EXPECT_TRUE(session_.vtsiTitle.commands);
  // A hundredth title is not there.
  host_.messages.clear();
  // Titles count from 1, so 100 is the first number past the end. The messages were cleared just
  // before, so the single one counted below comes from this call.
  EXPECT_EQ(TakeVtsiInput(session_, host_, disc + "/VIDEO_TS/VTS_01_0.IFO", 100), VtsiInputResult::kNoSuchTitle);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text, kVtsiNoSuchTitleMessage);
}

TEST_F(TitleSets, WithoutAChosenTitleEveryTitlesPartsAreChaptersAndNoOtherProgram) {
  for (const test::NamedTitleSet& set : test::TitleSetPlans()) {
    SCOPED_TRACE(set.name);
    const std::string disc = Make(set.name, set.plan, set.splits);
    std::set<int64_t> chapters;
    for (const DvdreadTitle& title : test::ReadTitlesWithLibdvdread(disc))
      chapters.insert(title.chapterSectors.begin(), title.chapterSectors.end());
    ASSERT_TRUE(Load(disc, 0, false));
    EXPECT_EQ(FlaggedSectors(session_, kVobuChapterStart), chapters);
    EXPECT_EQ(FlaggedSectors(session_, kVobuCellStart), (std::set<int64_t>{0, 135, 272, 398}));
    EXPECT_EQ(session_.vtsiTitle.title, 0);
    const TimeListBlock& tl = session_.timeList();
    // With no title chosen the marks span the whole load, from VOBU 0 to TL_VobuNum - 1.
    EXPECT_EQ(tl.TL_StartMark, 0);
    EXPECT_EQ(tl.TL_EndMark, tl.TL_VobuNum - 1);
  }
  // In "shared" the program at sector 135 starts no title's chapter.
  ASSERT_TRUE(Load(Make("shared", test::TitleSetPlans()[0].plan), 0, false));
  // Sector 135 is still a cell start in the loop above, so this tells a cell start from a chapter.
  EXPECT_EQ(FlaggedSectors(session_, kVobuChapterStart), (std::set<int64_t>{0, 272, 398}));
}

TEST_F(TitleSets, APlainLoadAfterAChosenTitleForgetsIt) {
  const std::string disc = Make("reordered", test::TitleSetPlans()[1].plan);
  ASSERT_TRUE(Load(disc, 2, false));
  EXPECT_EQ(session_.vtsiTitle.title, 2);
  EXPECT_FALSE(session_.vtsiTitle.inFileOrder);
  TimeListBlock& tl = session_.timeList();
  // LoadInput is called without TakeVtsiInput, so the input already taken is loaded again with the
  // VTSI switched off. Title 2 must not survive in vtsiTitle.
  tl.TL_VtsiRead = 0;
  ASSERT_EQ(LoadInput(session_, host_), LoadResult::kLoaded);
  EXPECT_EQ(session_.vtsiTitle.title, 0);
  EXPECT_EQ(FlaggedSectors(session_, kVobuChapterStart), (std::set<int64_t>{0, 135, 272, 398}));
}

TEST(VtsiPartTable, MalformedPartsAreRefusedAndAShortFileIsReadAsFarAsItGoes) {
  TempDir dir("parts");
  const auto base = ReadWholeFile(TestData("dvd43/VIDEO_TS/VTS_01_0.IFO"), 1 << 20);
  ASSERT_TRUE(base.has_value());
  const std::vector<uint8_t> good =
      test::PatchVtsi(std::vector<uint8_t>(base->begin(), base->end()), test::TitleSetPlans()[0].plan);
  // The header field holds a sector number counted from the start of the file, hence the factor
  // 2048: sector 1 would be byte 2048.
  const size_t ptt = size_t{GetBE32(good.data() + kVtsiVtsPttSrptSector)} * 2048;
  // Skips the 8-byte table header and three 4-byte title offsets, 20 bytes in all, so it fits only
  // a plan with three titles.
  const size_t parts = ptt + 8 + 3 * 4;  // title 1's first part
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    VtsiRead result;
  };
  // A part is two big-endian 16-bit numbers, the chain at offset 0 and the program at offset 2.
  // Writing 4 into the second title offset puts title 2 before title 1, whose parts start at byte
  // 20 of the table. The lambdas hold ptt and parts by reference, so both must outlive this list.
  const std::vector<Case> cases = {
      {"as made", [](auto&) {}, VtsiRead::kOk},
      {"a part of chain 0", [&](auto& d) { PutBE16(d.data() + parts, 0); }, VtsiRead::kBadFormat},
      {"a part of chain 4 of 3", [&](auto& d) { PutBE16(d.data() + parts, 4); }, VtsiRead::kBadFormat},
      {"a part of program 5 of 4", [&](auto& d) { PutBE16(d.data() + parts + 2, 5); }, VtsiRead::kBadFormat},
      {"a title offset past the table", [&](auto& d) { PutBE32(d.data() + ptt + 8, 0x10000); }, VtsiRead::kBadFormat},
      {"titles out of order", [&](auto& d) { PutBE32(d.data() + ptt + 12, 4); }, VtsiRead::kBadFormat},
      {"the table past the file", [&](auto& d) { PutBE32(d.data() + kVtsiVtsPttSrptSector, 400); },
       VtsiRead::kBadFormat},
      {"no table: every program", [&](auto& d) { PutBE32(d.data() + kVtsiVtsPttSrptSector, 0); }, VtsiRead::kOk},
      {"VTSI_LAST_SECTOR past the file", [&](auto& d) { PutBE32(d.data() + kVtsiVtsiLastSector, 4000); },
       VtsiRead::kOk},
  };
  Session session;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts again from the intact bytes, so the damage of one case does not add to the next.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    ASSERT_TRUE(test::WriteBytes(dir.File("VTS_01_0.IFO"), bytes));
    VtsiChapters chapters;
    EXPECT_EQ(ReadVtsiChapters(session, dir.File("VTS_01_0.IFO"), chapters), c.result);
  }
}

}  // namespace
}  // namespace nemra
