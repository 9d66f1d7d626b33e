// Discs authored end to end from the fixtures, composed as the command line composes them and
// read back with libdvdread and libdvdnav: the title list, IFO and BUP, the cells' NAV packs,
// playback from the start of title 1 to its end and on into title 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/authored_disc_fixture.h"

namespace nemra {
namespace {

using disc_test::Bytes;
using disc_test::CreateDvdImageDiscTest;
using disc_test::Disc;
using disc_test::ExpectCellsStartAtNavPacks;
using disc_test::Play;
using disc_test::Playback;

// The title is loaded through its VTSI, so it keeps the two chapters recorded there; the same VOB
// loaded plainly in the next test gets four, one for each cell start.
TEST_F(CreateDvdImageDiscTest, OneTitleWithItsChapters) {
  Compose({"--after-title", "stop", "--title", "--vtsi", TestData("dvd43/VIDEO_TS/VTS_01_0.IFO"), "--aspect", "4:3"});
  ASSERT_EQ(s.contents().DC_VobuPointer[0], 1);
  // An empty NEMRA.OBJ in the program directory is enough to make authoring write DEBUG.TXT, which
  // is read at the end of this test. It has to exist before Author() runs.
  ASSERT_TRUE(WriteWholeFile(s.programDir + "NEMRA.OBJ", ""));
  ASSERT_EQ(Author(), CreateImageResult::kCompleted);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "正常終了しました.");
  EXPECT_EQ(host.messages[0].caption, ui::kCaptionInfo);
  EXPECT_EQ(host.messages[0].icon, ui::MsgIcon::Information);
  // The middle caption belongs to the VOBU pointer pass, which runs because DC_VobuPointer[0] is
  // 1. With the pointers set to 0, as in the next test, a single caption is left and nothing is
  // drawn in cyan.
  EXPECT_EQ(host.captions,
            (std::vector<std::string>{"DVD-Video Volume作成中", "VOBUﾎﾟｲﾝﾀ更新中", "DVD-Video Volume作成中"}));
  EXPECT_GT(host.cyanDraws, 0);
  EXPECT_EQ(host.progressClosed, 1);
  EXPECT_EQ(host.lastDone, host.lastTotal);
  EXPECT_FALSE(host.waitCursor);
  EXPECT_EQ(s.Busy, 0);

  EXPECT_EQ(Bytes(Out("VTS_01_0.IFO")), Bytes(Out("VTS_01_0.BUP")));
  EXPECT_EQ(Bytes(Out("VIDEO_TS.IFO")), Bytes(Out("VIDEO_TS.BUP")));
  EXPECT_FALSE(FileExists(Out("VTS_01_2.VOB")));
  Disc disc(root);
  ifo_handle_t* vmg = disc.Ifo(0);
  ASSERT_NE(vmg, nullptr);
  ASSERT_EQ(vmg->tt_srpt->nr_of_srpts, 1);
  EXPECT_EQ(vmg->tt_srpt->title[0].nr_of_ptts, 2) << "the chapters of the fixture's VTSI";
  EXPECT_EQ(vmg->tt_srpt->title[0].title_set_nr, 1);
  // Title set 1 begins directly after the VMG's IFO and BUP, so their sizes in sectors add up to
  // its start.
  EXPECT_EQ(vmg->tt_srpt->title[0].title_set_sector,
            static_cast<uint32_t>(Sectors("VIDEO_TS.IFO") + Sectors("VIDEO_TS.BUP")));
  ExpectCellsStartAtNavPacks(disc, 1);

  const Playback p = Play(root, 5000);
  EXPECT_EQ(p.error, "");
  EXPECT_TRUE(p.stopped);
  EXPECT_EQ(p.titles, std::vector<int>{1});
  EXPECT_EQ(p.lastPart, std::vector<int>{2});

  const std::string dump = Bytes(s.programDir + "DEBUG.TXT");
  // Comparing rfind(text, 0) with 0 tests for a prefix: the dump must open with exactly these
  // lines, while the PrgNum line may stand anywhere. PrgNum is 4 here although the title list
  // shows 2 chapters, so the two counts are not interchangeable.
  EXPECT_EQ(dump.rfind("ExtendMode=0\nMV_Free   =0\n\nDC_TitleNum=1\n\nDC_ListNum   [ 0]=    1\n", 0), 0u) << dump;
  EXPECT_NE(dump.find("PrgNum[ 0] =4(4H)\n"), std::string::npos) << dump;
}

// Two titles from different sources, without VOBU pointers: "next" after each title makes title
// 1 run on into title 2, "stop" ends the playback after title 1.
TEST_F(CreateDvdImageDiscTest, TwoTitlesPlayOneIntoTheOtherUnderNext) {
  struct Case {
    const char* afterTitle;
    int32_t titleSeries;
    std::vector<int> titles;  // the first ones played from title 1
  };
  int run = 0;
  for (const Case& c : {Case{"next", 0, {1, 2}}, Case{"stop", 2, {1}}}) {
    SCOPED_TRACE(c.afterTitle);
    // Each case gets its own disc directory and a fresh host, so files, messages and captions of
    // the first run cannot satisfy or upset the checks of the second.
    root = dir.path() + "/disc" + std::to_string(++run);
    host = {};
    Compose({"--after-title", c.afterTitle, "--title", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "4:3",
             "--title", TestData("dvd169/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "16:9"});
    ASSERT_EQ(s.contents().DC_TitleSeries, c.titleSeries);
    // This must stand between Compose, which fills in the contents, and Author, which acts on
    // them.
    s.contents().DC_VobuPointer[0] = s.contents().DC_VobuPointer[1] = 0;
    ASSERT_EQ(Author(), CreateImageResult::kCompleted);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "正常終了しました.");
    EXPECT_EQ(host.captions, std::vector<std::string>{"DVD-Video Volume作成中"});
    EXPECT_EQ(host.cyanDraws, 0);
    EXPECT_FALSE(FileExists(s.programDir + "DEBUG.TXT")) << "no NEMRA.OBJ, no dump";

    Disc disc(root);
    ifo_handle_t* vmg = disc.Ifo(0);
    ASSERT_NE(vmg, nullptr);
    ASSERT_EQ(vmg->tt_srpt->nr_of_srpts, 2);
    for (int t = 1; t <= 2; ++t) {
      SCOPED_TRACE(t);
      // A single digit is put into the name, so t = 2 gives "VTS_02_0."; this form holds for title
      // sets 1 to 9 only.
      const std::string vts = std::string("VTS_0") + static_cast<char>('0' + t) + "_0.";
      EXPECT_EQ(Bytes(Out(vts + "IFO")), Bytes(Out(vts + "BUP")));
      EXPECT_EQ(vmg->tt_srpt->title[t - 1].title_set_nr, t);
      ExpectCellsStartAtNavPacks(disc, t);
    }
    EXPECT_EQ(vmg->tt_srpt->title[0].nr_of_ptts, 4) << "every cell start of a plain load is a chapter";
    // Title set 2 follows the IFO, VOB and BUP of title set 1. The BUP was found equal to the IFO
    // in the loop above, hence twice the IFO's size.
    EXPECT_EQ(vmg->tt_srpt->title[1].title_set_sector,
              vmg->tt_srpt->title[0].title_set_sector +
                  static_cast<uint32_t>(2 * Sectors("VTS_01_0.IFO") + Sectors("VTS_01_1.VOB")));
    ifo_handle_t* second = disc.Ifo(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->vtsi_mat->vts_video_attr.display_aspect_ratio, 3) << "16:9";

    const Playback p = Play(root, 20000);
    EXPECT_EQ(p.error, "");
    // The size is asserted first because the next line builds a range of that length from
    // p.titles, which would run past the end of a shorter list.
    ASSERT_GE(p.titles.size(), c.titles.size());
    EXPECT_EQ(std::vector<int>(p.titles.begin(), p.titles.begin() + static_cast<long>(c.titles.size())), c.titles);
    EXPECT_EQ(p.lastPart[0], 4) << "title 1 played to its last chapter first";
    // Only "stop" fixes the whole list of titles; for "next" just the leading 1, 2 is compared.
    if (c.titleSeries == 2) {
      EXPECT_TRUE(p.stopped);
      EXPECT_EQ(p.titles.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace nemra
