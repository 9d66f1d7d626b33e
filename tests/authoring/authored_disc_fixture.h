// The discs of the end-to-end authoring tests: projects composed as the command line composes
// them, authored into a temporary folder and read back with libdvdread and libdvdnav.
#pragma once

#include <dvdnav/dvdnav.h>
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/nav_read.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../cli/cli_run.h"
#include "authoring/create_dvd_image.h"
#include "format/nav_pack.h"
#include "persist/project_file.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/session.h"

namespace nemra::disc_test {

// Records the colours the bar is drawn in and the captions the window gets.
class RecordingHost : public ui::HeadlessHost {
 public:
  std::vector<std::string> captions;
  int cyanDraws = 0;
  void OpenProgress(const std::string& caption, int32_t* abortFlag) override {
    captions.push_back(caption);
    HeadlessHost::OpenProgress(caption, abortFlag);
  }
  void DrawProgress(int64_t done, int64_t total, ui::ProgressColor color) override {
    if (color == ui::ProgressColor::Cyan) ++cyanDraws;
    HeadlessHost::DrawProgress(done, total, color);
  }
};

inline std::string Bytes(const std::string& path) { return ReadWholeFile(path, size_t{1} << 26).value_or(""); }

class Disc {
 public:
  explicit Disc(const std::string& root) : dvd_(DVDOpen(root.c_str())) {}
  ~Disc() {
    for (ifo_handle_t* ifo : ifos_) ifoClose(ifo);
    if (dvd_) DVDClose(dvd_);
  }
  Disc(const Disc&) = delete;
  Disc& operator=(const Disc&) = delete;
  dvd_reader_t* dvd() const { return dvd_; }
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
inline void ExpectCellsStartAtNavPacks(Disc& disc, int vts) {
  ifo_handle_t* ifo = disc.Ifo(vts);
  ASSERT_NE(ifo, nullptr);
  dvd_file_t* vob = DVDOpenFile(disc.dvd(), vts, DVD_READ_TITLE_VOBS);
  ASSERT_NE(vob, nullptr);
  const pgc_t* pgc = ifo->vts_pgcit->pgci_srp[0].pgc;
  ASSERT_GT(pgc->nr_of_cells, 0);
  std::vector<uint8_t> block(2048);
  for (int c = 0; c < pgc->nr_of_cells; ++c) {
    for (uint32_t sector : {pgc->cell_playback[c].first_sector, pgc->cell_playback[c].last_vobu_start_sector}) {
      SCOPED_TRACE(testing::Message() << "VTS " << vts << " cell " << c + 1 << " sector " << sector);
      ASSERT_EQ(DVDReadBlocks(vob, static_cast<int>(sector), 1, block.data()), 1);
      ASSERT_TRUE(IsNavPack(block.data()));
      dsi_t dsi{};
      navRead_DSI(&dsi, block.data() + 0x407);
      EXPECT_EQ(dsi.dsi_gi.nv_pck_lbn, sector);
    }
  }
  DVDCloseFile(vob);
}

constexpr size_t kDiscSector = 2048;

// Every sector of title set vts's VOB files, read through libdvdread.
inline std::vector<uint8_t> ReadTitleVobs(Disc& disc, int vts) {
  std::vector<uint8_t> bytes;
  dvd_file_t* vob = DVDOpenFile(disc.dvd(), vts, DVD_READ_TITLE_VOBS);
  if (!vob) return bytes;
  const ssize_t blocks = DVDFileSize(vob);
  if (blocks > 0) {
    bytes.resize(static_cast<size_t>(blocks) * kDiscSector);
    if (DVDReadBlocks(vob, 0, static_cast<size_t>(blocks), bytes.data()) != blocks) bytes.clear();
  }
  DVDCloseFile(vob);
  return bytes;
}

// The NAV packs of the title set, its VOBU address map and its time map agree: the map lists
// exactly the NAV packs, each NAV pack carries its own sector, VOBU_EA leads from each NAV pack
// to the next one (the last to the end of the VOB), and every time map entry is a NAV pack.
// A title shorter than the 3 s between time map entries has none (timeMapEntries false).
inline void ExpectNavStructure(Disc& disc, int vts, bool timeMapEntries = true) {
  SCOPED_TRACE(testing::Message() << "VTS " << vts);
  ExpectCellsStartAtNavPacks(disc, vts);
  const std::vector<uint8_t> vob = ReadTitleVobs(disc, vts);
  ASSERT_FALSE(vob.empty());
  const uint32_t sectors = static_cast<uint32_t>(vob.size() / kDiscSector);
  std::vector<uint32_t> navs;
  for (uint32_t s = 0; s < sectors; ++s)
    if (IsNavPack(vob.data() + size_t{s} * kDiscSector)) navs.push_back(s);
  ASSERT_FALSE(navs.empty());
  EXPECT_EQ(navs[0], 0u);
  for (size_t i = 0; i < navs.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "NAV pack at " << navs[i]);
    dsi_t dsi{};
    navRead_DSI(&dsi, const_cast<uint8_t*>(vob.data()) + size_t{navs[i]} * kDiscSector + 0x407);
    EXPECT_EQ(dsi.dsi_gi.nv_pck_lbn, navs[i]);
    const uint32_t next = i + 1 < navs.size() ? navs[i + 1] : sectors;
    EXPECT_EQ(navs[i] + dsi.dsi_gi.vobu_ea + 1, next);
  }
  ifo_handle_t* ifo = disc.Ifo(vts);
  ASSERT_NE(ifo, nullptr);
  ASSERT_NE(ifo->vts_vobu_admap, nullptr);
  const size_t entries = (ifo->vts_vobu_admap->last_byte + 1 - VOBU_ADMAP_SIZE) / 4;
  EXPECT_EQ(
      std::vector<uint32_t>(ifo->vts_vobu_admap->vobu_start_sectors, ifo->vts_vobu_admap->vobu_start_sectors + entries),
      navs);
  ASSERT_NE(ifo->vts_tmapt, nullptr);
  ASSERT_GE(ifo->vts_tmapt->nr_of_tmaps, 1);
  const std::set<uint32_t> navSet(navs.begin(), navs.end());
  const vts_tmap_t& tmap = ifo->vts_tmapt->tmap[0];
  if (timeMapEntries) {
    EXPECT_GT(tmap.nr_of_entries, 0) << "a title of several seconds has time map entries";
  }
  for (int e = 0; e < tmap.nr_of_entries; ++e)
    EXPECT_EQ(navSet.count(tmap.map_ent[e] & 0x7FFFFFFFu), 1u) << "time map entry " << e;
}

// Plays from the start of title 1 (or from the disc's own start, or from chapter 1 of title 1
// by dvdnav_part_play) and returns the titles met in order, ending at a stop or after
// maxBlocks blocks.
struct Playback {
  std::vector<int> titles;
  std::vector<int> lastPart;               // per entry of titles
  std::vector<std::pair<int, int>> parts;  // (title, chapter) at every change
  bool stopped = false;
  std::string error;
};
inline Playback Play(const std::string& root, int maxBlocks, bool startTitle1 = true, bool byPart = false) {
  Playback p;
  dvdnav_t* nav = nullptr;
  if (dvdnav_open(&nav, root.c_str()) != DVDNAV_STATUS_OK) {
    p.error = "cannot open";
    return p;
  }
  if (startTitle1 && !byPart && dvdnav_title_play(nav, 1) != DVDNAV_STATUS_OK) p.error = dvdnav_err_to_string(nav);
  if (startTitle1 && byPart && dvdnav_part_play(nav, 1, 1) != DVDNAV_STATUS_OK) p.error = dvdnav_err_to_string(nav);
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
      if (dvdnav_current_title_info(nav, &title, &part) == DVDNAV_STATUS_OK && title > 0) {
        if (p.titles.empty() || p.titles.back() != title) {
          p.titles.push_back(title);
          p.lastPart.push_back(0);
        }
        p.lastPart.back() = std::max(p.lastPart.back(), static_cast<int>(part));
        if (p.parts.empty() || p.parts.back() != std::pair<int, int>(title, part)) p.parts.emplace_back(title, part);
      }
    } else if (event == DVDNAV_STILL_FRAME) {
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
    s.programDir = dir.path() + "/program/";
    ASSERT_TRUE(MakeAllDirectories(dir.path() + "/program"));
  }
  CreateImageResult Author() { return CreateDvdImage(s, host, root + "/VIDEO_TS"); }
  std::string Out(const std::string& name) const { return root + "/VIDEO_TS/" + name; }
  int64_t Sectors(const std::string& name) const {
    const std::optional<FileInfo> info = Stat(Out(name));
    return info ? info->size / 2048 : -1;
  }

  TempDir dir{"create_image_disc"};
  std::string prj = dir.File("disc.prj");
  std::string root = dir.path() + "/disc";  // VIDEO_TS is made below it, parents and all
  Session s;
  RecordingHost host;
};

}  // namespace nemra::disc_test
