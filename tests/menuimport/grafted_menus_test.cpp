// Menus of dvdauthor-made menu sides grafted in every mode onto discs this program authored,
// read back with libdvdread and played through with libdvdnav.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "format/nav_pack.h"
#include "menuimport/grafted_disc_fixture.h"

namespace nemra {
namespace {

using disc_test::Disc;
using graft_test::Drive;
using graft_test::GraftedDiscTest;
using graft_test::MenuSide;

// The DVD logical block, the unit in which libdvdread and libdvdnav hand out data and in which the
// IFO tables count.
constexpr size_t kSector = 2048;

// A file that is not there counts as 0 sectors, which lets the size sum in ExpectReadableDisc hold
// for a disc without VIDEO_TS.VOB. A partial last sector is dropped: 5000 bytes give 2.
int64_t Sectors(const std::string& path) {
  const std::optional<FileInfo> info = Stat(path);
  return info ? info->size / 2048 : 0;
}

// Every cell of a menu domain's chains starts at a NAV pack of its menu VOB.
void ExpectMenuCellsAtNavPacks(Disc& disc, int vts, const pgci_ut_t* ut) {
  ASSERT_NE(ut, nullptr);
  // Number 0 stands for the video manager, whose menu VOB is VIDEO_TS.VOB; a higher number opens
  // that title set's VTS_nn_0.VOB.
  dvd_file_t* vob = DVDOpenFile(disc.dvd(), vts, DVD_READ_MENU_VOBS);
  ASSERT_NE(vob, nullptr);
  std::vector<uint8_t> block(kSector);
  for (int l = 0; l < ut->nr_of_lus; ++l)
    for (int c = 0; c < ut->lu[l].pgcit->nr_of_pgci_srp; ++c) {
      const pgc_t* pgc = ut->lu[l].pgcit->pgci_srp[c].pgc;
      for (int k = 0; k < pgc->nr_of_cells; ++k) {
        SCOPED_TRACE(testing::Message() << "VTS " << vts << " unit " << l << " chain " << c + 1 << " cell " << k);
        // The cell's first_sector counts from the start of the menu VOB, not of the disc, so it
        // serves unchanged as the block offset here.
        ASSERT_EQ(DVDReadBlocks(vob, static_cast<int>(pgc->cell_playback[k].first_sector), 1, block.data()), 1);
        EXPECT_TRUE(IsNavPack(block.data()));
      }
    }
  DVDCloseFile(vob);
}

// What every grafted disc must show: libdvdread reads every table, the title sets start where
// the files before them end, the titles' NAV structure is the authoring's, the menus' cells
// are NAV packs.
void ExpectReadableDisc(const std::string& videoTs, int titles, std::vector<int> vtsWithMenus) {
  // Cuts the 9 characters of "/VIDEO_TS", so the path must end in exactly that, with no trailing
  // slash.
  const std::string root = videoTs.substr(0, videoTs.size() - 9);
  Disc disc(root);
  ifo_handle_t* vmg = disc.Ifo(0);
  ASSERT_NE(vmg, nullptr);
  ASSERT_EQ(vmg->tt_srpt->nr_of_srpts, titles);
  ASSERT_NE(vmg->pgci_ut, nullptr) << "a title menu domain, at least the sequencer";
  // The manager is the IFO, its menu VOB and the BUP, which is as long as the IFO. Last sectors
  // count from 0, hence the + 1 on both sides: an IFO of 3 sectors and a VOB of 100 make 106,
  // stored as 105.
  EXPECT_EQ(vmg->vmgi_mat->vmg_last_sector + 1,
            Sectors(videoTs + "/VIDEO_TS.VOB") + 2 * (vmg->vmgi_mat->vmgi_last_sector + 1));
  // The menu table may exist without a menu VOB behind it; then there are no cells to look up.
  if (vmg->vmgi_mat->vmgm_vobs != 0) ExpectMenuCellsAtNavPacks(disc, 0, vmg->pgci_ut);
  int64_t start = vmg->vmgi_mat->vmg_last_sector + 1;
  for (int t = 1; t <= titles; ++t) {
    SCOPED_TRACE(t);
    // Title t is expected to begin title set t, so this holds for discs with one title in each
    // title set. The running start moves on by the set's full length: from 106, a last sector of
    // 499 leads to 606.
    EXPECT_EQ(vmg->tt_srpt->title[t - 1].title_set_sector, start);
    ifo_handle_t* vts = disc.Ifo(t);
    ASSERT_NE(vts, nullptr);
    start += vts->vtsi_mat->vts_last_sector + 1;
    disc_test::ExpectNavStructure(disc, t, false);
    const bool menus = std::find(vtsWithMenus.begin(), vtsWithMenus.end(), t) != vtsWithMenus.end();
    // The menu VOB and the menu table must appear together or not at all, so a set outside the
    // list is also checked for leftovers.
    EXPECT_EQ(vts->vtsi_mat->vtsm_vobs != 0, menus);
    EXPECT_EQ(vts->pgci_ut != nullptr, menus);
    if (menus) ExpectMenuCellsAtNavPacks(disc, t, vts->pgci_ut);
  }
}

// A targets file in the MENU.TXT line format.
std::string TargetsFile(TempDir& dir, const std::string& name, const std::vector<int>& targets) {
  std::string text;
  char line[64];
  for (size_t i = 0; i < targets.size(); ++i) {
    // One line for each button, in button order. The second entry with target 1 becomes "0002:   1
    // 30020000 00020000". The last column keeps its eight digits for up to nine targets.
    std::snprintf(line, sizeof line, "%04zu: %3d  30020000 000%u0000\n", i + 1, targets[i],
                  static_cast<unsigned>(i + 1));
    text += line;
  }
  return dir.Write(name, text);
}

TEST_F(GraftedDiscTest, EveryModeGivesADiscLibdvdreadReadsWhole) {
  struct Case {
    const char* what;
    const char* main;
    const char* menu;
    std::vector<std::string> options;
    int titles;
    std::vector<int> vtsWithMenus;
  };
  // Modes A and B leave the title sets without menus of their own, while C and D put menus into
  // the sets listed last. "TARGETS" is a placeholder, as the real file is written while the case
  // runs.
  const Case cases[] = {
      {"A", "three", "vmgm_vtsm", {"--mode", "A"}, 3, {}},
      {"A without a VMGM menu table", "three", "vtsm_only", {"--mode", "A"}, 3, {}},
      {"B", "three", "two_vts", {"--mode", "B", "--menu-vts", "2", "--targets", "sub=TARGETS"}, 3, {}},
      {"C", "one", "vmgm_vtsm", {"--mode", "C"}, 1, {1}},
      {"C without a VMGM menu table", "one", "vtsm_only", {"--mode", "C"}, 1, {1}},
      {"D", "three", "two_vts", {"--mode", "D"}, 3, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without --out the import changes the main side in place, so each case needs its own copy.
    const std::string main = MainCopy(c.main);
    // The menu side's own first play may lead to menus a mode leaves out; the title is there.
    std::vector<std::string> args = {"--menu", MenuSide(c.menu), "--main", main, "--first-play", "title"};
    for (const std::string& option : c.options)
      args.push_back(option == "sub=TARGETS" ? "sub=" + TargetsFile(dir, "sub.txt", {1, 2}) : option);
    const cli::test::CliRun run = Import(args);
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectReadableDisc(main, c.titles, c.vtsWithMenus);
    // This checks that playback meets no libdvdnav error; the steps themselves are left to the
    // tests below.
    const graft_test::NavTrace trace = Drive(Root(main), {1});
    EXPECT_EQ(trace.error, "") << trace.Text();
  }
}

TEST_F(GraftedDiscTest, ATitleMenuButtonLandsInTheTitleItsTargetGives) {
  struct Case {
    const char* what;
    std::vector<int> targets;  // empty: no targets file
    int button;
    const char* expected;
  };
  // Entry n of the targets is the title for button n, so {2, 1, 0} sends button 1 to title 2 and
  // button 2 to title 1.
  const Case cases[] = {
      {"unchanged, button 1", {}, 1, "menu 1.1"},
      {"unchanged, button 3", {}, 3, "menu 3.1"},
      {"ascending", {1, 2, 3}, 2, "menu 2.1"},
      {"titles 1 and 2 swapped, button 1", {2, 1, 0}, 1, "menu 2.1"},
      {"titles 1 and 2 swapped, button 2", {2, 1, 0}, 2, "menu 1.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string main = MainCopy("three");
    std::vector<std::string> args = {"--menu", MenuSide("vmgm_vtsm"), "--main", main,          "--mode",
                                     "A",      "--first-play",        "menu",   "--play-mode", "menu"};
    if (!c.targets.empty())
      args.insert(args.end(), {"--targets", "title=" + TargetsFile(dir, "targets.txt", c.targets)});
    const cli::test::CliRun run = Import(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const graft_test::NavTrace trace = Drive(Root(main), {c.button});
    EXPECT_EQ(trace.error, "");
    // The play mode leads from the title's end back to a menu. Drive stops at that second page
    // because its one press is used up, so button 3 gives "menu 3.1 menu".
    EXPECT_EQ(trace.Text(), std::string(c.expected) + " menu");
  }
}

TEST_F(GraftedDiscTest, AChapterButtonOfAGraftedSubMenuLandsInThatChapter) {
  // Part 1 plays on into part 2, so button 1 shows both steps. Button 2 enters at part 2, and a
  // 1.1 in its trace would mean that the title was started from its beginning.
  for (const auto& [button, expected] : {std::pair{1, "menu 1.1 1.2"}, std::pair{2, "menu 1.2"}}) {
    SCOPED_TRACE(button);
    const std::string main = MainCopy("one");
    const cli::test::CliRun run = Import({"--menu", MenuSide("vmgm_vtsm"), "--main", main, "--mode", "C",
                                          "--first-play", "menu", "--play-mode", "menu", "--back-to-sub"});
    ASSERT_EQ(run.status, 0) << run.err;
    const graft_test::NavTrace trace = Drive(Root(main), {button});
    EXPECT_EQ(trace.error, "");
    EXPECT_EQ(trace.Text(), std::string(expected) + " menu") << "the title ends in the sub menu";
  }
}

// Mode B without targets: the sub menus' JumpVTS_PTT buttons (part 1 and 2 of title 1, as
// dvdauthor writes them) are not allowed in the title menu, where libdvdnav aborts on them; they
// start title 1 instead. Each press runs in a child process, so an abort fails the case rather
// than ending the run.
TEST_F(GraftedDiscTest, SubMenuButtonsLeftAsTheyAreStartTheirTitleInModeB) {
  struct Case {
    const char* menu;
    const char* vts;
    const char* main;
    const char* landing;  // the trace pattern after the press
  };
  // These are regular expressions, so the dots are escaped. Both buttons of a menu share one
  // pattern, since either one starts the title from part 1.
  const Case cases[] = {
      {"vmgm_vtsm", "1", "one", "menu 1\\.1 1\\.2 menu"},  // title 1 of two chapters played from its start
      {"two_vts", "2", "three", "menu 1\\.1 menu"},
  };
  for (const Case& c : cases) {
    const std::string main = MainCopy(c.main);
    const cli::test::CliRun run = Import({"--menu", MenuSide(c.menu), "--main", main, "--mode", "B", "--menu-vts",
                                          c.vts, "--first-play", "menu", "--play-mode", "menu"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const int button : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.menu << " button " << button);
      // The child shares no memory with the test, so it passes its trace through stderr, which
      // EXPECT_EXIT matches. std::_Exit ends it without running static destructors; a plain exit
      // would destroy the child's copy of MainSides, whose folder the parent still uses.
      EXPECT_EXIT(
          {
            const graft_test::NavTrace trace = Drive(Root(main), {button});
            std::fprintf(stderr, "[trace: %s] [error: %s]\n", trace.Text().c_str(), trace.error.c_str());
            std::_Exit(0);
          },
          testing::ExitedWithCode(0), std::string("\\[trace: ") + c.landing + "\\] \\[error: \\]");
    }
  }
}

TEST_F(GraftedDiscTest, TheEndOfATitleGoesWhereThePlayModeSays) {
  struct Case {
    const char* playMode;
    const char* expected;
  };
  const Case cases[] = {
      {"next", "1.1 2.1 3.1 menu"},
      {"menu", "1.1 menu"},
      {"endless", "1.1 2.1 3.1 1.1 2.1"},
      {"repeat", "1.1 1.1 1.1 1.1 1.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playMode);
    const std::string main = MainCopy("three");
    const cli::test::CliRun run = Import({"--menu", MenuSide("vmgm_vtsm"), "--main", main, "--mode", "A",
                                          "--first-play", "title", "--play-mode", c.playMode});
    ASSERT_EQ(run.status, 0) << run.err;
    // With no presses, Drive ends at the first menu page. The endless and repeat modes reach none,
    // so the block limit ends them.
    graft_test::NavTrace trace = Drive(Root(main), {}, 3000);
    EXPECT_EQ(trace.error, "");
    // Cuts the looping modes to a fixed length, as the number of rounds within the block limit
    // does not matter. The min keeps a shorter trace such as "1.1 menu" from being padded with
    // empty steps.
    trace.steps.resize(std::min(trace.steps.size(), size_t{5}));
    EXPECT_EQ(trace.Text(), c.expected);
  }
}

TEST_F(GraftedDiscTest, TheDiscStartsAsTheFirstPlaySettingSays) {
  struct Case {
    const char* firstPlay;
    const char* firstTitle;
    const char* expected;  // the first step
  };
  const Case cases[] = {
      {"keep", "1", "menu"},  // dvdauthor's own first play shows the title menu
      {"menu", "1", "menu"}, {"title", "1", "1.1"},
      {"title", "2", "2.1"}, {"title", "9", "3.1"},  // past the last title: the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstPlay << " " << c.firstTitle);
    const std::string main = MainCopy("three");
    const cli::test::CliRun run = Import({"--menu", MenuSide("vmgm_vtsm"), "--main", main, "--mode", "A",
                                          "--first-play", c.firstPlay, "--first-title", c.firstTitle});
    ASSERT_EQ(run.status, 0) << run.err;
    const graft_test::NavTrace trace = Drive(Root(main), {});
    // An empty trace must stop the test here, because the next line reads its first step.
    ASSERT_FALSE(trace.steps.empty()) << trace.error;
    EXPECT_EQ(trace.steps[0], c.expected);
  }
  const std::string main = MainCopy("three");
  // With no first play chain there is nothing to start from, so this setting is checked in the IFO
  // instead of being played.
  ASSERT_EQ(Import({"--menu", MenuSide("vmgm_vtsm"), "--main", main, "--mode", "A", "--first-play", "none"}).status, 0);
  Disc disc(Root(main));
  ifo_handle_t* vmg = disc.Ifo(0);
  ASSERT_NE(vmg, nullptr);
  EXPECT_EQ(vmg->first_play_pgc, nullptr);
  // Bytes count from 0, so the table is 1024 bytes long.
  EXPECT_EQ(vmg->vmgi_mat->vmgi_last_byte, 0x3FFu);
}

TEST_F(GraftedDiscTest, LockedMenuKeysAreRefusedDuringTheTitle) {
  const std::string main = MainCopy("one");
  const cli::test::CliRun run = Import({"--menu", MenuSide("vmgm_vtsm"), "--main", main, "--mode", "C", "--first-play",
                                        "title", "--no-title-key", "--no-chapter-key"});
  ASSERT_EQ(run.status, 0) << run.err;
  Disc disc(Root(main));
  ifo_handle_t* vts = disc.Ifo(1);
  ASSERT_NE(vts, nullptr);
  // A set bit forbids the operation. The angle key was not asked for, so its bit must stay 0,
  // which shows that the import sets no more than the options name.
  const user_ops_t& uops = vts->vts_pgcit->pgci_srp[0].pgc->prohibited_ops;
  EXPECT_EQ(uops.title_menu_call, 1u);
  EXPECT_EQ(uops.chapter_menu_call, 1u);
  EXPECT_EQ(uops.angle_menu_call, 0u);

  dvdnav_t* nav = nullptr;
  ASSERT_EQ(dvdnav_open(&nav, Root(main).c_str()), DVDNAV_STATUS_OK);
  std::vector<uint8_t> block(kSector);
  int32_t title = 0, part = 0;
  // Reads until a NAV packet reports a title. First play goes to the title, so no button is
  // needed, and the limit of 2000 blocks keeps a disc that does not get there from hanging the
  // test.
  for (int n = 0; n < 2000 && title == 0; ++n) {
    int32_t event = 0, len = 0;
    uint8_t* buf = block.data();
    ASSERT_EQ(dvdnav_get_next_block(nav, buf, &event, &len), DVDNAV_STATUS_OK);
    if (event == DVDNAV_NAV_PACKET) dvdnav_current_title_info(nav, &title, &part);
  }
  // The restrictions depend on where playback stands, so they mean something for this test only
  // once title 1 is playing.
  ASSERT_EQ(title, 1);
  // What libdvdnav tells a player it must refuse while the title plays.
  const user_ops_t refused = dvdnav_get_restrictions(nav);
  EXPECT_EQ(refused.title_menu_call, 1u);
  EXPECT_EQ(refused.chapter_menu_call, 1u);
  EXPECT_EQ(refused.angle_menu_call, 0u);
  EXPECT_EQ(refused.root_menu_call, 0u) << "the root menu key stays";
  dvdnav_close(nav);
}

TEST_F(GraftedDiscTest, AnOutputFolderHoldsOnlyInformationFilesAndMenus) {
  const std::string main = MainCopy("three");
  // Taken before the import, this copy proves that the main side stays unchanged and later
  // supplies the title VOBs.
  const auto before = graft_test::FolderBytes(main);
  const std::string out = dir.path() + "/out/VIDEO_TS";
  const cli::test::CliRun run = Import({"--menu", MenuSide("two_vts"), "--main", main, "--out", out, "--mode", "D"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(graft_test::FolderBytes(main), before) << "the main side is only read";
  std::vector<std::string> names;
  for (const auto& [name, bytes] : graft_test::FolderBytes(out)) names.push_back(name);
  // FolderBytes returns a sorted map, so the expected names must be in alphabetical order. Set 3
  // has no VOB because this menu side brings menus for sets 1 and 2 alone.
  EXPECT_EQ(names, (std::vector<std::string>{"VIDEO_TS.BUP", "VIDEO_TS.IFO", "VIDEO_TS.VOB", "VTS_01_0.BUP",
                                             "VTS_01_0.IFO", "VTS_01_0.VOB", "VTS_02_0.BUP", "VTS_02_0.IFO",
                                             "VTS_02_0.VOB", "VTS_03_0.BUP", "VTS_03_0.IFO"}));
  // The disc is the output's files with the main side's title VOBs.
  for (const auto& [name, bytes] : before)
    if (name.rfind("VTS_", 0) == 0 && name[7] != '0') {
      // Character 7 is the digit after the second underscore: VTS_01_1.VOB is copied, while
      // VTS_01_0.IFO is skipped, so the main side's old information files do not overwrite the new
      // ones.
      ASSERT_TRUE(WriteWholeFile(out + "/" + name, bytes));
    }
  ExpectReadableDisc(out, 3, {1, 2});
}

}  // namespace
}  // namespace nemra
