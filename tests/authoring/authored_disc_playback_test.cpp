// More discs authored end to end and read back with libdvdread and libdvdnav: a title over two
// input files, chapters from a chapter list, what follows a title, first play, the VOBU
// pointers of every NAV pack, the playback times, and a title set loaded back by its VTSI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "authoring/authored_disc_fixture.h"
#include "format/byte_order.h"
#include "input/loader.h"
#include "input/vtsi_input.h"
#include "support/child_process.h"
#include "support/stream_builder.h"
#include "workspace/time_list_block.h"

namespace nemra {
namespace {

using disc_test::Bytes;
using disc_test::CreateDvdImageDiscTest;
using disc_test::Disc;
using disc_test::ExpectCellsStartAtNavPacks;
using disc_test::ExpectNavStructure;
using disc_test::Play;
using disc_test::Playback;
using disc_test::ReadTitleVobs;

constexpr size_t kSector = 2048;
using Part = std::pair<int, int>;  // title, chapter

int Bcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }
// Frames of a libdvdread time at 30 frames per second; -1 unless its rate bits say 30.
int Frames(const dvd_time_t& t) {
  if ((t.frame_u >> 6) != 3) return -1;
  return ((Bcd(t.hour) * 60 + Bcd(t.minute)) * 60 + Bcd(t.second)) * 30 + Bcd(t.frame_u & 0x3F);
}

const pgc_t* FirstPgc(Disc& disc, int vts) {
  ifo_handle_t* ifo = disc.Ifo(vts);
  if (!ifo || !ifo->vts_pgcit || ifo->vts_pgcit->nr_of_pgci_srp < 1) return nullptr;
  return ifo->vts_pgcit->pgci_srp[0].pgc;
}

std::vector<uint32_t> CellFirstSectors(const pgc_t* pgc) {
  std::vector<uint32_t> v;
  for (int c = 0; c < pgc->nr_of_cells; ++c) v.push_back(pgc->cell_playback[c].first_sector);
  return v;
}

std::vector<uint32_t> ChapterSectors(const pgc_t* pgc) {
  std::vector<uint32_t> v;
  for (int p = 0; p < pgc->nr_of_programs; ++p) v.push_back(pgc->cell_playback[pgc->program_map[p] - 1].first_sector);
  return v;
}

// Times in the chapter list, and the VOBUs they land on: the first VOBU more than 0.25 s
// before the time (VOBUs are 15 frames, and by their SCRs 2.91 s and 5.82 s in).
constexpr char kChapterList[] = "0:00:03\n0:00:06.0\n";
const std::vector<uint32_t> kListedChapterSectors = {0, 163, 326};  // VOBUs 0, 6, 12

class AuthoredDiscPlaybackTest : public CreateDvdImageDiscTest {
 public:
  void UseRoot(const std::string& name) {
    root = dir.path() + "/" + name;
    host = {};
  }
  // The chapter-list disc: dvd43 loaded plainly, its chapters replaced by the list.
  void AuthorChapterListDisc() {
    const std::string list = dir.File("chapters.txt");
    ASSERT_TRUE(WriteWholeFile(list, kChapterList));
    Compose({"--title", "--chapter-list", list, TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "4:3"});
    ASSERT_EQ(Author(), CreateImageResult::kCompleted);
  }
};

// dvd43's VOB split in two at a NAV pack, loaded as two files and appended whole: the second
// file's NAV packs still carry the sectors of the unsplit file, and the title comes out as the
// one-file title does, byte for byte.
TEST_F(AuthoredDiscPlaybackTest, TitleOverTwoFilesEqualsTheOneFileTitle) {
  const std::string whole = Bytes(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"));
  ASSERT_EQ(whole.size(), 510 * kSector);
  UseRoot("one");
  Compose({"--title", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "4:3"});
  ASSERT_EQ(Author(), CreateImageResult::kCompleted);
  const std::string oneRoot = root, oneVob = Bytes(Out("VTS_01_1.VOB"));

  // VOBU 10 begins cell 3; VOBU 7 lies inside cell 2.
  for (const size_t split : {size_t{272}, size_t{191}}) {
    SCOPED_TRACE(testing::Message() << "split at " << split);
    const std::string first = dir.File("part1-" + std::to_string(split) + ".vob");
    const std::string second = dir.File("part2-" + std::to_string(split) + ".vob");
    ASSERT_TRUE(WriteWholeFile(first, whole.substr(0, split * kSector)));
    ASSERT_TRUE(WriteWholeFile(second, whole.substr(split * kSector)));
    UseRoot("two-" + std::to_string(split));
    Compose({"--title", first, second, "--aspect", "4:3"});
    ASSERT_EQ(s.contents().DC_ListNum[0], 2) << "one entry per file";
    ASSERT_EQ(Author(), CreateImageResult::kCompleted);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "正常終了しました.");

    Disc one(oneRoot), two(root);
    ifo_handle_t* vmgOne = one.Ifo(0);
    ifo_handle_t* vmgTwo = two.Ifo(0);
    ASSERT_NE(vmgOne, nullptr);
    ASSERT_NE(vmgTwo, nullptr);
    ASSERT_EQ(vmgTwo->tt_srpt->nr_of_srpts, 1);
    EXPECT_EQ(vmgTwo->tt_srpt->title[0].nr_of_ptts, vmgOne->tt_srpt->title[0].nr_of_ptts);
    const pgc_t* a = FirstPgc(one, 1);
    const pgc_t* b = FirstPgc(two, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(CellFirstSectors(a), (std::vector<uint32_t>{0, 135, 272, 398}));
    ASSERT_EQ(b->nr_of_cells, a->nr_of_cells);
    ASSERT_EQ(b->nr_of_programs, a->nr_of_programs);
    EXPECT_EQ(Frames(b->playback_time), Frames(a->playback_time));
    for (int p = 0; p < a->nr_of_programs; ++p) EXPECT_EQ(b->program_map[p], a->program_map[p]);
    for (int c = 0; c < a->nr_of_cells; ++c) {
      SCOPED_TRACE(c + 1);
      const cell_playback_t& x = a->cell_playback[c];
      const cell_playback_t& y = b->cell_playback[c];
      EXPECT_EQ(y.first_sector, x.first_sector);
      EXPECT_EQ(y.last_sector, x.last_sector);
      EXPECT_EQ(y.last_vobu_start_sector, x.last_vobu_start_sector);
      EXPECT_EQ(Frames(y.playback_time), Frames(x.playback_time));
      EXPECT_EQ(b->cell_position[c].vob_id_nr, a->cell_position[c].vob_id_nr);
      EXPECT_EQ(b->cell_position[c].cell_nr, a->cell_position[c].cell_nr);
    }
    EXPECT_EQ(Bytes(Out("VTS_01_1.VOB")), oneVob) << "the NAV packs of the second file are rewritten alike";
    ExpectNavStructure(two, 1);

    const Playback p = Play(root, 5000);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.titles, std::vector<int>{1});
    EXPECT_EQ(p.lastPart, std::vector<int>{4});
  }
}

TEST_F(AuthoredDiscPlaybackTest, ChapterListChaptersAreProgramsAtTheirCells) {
  AuthorChapterListDisc();
  Disc disc(root);
  ifo_handle_t* vmg = disc.Ifo(0);
  ASSERT_NE(vmg, nullptr);
  EXPECT_EQ(vmg->tt_srpt->title[0].nr_of_ptts, 3);
  const pgc_t* pgc = FirstPgc(disc, 1);
  ASSERT_NE(pgc, nullptr);
  // The loaded cell starts stay; the chapters add cells of their own.
  EXPECT_EQ(CellFirstSectors(pgc), (std::vector<uint32_t>{0, 135, 163, 272, 326, 398}));
  EXPECT_EQ(ChapterSectors(pgc), kListedChapterSectors);
  ifo_handle_t* vts = disc.Ifo(1);
  ASSERT_NE(vts->vts_ptt_srpt, nullptr);
  ASSERT_EQ(vts->vts_ptt_srpt->title[0].nr_of_ptts, 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(vts->vts_ptt_srpt->title[0].ptt[k].pgcn, 1);
    EXPECT_EQ(vts->vts_ptt_srpt->title[0].ptt[k].pgn, k + 1);
  }
  ExpectNavStructure(disc, 1);

  const Playback p = Play(root, 5000);
  EXPECT_EQ(p.error, "");
  EXPECT_TRUE(p.stopped);
  EXPECT_EQ(p.parts, (std::vector<Part>{{1, 1}, {1, 2}, {1, 3}}));
}

// Under "endless" every title calls the sequencer, which runs on from the last title to the
// first; under "repeat" each title starts itself again and no title calls the sequencer.
TEST_F(AuthoredDiscPlaybackTest, EndlessLoopsTheDiscAndRepeatLoopsTheTitle) {
  struct Case {
    const char* afterTitle;
    int32_t titleSeries;
  };
  for (const Case& c : {Case{"endless", 1}, Case{"repeat", 3}}) {
    SCOPED_TRACE(c.afterTitle);
    UseRoot(c.afterTitle);
    Compose({"--after-title", c.afterTitle, "--title", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "4:3",
             "--title", TestData("dvd169/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "16:9"});
    ASSERT_EQ(s.contents().DC_TitleSeries, c.titleSeries);
    ASSERT_EQ(Author(), CreateImageResult::kCompleted);
    Disc disc(root);
    ifo_handle_t* vmg = disc.Ifo(0);
    ASSERT_NE(vmg, nullptr);
    ASSERT_EQ(vmg->tt_srpt->nr_of_srpts, 2);
    for (int t = 1; t <= 2; ++t) {
      SCOPED_TRACE(t);
      ExpectNavStructure(disc, t);
      const pgc_t* pgc = FirstPgc(disc, t);
      ASSERT_NE(pgc, nullptr);
      ASSERT_NE(pgc->command_tbl, nullptr);
      ASSERT_EQ(pgc->command_tbl->nr_of_post, 1);
      const uint8_t* cmd = pgc->command_tbl->post_cmds[0].bytes;
      if (c.titleSeries == 1) {
        // CallSS to VMGM program chain 1, resuming at cell 1.
        EXPECT_EQ(cmd[0], 0x30);
        EXPECT_EQ(cmd[1] & 0x0F, 0x08);
        EXPECT_EQ(cmd[5] & 0xC0, 0xC0) << "to the VMGM";
        EXPECT_EQ(cmd[4], 1) << "resume cell";
      } else {
        // JumpVTS_PTT to chapter 1 of the title set's own title.
        EXPECT_EQ(cmd[0], 0x30);
        EXPECT_EQ(cmd[1] & 0x0F, 0x05);
        EXPECT_EQ(cmd[3], 1);
        EXPECT_EQ(cmd[5], 1);
      }
    }
    ASSERT_NE(vmg->pgci_ut, nullptr);
    ASSERT_GE(vmg->pgci_ut->nr_of_lus, 1);

    const Playback p = Play(root, 4000);
    EXPECT_EQ(p.error, "");
    EXPECT_FALSE(p.stopped);
    if (c.titleSeries == 1) {
      ASSERT_GE(p.titles.size(), 3u);
      EXPECT_EQ(std::vector<int>(p.titles.begin(), p.titles.begin() + 3), (std::vector<int>{1, 2, 1}));
    } else {
      EXPECT_EQ(p.titles, std::vector<int>{1});
      // Chapters 1 to 4, then chapter 1 again.
      ASSERT_GE(p.parts.size(), 5u);
      EXPECT_EQ(std::vector<Part>(p.parts.begin(), p.parts.begin() + 5),
                (std::vector<Part>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 1}}));
    }
  }
}

// The playback a child process saw, as "1.1 1.2 2.1 stop" (title.chapter at every change),
// with " error: ..." when libdvdnav reported one.
std::string PlaybackText(const Playback& p) {
  std::string text;
  for (const Part& part : p.parts) text += std::to_string(part.first) + "." + std::to_string(part.second) + " ";
  if (p.stopped) text += "stop";
  if (!p.error.empty()) text += " error: " + p.error;
  return text;
}

// Every play mode with the first play on and off: the first-play chain only when on, the
// menu chain table with the sequencer always (a disc without first play starts in VMGM chain
// 1; without that table libdvdnav crashed). Each disc is played in a child process from its
// own start and from chapter 1 of title 1, so that a crash fails the case.
TEST_F(AuthoredDiscPlaybackTest, EveryPlayModeWithAndWithoutFirstPlayPlaysInLibdvdnav) {
  struct Mode {
    const char* afterTitle;
    const char* fromPart1;  // what playing from chapter 1 of title 1 shows first
  };
  const Mode modes[] = {{"next", "1.1 1.2 1.3 1.4 2.1 2.2 stop"},
                        {"endless", "1.1 1.2 1.3 1.4 2.1 2.2 1.1"},
                        {"stop", "1.1 1.2 1.3 1.4 stop"},
                        {"repeat", "1.1 1.2 1.3 1.4 1.1"}};
  for (const Mode& m : modes) {
    for (const bool autoplay : {true, false}) {
      SCOPED_TRACE(testing::Message() << m.afterTitle << (autoplay ? ", first play on" : ", first play off"));
      UseRoot(std::string(autoplay ? "autoplay-" : "noautoplay-") + m.afterTitle);
      std::vector<std::string> args = {
          "--after-title", m.afterTitle, "--title", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"),
          "--aspect",      "4:3",        "--title", TestData("dvd169/VIDEO_TS/VTS_01_1.VOB"),
          "--aspect",      "16:9"};
      if (!autoplay) args.insert(args.begin(), "--no-autoplay");
      Compose(args);
      ASSERT_EQ(s.contents().DC_FirstPlayPgc, autoplay ? 1 : 0);
      ASSERT_EQ(Author(), CreateImageResult::kCompleted);
      {
        Disc disc(root);
        ifo_handle_t* vmg = disc.Ifo(0);
        ASSERT_NE(vmg, nullptr);
        if (autoplay) {
          ASSERT_NE(vmg->first_play_pgc, nullptr);
          ASSERT_NE(vmg->first_play_pgc->command_tbl, nullptr);
          ASSERT_EQ(vmg->first_play_pgc->command_tbl->nr_of_pre, 1);
          const uint8_t* cmd = vmg->first_play_pgc->command_tbl->pre_cmds[0].bytes;
          EXPECT_EQ(cmd[0], 0x30);
          EXPECT_EQ(cmd[1] & 0x0F, 0x02) << "JumpTT";
          EXPECT_EQ(cmd[5], 1) << "title 1";
          EXPECT_EQ(vmg->first_play_pgc->nr_of_cells, 0);
        } else {
          EXPECT_EQ(vmg->vmgi_mat->first_play_pgc, 0u);
          EXPECT_EQ(vmg->first_play_pgc, nullptr);
        }
        EXPECT_NE(vmg->pgci_ut, nullptr) << "the sequencer";
        if (vmg->pgci_ut != nullptr) {
          ASSERT_EQ(vmg->pgci_ut->nr_of_lus, 1);
          ASSERT_EQ(vmg->pgci_ut->lu[0].pgcit->nr_of_pgci_srp, 1);
          const pgc_t* sequencer = vmg->pgci_ut->lu[0].pgcit->pgci_srp[0].pgc;
          ASSERT_NE(sequencer->command_tbl, nullptr);
          EXPECT_EQ(sequencer->command_tbl->nr_of_pre, 4);
        }
      }

      for (const bool fromPart1 : {false, true}) {
        SCOPED_TRACE(fromPart1 ? "from chapter 1 of title 1" : "from the disc's own start");
        const ChildOutcome run = RunInChild([&] { return PlaybackText(Play(root, 4000, fromPart1, true)); });
        ASSERT_TRUE(run.exited) << "libdvdnav died with signal " << run.signal;
        ASSERT_EQ(run.exitCode, 0) << run.report;
        EXPECT_EQ(run.report.find("error"), std::string::npos) << run.report;
        if (fromPart1) {
          EXPECT_EQ(run.report.rfind(m.fromPart1, 0), 0u) << run.report;
        } else if (autoplay) {
          EXPECT_EQ(run.report.rfind("1.1 1.2", 0), 0u) << "the first-play chain starts title 1: " << run.report;
        } else {
          // Without first play libdvdnav starts in the sequencer, which goes on from title 1
          // (SPRM4 starts at 1) to title 2.
          EXPECT_EQ(run.report.rfind("2.1 2.2", 0), 0u) << run.report;
        }
      }
    }
  }
}

// A range cut out of the middle of dvd43 (VOBUs 3 to 17 as numbered from 1: sectors 54 to 439,
// ending inside cell 4). With the VOBU pointer pass and without it the NAV packs carry their new
// sectors, chain by VOBU_EA and fill the address and time maps. Only the pass rewrites the
// search pointers: with it the next-VOBU pointer of each cell's last VOBU says end of cell and
// libdvdnav plays the title to its end; without it the title's last VOBU still points at the
// source's next VOBU, beyond the title (libdvdnav 6.1 then fails with "Error reading NAV
// packet.", so only the disc with the pass is played).
TEST_F(AuthoredDiscPlaybackTest, RangeFromMidStreamGetsItsSearchPointersOnlyFromThePointerPass) {
  for (const int32_t pointers : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "VOBU pointers " << pointers);
    UseRoot("range" + std::to_string(pointers));
    Compose({"--title", "--range", "3-17", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "4:3"});
    s.contents().DC_VobuPointer[0] = pointers;
    ASSERT_EQ(Author(), CreateImageResult::kCompleted);
    EXPECT_EQ(Sectors("VTS_01_1.VOB"), 440 - 54);
    Disc disc(root);
    ExpectNavStructure(disc, 1);
    const pgc_t* pgc = FirstPgc(disc, 1);
    ASSERT_NE(pgc, nullptr);
    // The range's first VOBU starts a cell; the loaded cell starts at VOBUs 5, 10 and 15 stay.
    EXPECT_EQ(CellFirstSectors(pgc), (std::vector<uint32_t>{0, 135 - 54, 272 - 54, 398 - 54}));
    EXPECT_EQ(pgc->cell_playback[3].last_sector, 439u - 54u);

    const std::vector<uint8_t> vob = ReadTitleVobs(disc, 1);
    ASSERT_EQ(vob.size(), size_t{440 - 54} * kSector);
    std::vector<uint32_t> navs;
    for (uint32_t sec = 0; sec < vob.size() / kSector; ++sec)
      if (IsNavPack(vob.data() + size_t{sec} * kSector)) navs.push_back(sec);
    ASSERT_EQ(navs.size(), 15u);
    const std::vector<uint32_t> cellStarts = CellFirstSectors(pgc);
    const auto cellOf = [&](uint32_t sec) { return std::upper_bound(cellStarts.begin(), cellStarts.end(), sec); };
    for (size_t i = 0; i < navs.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "NAV pack at " << navs[i]);
      dsi_t dsi{};
      navRead_DSI(&dsi, const_cast<uint8_t*>(vob.data()) + size_t{navs[i]} * kSector + 0x407);
      const bool lastInCell = i + 1 == navs.size() || cellOf(navs[i + 1]) != cellOf(navs[i]);
      const uint32_t next = dsi.vobu_sri.next_vobu & 0x3FFFFFFFu;
      if (pointers == 1) {
        EXPECT_EQ(next, lastInCell ? 0x3FFFFFFFu : navs[i + 1] - navs[i]);
      } else if (i + 1 == navs.size()) {
        EXPECT_EQ(next, 21u) << "the source's pointer to its VOBU 17, left as it was";
      }
    }
    if (pointers == 1) {
      const Playback p = Play(root, 5000);
      EXPECT_EQ(p.error, "");
      EXPECT_TRUE(p.stopped);
      EXPECT_EQ(p.titles, std::vector<int>{1});
    }
  }
}

// The playback time of each cell is the time from its first SCR to the SCR of its last pack at
// 30 frames a second, to within a frame; the chain's time is the sum of its cells'. Both are
// checked against the source VOBUs' durations taken from the fixture's own SCRs.
// A cell presenting 59.97 frames of time: its time is 2 s and no frame field of 30, which is
// no time code at 30 frames a second.
TEST_F(AuthoredDiscPlaybackTest, CellTimeJustUnderAWholeSecondCarriesIntoTheSeconds) {
  StreamBuilder b;
  VobuPlan plan;
  plan.cellStarts = {0, 4};
  b.AppendVobus(8, plan);
  // VOBU_S_PTM and VOBU_E_PTM: the first cell's four VOBUs present 179,910 ticks.
  uint32_t ptm = 3003;
  for (size_t v = 0; v < 8; ++v) {
    uint8_t* nav = b.sector(v * 4);
    ASSERT_TRUE(IsNavPack(nav));
    const uint32_t span = v == 3 ? 44910 : 45000;
    PutBE32(nav + 0x39, ptm);
    PutBE32(nav + 0x3D, ptm + span);
    ptm += span;
  }
  const std::string src = dir.File("edge.vob");
  ASSERT_TRUE(b.WriteTo(src));
  Compose({"--title", src, "--aspect", "4:3"});
  ASSERT_EQ(Author(), CreateImageResult::kCompleted);
  Disc disc(root);
  const pgc_t* pgc = FirstPgc(disc, 1);
  ASSERT_NE(pgc, nullptr);
  ASSERT_EQ(pgc->nr_of_cells, 2);
  const dvd_time_t& t = pgc->cell_playback[0].playback_time;
  EXPECT_LT(Bcd(t.frame_u & 0x3F), 30) << "frame field " << (t.frame_u & 0x3F);
  EXPECT_EQ(Frames(t), 60);
}

// The chapter-list disc loaded again guided by its VTSI: the chapter starts are the VOBUs the
// list set, and the cell starts those of the authored cells.
TEST_F(AuthoredDiscPlaybackTest, VtsiLoadOfTheAuthoredTitleSetMarksItsChapters) {
  AuthorChapterListDisc();
  Session back;
  ui::HeadlessHost backHost;
  TimeListBlock& tl = back.timeList();
  tl.TL_VtsiRead = 1;
  tl.TL_ChapterByCell = 0;
  ASSERT_EQ(TakeVtsiInput(back, backHost, Out("VTS_01_0.IFO")), VtsiInputResult::kTaken);
  tl.TL_FastRead = 0;
  ASSERT_EQ(LoadInput(back, backHost), LoadResult::kLoaded)
      << (backHost.messages.empty() ? "" : backHost.messages[0].text);
  ASSERT_EQ(tl.TL_FileNum, 1);
  ASSERT_EQ(tl.TL_VobuNum, 21);
  std::vector<int> chapters, cells;
  for (int v = 0; v < tl.TL_VobuNum; ++v) {
    if (tl.TL_VobuFlg[v] & kVobuChapterStart) chapters.push_back(v);
    if (tl.TL_VobuFlg[v] & kVobuCellStart) cells.push_back(v);
  }
  EXPECT_EQ(chapters, (std::vector<int>{0, 6, 12}));
  EXPECT_EQ(cells, (std::vector<int>{0, 5, 6, 10, 12, 15}));
}

}  // namespace
}  // namespace nemra
