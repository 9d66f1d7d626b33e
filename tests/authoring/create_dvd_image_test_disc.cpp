// Discs authored end to end from the fixtures, composed as the command line composes them and
// read back with libdvdread and libdvdnav: the title list, IFO and BUP, the cells' NAV packs,
// playback from the start of title 1 to its end and on into title 2.
#include <dvdnav/dvdnav.h>
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/nav_read.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../cli/cli_run.h"
#include "authoring/create_dvd_image.h"
#include "input/nav_pack.h"
#include "persist/project_file.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/session.h"

namespace nemra {
namespace {

// Records the colours the bar is drawn in and the captions the window gets.
class RecordingHost : public ui::HeadlessHost {
 public:
  std::vector<std::string> captions;
  int cyanDraws = 0;
  // Recording comes first and the call is passed on, because the tests also read state the base
  // class keeps, such as progressClosed, lastDone and lastTotal.
  void OpenProgress(const std::string& caption, int32_t* abortFlag) override {
    captions.push_back(caption);
    HeadlessHost::OpenProgress(caption, abortFlag);
  }
  void DrawProgress(int64_t done, int64_t total, ui::ProgressColor color) override {
    if (color == ui::ProgressColor::Cyan) ++cyanDraws;
    HeadlessHost::DrawProgress(done, total, color);
  }
};

// A file that cannot be read gives the empty string, the same as an empty file. The limit passed
// is 2^26 = 67,108,864.
std::string Bytes(const std::string& path) { return ReadWholeFile(path, size_t{1} << 26).value_or(""); }

// Owns the libdvdread reader and the IFO handles opened through it. Copying is deleted because two
// owners would close the same handles twice.
class Disc {
 public:
  // DVDOpen returns null on failure and nothing is reported here. Ifo() then gives nullptr, which
  // the callers check.
  explicit Disc(const std::string& root) : dvd_(DVDOpen(root.c_str())) {}
  ~Disc() {
    // The IFO handles were opened through the reader, so they are closed before it.
    for (ifo_handle_t* ifo : ifos_) ifoClose(ifo);
    if (dvd_) DVDClose(dvd_);
  }
  Disc(const Disc&) = delete;
  Disc& operator=(const Disc&) = delete;
  dvd_reader_t* dvd() const { return dvd_; }
  // Number 0 opens VIDEO_TS.IFO, 1 and up the title sets. The handle stays owned by this object:
  // callers must not close it or use it after the Disc is gone. Each call opens a new handle.
  ifo_handle_t* Ifo(int vts) {
    if (!dvd_) return nullptr;
    ifo_handle_t* ifo = ifoOpen(dvd_, vts);
    if (ifo) ifos_.push_back(ifo);
    return ifo;
  }

 private:
  dvd_reader_t* dvd_;
  std::vector<ifo_handle_t*> ifos_;
};

// Every cell's first sector and last VOBU start are NAV packs that carry their own sector.
void ExpectCellsStartAtNavPacks(Disc& disc, int vts) {
  // A failed ASSERT leaves only this function. The test is marked failed, but its caller carries
  // on with the next check.
  ifo_handle_t* ifo = disc.Ifo(vts);
  ASSERT_NE(ifo, nullptr);
  dvd_file_t* vob = DVDOpenFile(disc.dvd(), vts, DVD_READ_TITLE_VOBS);
  ASSERT_NE(vob, nullptr);
  // Only the first program chain of the title set is looked at.
  const pgc_t* pgc = ifo->vts_pgcit->pgci_srp[0].pgc;
  ASSERT_GT(pgc->nr_of_cells, 0);
  std::vector<uint8_t> block(2048);
  for (int c = 0; c < pgc->nr_of_cells; ++c) {
    // Both sectors count from the start of the title's VOBs, as does the offset DVDReadBlocks
    // takes, so they need no conversion even when the VOBs span several files. In a cell of one
    // VOBU the two are the same sector.
    for (uint32_t sector : {pgc->cell_playback[c].first_sector, pgc->cell_playback[c].last_vobu_start_sector}) {
      SCOPED_TRACE(testing::Message() << "VTS " << vts << " cell " << c + 1 << " sector " << sector);
      ASSERT_EQ(DVDReadBlocks(vob, static_cast<int>(sector), 1, block.data()), 1);
      ASSERT_TRUE(IsNavPack(block.data()));
      dsi_t dsi{};
      // The DSI packet starts at 0x400 of a NAV pack. Six bytes of start code and length and one
      // substream byte precede the data navRead_DSI parses, hence 0x407.
      navRead_DSI(&dsi, block.data() + 0x407);
      EXPECT_EQ(dsi.dsi_gi.nv_pck_lbn, sector);
    }
  }
  DVDCloseFile(vob);
}

// Plays from the start of title 1 and returns the titles met in order, ending at a stop.
struct Playback {
  // A title is added only when it differs from the last entry, so one that is left and entered
  // again appears twice.
  std::vector<int> titles;
  std::vector<int> lastPart;  // per entry of titles
  // Stays false when the block limit runs out or an error ends the loop, so a test can tell a real
  // stop from a cut-off.
  bool stopped = false;
  std::string error;
};
// maxBlocks bounds a disc that loops for ever. Each turn counts, including those that deliver an
// event and no data.
Playback Play(const std::string& root, int maxBlocks) {
  Playback p;
  dvdnav_t* nav = nullptr;
  if (dvdnav_open(&nav, root.c_str()) != DVDNAV_STATUS_OK) {
    p.error = "cannot open";
    return p;
  }
  // A failure here fills error, which keeps the loop below from starting.
  if (dvdnav_title_play(nav, 1) != DVDNAV_STATUS_OK) p.error = dvdnav_err_to_string(nav);
  std::vector<uint8_t> block(2048);
  for (int n = 0; n < maxBlocks && p.error.empty() && !p.stopped; ++n) {
    int32_t event = 0, len = 0;
    uint8_t* buf = block.data();
    if (dvdnav_get_next_block(nav, buf, &event, &len) != DVDNAV_STATUS_OK) {
      p.error = dvdnav_err_to_string(nav);
      break;
    }
    if (event == DVDNAV_NAV_PACKET) {
      int32_t title = 0, part = 0;
      // libdvdnav reports title 0 outside the titles, as in a menu, and that is not recorded.
      if (dvdnav_current_title_info(nav, &title, &part) == DVDNAV_STATUS_OK && title > 0) {
        if (p.titles.empty() || p.titles.back() != title) {
          p.titles.push_back(title);
          p.lastPart.push_back(0);
        }
        // Keeps the highest part seen: parts 1, 1, 2 in title 1 leave titles {1} and lastPart {2}.
        p.lastPart.back() = std::max(p.lastPart.back(), static_cast<int>(part));
      }
    } else if (event == DVDNAV_STILL_FRAME) {
      // libdvdnav returns the same still event until it is skipped, which would use up maxBlocks
      // without moving on. The wait event below is the same.
      dvdnav_still_skip(nav);
    } else if (event == DVDNAV_WAIT) {
      dvdnav_wait_skip(nav);
    } else if (event == DVDNAV_STOP) {
      p.stopped = true;
    }
  }
  dvdnav_close(nav);
  return p;
}

class CreateDvdImageDiscTest : public ::testing::Test {
 public:
  // Composes the project with nemra-cli and reads it into the session.
  void Compose(std::vector<std::string> args) {
    args.insert(args.begin(), {"project", "new", prj});
    const cli::test::CliRun run = cli::test::RunWith(args);
    ASSERT_EQ(run.status, cli::kExitOk) << run.err;
    ASSERT_EQ(ReadProjectFile(prj, s.project(), s.lines), WorkspaceFileResult::kOk);
    // The trailing slash matters, since file names are appended to programDir directly.
    s.programDir = dir.path() + "/program/";
    ASSERT_EQ(MakeAllDirectories(dir.path() + "/program"), 0);
  }
  CreateImageResult Author() { return CreateDvdImage(s, host, root + "/VIDEO_TS"); }
  std::string Out(const std::string& name) const { return root + "/VIDEO_TS/" + name; }
  // Whole 2048-byte sectors, or -1 when the file does not exist.
  int64_t Sectors(const std::string& name) const {
    const std::optional<FileInfo> info = Stat(Out(name));
    return info ? info->size / 2048 : -1;
  }

  // Must stay the first member: prj and root are initialised from it, and it is destroyed after
  // the others.
  TempDir dir{"create_image_disc"};
  std::string prj = dir.File("disc.prj");
  std::string root = dir.path() + "/disc";  // VIDEO_TS is made below it, parents and all
  Session s;
  RecordingHost host;
};

TEST_F(CreateDvdImageDiscTest, OneTitleWithItsChapters) {
  Compose({"--after-title", "stop", "--title", "--vtsi", TestData("dvd43/VIDEO_TS/VTS_01_0.IFO"), "--aspect", "4:3"});
  // The pointer option is on after Compose. It accounts for the second caption and the cyan
  // drawing expected below, neither of which appears in the test that clears it.
  ASSERT_EQ(s.dc().DC_VobuPointer[0], 1);
  // An empty file is enough to have DEBUG.TXT written. The two-title test leaves it out and
  // expects no dump.
  ASSERT_TRUE(WriteWholeFile(s.programDir + "NEMRA.OBJ", ""));
  ASSERT_EQ(Author(), CreateImageResult::kCompleted);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "正常終了しました.");
  EXPECT_EQ(host.messages[0].caption, ui::kCaptionInfo);
  EXPECT_EQ(host.messages[0].icon, ui::MsgIcon::Information);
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
  // Title set 1 follows the manager's IFO and BUP directly, so its start sector is the sum of
  // their sizes.
  EXPECT_EQ(vmg->tt_srpt->title[0].title_set_sector,
            static_cast<uint32_t>(Sectors("VIDEO_TS.IFO") + Sectors("VIDEO_TS.BUP")));
  ExpectCellsStartAtNavPacks(disc, 1);

  const Playback p = Play(root, 5000);
  EXPECT_EQ(p.error, "");
  EXPECT_TRUE(p.stopped);
  EXPECT_EQ(p.titles, std::vector<int>{1});
  EXPECT_EQ(p.lastPart, std::vector<int>{2});

  const std::string dump = Bytes(s.programDir + "DEBUG.TXT");
  // rfind with position 0 matches only at the beginning, so this tests a prefix.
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
    // A new folder for each round, so the second run finds no files of the first.
    root = dir.path() + "/disc" + std::to_string(++run);
    // Clears the messages, captions and draw count, which are checked per round.
    host = {};
    Compose({"--after-title", c.afterTitle, "--title", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "4:3",
             "--title", TestData("dvd169/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "16:9"});
    ASSERT_EQ(s.dc().DC_TitleSeries, c.titleSeries);
    // Has to follow Compose, which reads the project into the session and would set the pointers
    // again.
    s.dc().DC_VobuPointer[0] = s.dc().DC_VobuPointer[1] = 0;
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
      const std::string vts = std::string("VTS_0") + static_cast<char>('0' + t) + "_0.";
      EXPECT_EQ(Bytes(Out(vts + "IFO")), Bytes(Out(vts + "BUP")));
      EXPECT_EQ(vmg->tt_srpt->title[t - 1].title_set_nr, t);
      ExpectCellsStartAtNavPacks(disc, t);
    }
    EXPECT_EQ(vmg->tt_srpt->title[0].nr_of_ptts, 4) << "every cell start of a plain load is a chapter";
    // Set 1 is laid out as IFO, VOB, BUP. The BUP equals the IFO in size, so the IFO is counted
    // twice.
    EXPECT_EQ(vmg->tt_srpt->title[1].title_set_sector,
              vmg->tt_srpt->title[0].title_set_sector +
                  static_cast<uint32_t>(2 * Sectors("VTS_01_0.IFO") + Sectors("VTS_01_1.VOB")));
    ifo_handle_t* second = disc.Ifo(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->vtsi_mat->vts_video_attr.display_aspect_ratio, 3) << "16:9";

    const Playback p = Play(root, 20000);
    EXPECT_EQ(p.error, "");
    // Guards the iterator range and lastPart[0] below. Only the leading titles are compared,
    // because what follows title 2 under "next" is left open.
    ASSERT_GE(p.titles.size(), c.titles.size());
    EXPECT_EQ(std::vector<int>(p.titles.begin(), p.titles.begin() + static_cast<long>(c.titles.size())), c.titles);
    EXPECT_EQ(p.lastPart[0], 4) << "title 1 played to its last chapter first";
    if (c.titleSeries == 2) {
      EXPECT_TRUE(p.stopped);
      EXPECT_EQ(p.titles.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace nemra
