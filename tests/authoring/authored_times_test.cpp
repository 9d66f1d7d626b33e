// Discs of both TV systems authored end to end and read back with libdvdread and libdvdnav:
// every time (C_ELTM, cell and chain play times) against what the VOBUs present, with the
// frame rate of the title's system; the 625/50 attributes; a title that mixes the systems.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "authoring/authored_disc_fixture.h"
#include "format/byte_order.h"

namespace nemra {
namespace {

using disc_test::CreateDvdImageDiscTest;
using disc_test::Disc;
using disc_test::ExpectCellsStartAtNavPacks;
using disc_test::Play;
using disc_test::Playback;

constexpr size_t kSector = 2048;
constexpr char kPal720[] = "pal720/VIDEO_TS/VTS_01_1.VOB";
constexpr char kPal352[] = "pal352/VIDEO_TS/VTS_01_1.VOB";
constexpr char kShort[] = "short/VIDEO_TS/VTS_01_1.VOB";
constexpr char kDvd43[] = "dvd43/VIDEO_TS/VTS_01_1.VOB";

struct Rate {
  int fps;
  uint8_t bits;  // the frame byte's top two bits
};
constexpr Rate kNtsc{30, 0xC0};
constexpr Rate kPal{25, 0x40};

int Bcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }

// How far, in frames of the rate, a time code lies from a time in 90 kHz ticks; its rate bits
// must be the rate's.
double FramesOff(const dvd_time_t& t, int64_t ticks, Rate rate) {
  EXPECT_EQ(t.frame_u & 0xC0, rate.bits) << "rate bits";
  const int64_t frames =
      ((Bcd(t.hour) * 60 + Bcd(t.minute)) * 60 + int64_t{Bcd(t.second)}) * rate.fps + Bcd(t.frame_u & 0x3F);
  EXPECT_LT(Bcd(t.frame_u & 0x3F), rate.fps);
  return std::abs(static_cast<double>(frames) - static_cast<double>(ticks) * rate.fps / 90000.0);
}

dvd_time_t TimeAt(const uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }

// Every C_ELTM of title set vts within two frames of what its cell's earlier VOBUs present
// (VOBU_E_PTM - VOBU_S_PTM summed), every cell's play time of what its VOBUs present, the
// chain's of the whole title, each in the rate's frames and with its rate bits; libdvdnav's
// title duration, converted by those bits, agrees too. Returns the title's presented ticks.
int64_t ExpectTimesMatchTheVobus(Disc& disc, const std::string& root, int vts, Rate rate) {
  SCOPED_TRACE(testing::Message() << "VTS " << vts);
  ifo_handle_t* ifo = disc.Ifo(vts);
  EXPECT_NE(ifo, nullptr);
  if (!ifo) return 0;
  const pgc_t* pgc = ifo->vts_pgcit->pgci_srp[0].pgc;
  const std::vector<uint8_t> vob = ReadTitleVobs(disc, vts);
  EXPECT_FALSE(vob.empty());
  int64_t title = 0;
  for (int c = 0; c < pgc->nr_of_cells; ++c) {
    SCOPED_TRACE(testing::Message() << "cell " << c + 1);
    const cell_playback_t& cell = pgc->cell_playback[c];
    int64_t played = 0;
    for (uint32_t s = cell.first_sector; s <= cell.last_sector && size_t{s} * kSector < vob.size(); ++s) {
      const uint8_t* pack = vob.data() + size_t{s} * kSector;
      if (!IsNavPack(pack)) continue;
      SCOPED_TRACE(testing::Message() << "NAV pack at " << s);
      EXPECT_LE(FramesOff(TimeAt(pack + 0x45), played, rate), 2.0) << "PCI C_ELTM";
      EXPECT_LE(FramesOff(TimeAt(pack + 0x423), played, rate), 2.0) << "DSI C_ELTM";
      played += static_cast<int32_t>(GetBE32(pack + 0x3D) - GetBE32(pack + 0x39));
    }
    EXPECT_LE(FramesOff(cell.playback_time, played, rate), 2.0) << "cell play time";
    title += played;
  }
  EXPECT_LE(FramesOff(pgc->playback_time, title, rate), 2.0) << "chain play time";

  dvdnav_t* nav = nullptr;
  EXPECT_EQ(dvdnav_open(&nav, root.c_str()), DVDNAV_STATUS_OK);
  if (nav) {
    uint64_t* times = nullptr;
    uint64_t duration = 0;
    EXPECT_GT(dvdnav_describe_title_chapters(nav, vts, &times, &duration), 0u);
    const double frameTicks = 90000.0 / rate.fps;
    EXPECT_NEAR(static_cast<double>(duration), static_cast<double>(title), 2 * frameTicks) << "libdvdnav duration";
    std::free(times);
    dvdnav_close(nav);
  }
  return title;
}

std::vector<std::string> EveryVobuItsOwnRange(int vobus) {
  std::vector<std::string> args;
  for (int v = 1; v <= vobus; ++v) {
    args.push_back("--range");
    args.push_back(std::to_string(v) + "-" + std::to_string(v));
  }
  return args;
}

class CreateDvdImageTimesTest : public CreateDvdImageDiscTest {
 public:
  void UseRoot(const std::string& name) {
    root = dir.path() + "/" + name;
    host = {};
  }
};

// Titles of real material: whole, by the source's VTSI, a last VOBU of a single frame, a cell
// (and chapter) for every VOBU of an NTSC and of a PAL title.
TEST_F(CreateDvdImageTimesTest, EveryTimeIsWhatItsVobusPresentAtTheTitlesFrameRate) {
  struct Case {
    const char* name;
    std::vector<std::string> title;
    Rate rate;
    int cells;
  };
  std::vector<std::string> shortCells = EveryVobuItsOwnRange(11);
  shortCells.push_back(TestData(kShort));
  std::vector<std::string> palCells = EveryVobuItsOwnRange(7);
  palCells.push_back(TestData(kPal352));
  const Case cases[] = {
      {"dvd43", {TestData(kDvd43)}, kNtsc, 4},
      {"dvd169-vtsi", {"--vtsi", TestData("dvd169/VIDEO_TS/VTS_01_0.IFO")}, kNtsc, 2},
      {"short", {TestData(kShort)}, kNtsc, 1},
      {"short-cells", shortCells, kNtsc, 11},
      {"pal720", {TestData(kPal720)}, kPal, 2},
      {"pal352-cells", palCells, kPal, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseRoot(c.name);
    std::vector<std::string> args = {"--after-title", "stop", "--aspect", "4:3", "--title"};
    args.insert(args.end(), c.title.begin(), c.title.end());
    Compose(args);
    ASSERT_EQ(Author(), CreateImageResult::kCompleted);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "正常終了しました.");
    Disc disc(root);
    ExpectCellsStartAtNavPacks(disc, 1);
    const pgc_t* pgc = disc.Ifo(1)->vts_pgcit->pgci_srp[0].pgc;
    EXPECT_EQ(pgc->nr_of_cells, c.cells);
    ExpectTimesMatchTheVobus(disc, root, 1, c.rate);
    const Playback p = Play(root, 5000);
    EXPECT_EQ(p.error, "");
    EXPECT_TRUE(p.stopped);
  }
}

// The faults the times had: a 0.5 s VOBU counted 16 frames, so eleven one-VOBU cells came to
// more than the title plays, and the last cell took its time from the pack clock, not from
// its one-frame VOBU.
TEST_F(CreateDvdImageTimesTest, ShortCellsAddUpToTheTitleAndAOneFrameVobuIsOneFrame) {
  std::vector<std::string> args = {"--title"};
  const std::vector<std::string> ranges = EveryVobuItsOwnRange(11);
  args.insert(args.end(), ranges.begin(), ranges.end());
  args.push_back(TestData(kShort));
  Compose(args);
  ASSERT_EQ(Author(), CreateImageResult::kCompleted);
  Disc disc(root);
  const pgc_t* pgc = disc.Ifo(1)->vts_pgcit->pgci_srp[0].pgc;
  ASSERT_EQ(pgc->nr_of_cells, 11);
  const auto frames = [](const dvd_time_t& t) { return Bcd(t.second) * 30 + Bcd(t.frame_u & 0x3F); };
  // VOBUs of 13, 15 x 9 and 1 frames of 29.97 Hz: 149 frames, 4.97 s.
  EXPECT_EQ(frames(pgc->cell_playback[0].playback_time), 13);
  for (int c = 1; c < 10; ++c) EXPECT_EQ(frames(pgc->cell_playback[c].playback_time), 15) << "cell " << c + 1;
  EXPECT_EQ(frames(pgc->cell_playback[10].playback_time), 1);
  EXPECT_EQ(pgc->playback_time.second, 0x04);
  EXPECT_EQ(pgc->playback_time.frame_u, 0xE9) << "4 s 29 frames";
}

// A PAL title reads back as 625/50 in the title set's and the video manager's attributes,
// its video attributes (picture size too) as dvdauthor wrote them for the source; the
// sequencer's time carries the 25-frame rate bits.
TEST_F(CreateDvdImageTimesTest, PalTitlesReadBackAs625With25FrameTimes) {
  struct Case {
    const char* source;
    const char* aspect;
    unsigned displayAspect;  // libdvdread: 0 = 4:3, 3 = 16:9
    uint8_t vtsVAtr[2];      // 720 x 576 is 00 in the second byte, 352 x 576 is 10
  };
  for (const Case& c : {Case{kPal720, "16:9", 3, {0x5E, 0x00}}, Case{kPal352, "4:3", 0, {0x53, 0x10}}}) {
    SCOPED_TRACE(c.source);
    UseRoot(std::string("attr-") + c.aspect[1]);
    Compose({"--title", TestData(c.source), "--aspect", c.aspect});
    ASSERT_EQ(Author(), CreateImageResult::kCompleted);
    Disc disc(root);
    ifo_handle_t* vts = disc.Ifo(1);
    ASSERT_NE(vts, nullptr);
    const video_attr_t& v = vts->vtsi_mat->vts_video_attr;
    EXPECT_EQ(v.mpeg_version, 1u) << "MPEG-2";
    EXPECT_EQ(v.video_format, 1u) << "625/50";
    EXPECT_EQ(v.display_aspect_ratio, c.displayAspect);
    EXPECT_EQ(vts->vtsi_mat->vtsm_video_attr.video_format, 1u);
    EXPECT_EQ(vts->vtsi_mat->vtsm_video_attr.display_aspect_ratio, c.displayAspect);
    const std::string ifo = disc_test::Bytes(Out("VTS_01_0.IFO"));
    ASSERT_GT(ifo.size(), 0x201u);
    EXPECT_EQ(static_cast<uint8_t>(ifo[0x100]), c.vtsVAtr[0]) << "menus: the title's standard and aspect";
    EXPECT_EQ(static_cast<uint8_t>(ifo[0x200]), c.vtsVAtr[0]);
    EXPECT_EQ(static_cast<uint8_t>(ifo[0x201]), c.vtsVAtr[1]);
    std::string source = c.source;
    source.replace(source.find("VTS_01_1.VOB"), 12, "VTS_01_0.IFO");
    EXPECT_EQ(disc_test::Bytes(TestData(source)).substr(0x200, 2), ifo.substr(0x200, 2)) << "as dvdauthor wrote them";

    ifo_handle_t* vmg = disc.Ifo(0);
    ASSERT_NE(vmg, nullptr);
    EXPECT_EQ(vmg->vmgi_mat->vmgm_video_attr.video_format, 1u);
    EXPECT_EQ(vmg->vmgi_mat->vmgm_video_attr.display_aspect_ratio, 0u);
    ASSERT_NE(vmg->vts_atrt, nullptr);
    EXPECT_EQ(vmg->vts_atrt->vts[0].vtstt_vobs_video_attr.video_format, 1u);
    ASSERT_NE(vmg->pgci_ut, nullptr);
    EXPECT_EQ(vmg->pgci_ut->lu[0].pgcit->pgci_srp[0].pgc->playback_time.frame_u, 0x40);
    ExpectTimesMatchTheVobus(disc, root, 1, kPal);
  }
}

// One title of PAL and NTSC input is refused before anything is written; a disc whose title
// sets are each of one system is written, every set with its own frame rate.
TEST_F(CreateDvdImageTimesTest, ATitleMixingTvSystemsIsRefusedButTitleSetsMayDiffer) {
  Compose({"--title", TestData(kPal720), TestData(kDvd43), "--aspect", "4:3"});
  ASSERT_EQ(s.contents().DC_ListNum[0], 2);
  EXPECT_EQ(Author(), CreateImageResult::kNotStarted);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "タイトル1にNTSCとPALの映像が混在しています.\n映像方式ごとに別のタイトルにしてください.");
  EXPECT_EQ(host.messages[0].caption, ui::kCaptionError);
  EXPECT_FALSE(DirectoryExists(root)) << "nothing written, not even the folder";

  UseRoot("two-systems");
  Compose({"--title", TestData(kDvd43), "--aspect", "4:3", "--title", TestData(kPal720), "--aspect", "16:9"});
  ASSERT_EQ(Author(), CreateImageResult::kCompleted);
  Disc disc(root);
  ASSERT_NE(disc.Ifo(2), nullptr);
  EXPECT_EQ(disc.Ifo(1)->vtsi_mat->vts_video_attr.video_format, 0u);
  EXPECT_EQ(disc.Ifo(2)->vtsi_mat->vts_video_attr.video_format, 1u);
  ExpectTimesMatchTheVobus(disc, root, 1, kNtsc);
  ExpectTimesMatchTheVobus(disc, root, 2, kPal);
  const Playback p = Play(root, 20000);
  EXPECT_EQ(p.error, "");
  EXPECT_EQ(p.titles, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace nemra
