// The pass over a title's NAV packs on synthetic title VOB files, read back with libdvdread's
// DSI parser and compared with pointers and times worked out by hand.
#include "authoring/vobu_pointer_pass.h"

#include <dvdread/nav_read.h>
#include <dvdread/nav_types.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "authoring/authoring_state.h"
#include "format/nav_pack.h"
#include "format/vobu_sri.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "search_pointer_check.h"
#include "support/stream_builder.h"
#include "title_vob_writer_fixture.h"
#include "ui/headless_host.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr size_t kDsiData = 0x407;  // where libdvdread's DSI parser starts
constexpr uint32_t N = kSriNoTarget;
constexpr uint32_t NB = kSriNoTargetBeyond;
constexpr uint32_t T = kSriTargetExists;
constexpr uint32_t TB = kSriTargetExists | kSriVobusBetween;

class RecordingHost : public ui::HeadlessHost {
 public:
  void DrawProgress(int64_t done, int64_t total, ui::ProgressColor color) override {
    HeadlessHost::DrawProgress(done, total, color);
    draws.push_back({done, total, color});
  }
  struct Draw {
    int64_t done, total;
    ui::ProgressColor color;
  };
  std::vector<Draw> draws;
};

// A title written as VTS_01_n.VOB files of `limit` sectors, with the VOB writer's tables. VOBU
// v is presented from clocks[v] to the next VOBU's clock (the last one for 0.5 s); its packs
// carry the same clock.
class VobuPointerPass : public ::testing::Test {
 public:
  void Write(const std::vector<uint32_t>& clocks, const std::vector<uint8_t>& cells, uint32_t packsPerVobu,
             int32_t limit, int32_t lastVideo) {
    StreamBuilder b;
    VobuPlan plan;
    plan.packsPerVobu = packsPerVobu;
    sPtm_ = clocks;
    ePtm_.clear();
    for (size_t v = 0; v < clocks.size(); ++v)
      ePtm_.push_back(v + 1 < clocks.size() ? clocks[v + 1] : clocks[v] + 45000);
    plan.adjust = [&](int v, NavFields& nav) {
      nav.scr = nav.vobuSPtm = clocks[static_cast<size_t>(v)];
      nav.vobuEPtm = ePtm_[static_cast<size_t>(v)];
    };
    adr_.clear();
    vobNo_.clear();
    for (size_t nav : b.AppendVobus(static_cast<int>(clocks.size()), plan)) {
      adr_.push_back(static_cast<uint32_t>(nav));
      vobNo_.push_back(static_cast<uint8_t>(nav / static_cast<size_t>(limit) + 1));
    }
    cells_ = cells;
    original_ = b.bytes();
    const size_t fileBytes = static_cast<size_t>(limit) * kSectorSize;
    for (size_t start = 0, no = 1; start < original_.size(); start += fileBytes, ++no) {
      File f = File::Open(VobPath(static_cast<int>(no)), FileMode::Write);
      ASSERT_TRUE(f.Write(original_.data() + start, std::min(fileBytes, original_.size() - start)));
    }
    tables_ = VobuTables{adr_, vobNo_, cells_, sPtm_, ePtm_, lastVideo, limit};
  }

  VobuPointerResult Run(NavPassFields fields = {}) {
    return UpdateVobuPointers(session_, tables_, dir_.path() + "/", 0, host_, fields);
  }

  std::string VobPath(int no) const {
    char name[32];
    std::snprintf(name, sizeof name, "VTS_01_%d.VOB", no);
    return dir_.File(name);
  }

  // The title's bytes as they are now, all files in order.
  std::vector<uint8_t> Title() const {
    std::vector<uint8_t> bytes;
    for (int no = 1; FileExists(VobPath(no)); ++no) {
      File f = File::Open(VobPath(no), FileMode::Read);
      const int64_t size = f.Size().value_or(0);
      const size_t at = bytes.size();
      bytes.resize(at + static_cast<size_t>(size));
      EXPECT_EQ(f.Read(bytes.data() + at, static_cast<size_t>(size)), static_cast<size_t>(size));
    }
    return bytes;
  }

  static dsi_t Dsi(const std::vector<uint8_t>& title, uint32_t sector) {
    dsi_t dsi{};
    std::vector<uint8_t> pack(title.begin() + sector * kSectorSize, title.begin() + (sector + 1) * kSectorSize);
    navRead_DSI(&dsi, pack.data() + kDsiData);
    return dsi;
  }
  static vobu_sri_t Sri(const std::vector<uint8_t>& title, uint32_t sector) { return Dsi(title, sector).vobu_sri; }

  TempDir dir_{"vobuptr"};
  Session session_;
  RecordingHost host_;
  std::vector<uint32_t> adr_, sPtm_, ePtm_;
  std::vector<uint8_t> vobNo_, cells_;
  std::vector<uint8_t> original_;
  VobuTables tables_;
};

// What one VOBU's pointers must be, intervals by index (0 = 0.5 s ... 18 = 120 s).
struct Expected {
  int vobu;
  uint32_t next, nextVideo, prev, prevVideo;
  std::vector<uint32_t> fwd, bwd;  // the intervals not listed are 0x3FFFFFFF
};

void ExpectSri(const vobu_sri_t& sri, const Expected& e) {
  SCOPED_TRACE(testing::Message() << "VOBU " << e.vobu);
  EXPECT_EQ(sri.next_vobu, e.next);
  EXPECT_EQ(sri.next_video, e.nextVideo);
  EXPECT_EQ(sri.prev_vobu, e.prev);
  EXPECT_EQ(sri.prev_video, e.prevVideo);
  for (size_t i = 0; i < 19; ++i) {
    EXPECT_EQ(sri.fwda[18 - i], i < e.fwd.size() ? e.fwd[i] : N) << "forward interval " << i;
    EXPECT_EQ(sri.bwda[i], i < e.bwd.size() ? e.bwd[i] : N) << "backward interval " << i;
  }
}

// 30 VOBUs of 4 sectors (VOBU k at sector 4k) in three files of 40 sectors: cell 1 = VOBUs
// 0-19, cell 2 = 20-29; 0.5 s apart except that VOBU 5 lasts 100,000 ticks; video up to VOBU 26.
TEST_F(VobuPointerPass, ShortTitleMatchesHandComputedPointers) {
  std::vector<uint32_t> clocks;
  std::vector<uint8_t> cells;
  for (uint32_t k = 0; k < 30; ++k) {
    clocks.push_back(k <= 5 ? 45000 * k : 325000 + 45000 * (k - 6));
    cells.push_back(k < 20 ? 1 : 2);
  }
  Write(clocks, cells, 3, 40, 26);
  ASSERT_EQ(vobNo_[29], 3);
  ASSERT_EQ(Run(), VobuPointerResult::kOk);

  const std::vector<Expected> table = {
      // First VOBU of the title and of cell 1. 2.5 s to 3.5 s ahead lie in the long VOBU 5;
      // 10 s passes VOBUs 14-17 on the way to 18; 30 s lies beyond the cell, past VOBU 19.
      {0,
       T | 4,
       T | 4,
       N,
       kSriNoVideo,
       {T | 4, T | 8, T | 12, T | 16, T | 20, T | 20, T | 20, T | 24, T | 28, T | 32, T | 36, T | 40, T | 44, T | 48,
        T | 52, TB | 72, NB},
       {}},
      // Up to 1.5 s ahead is still within VOBU 5 or in 6: the next VOBU. 2.5 s back is VOBU 0.
      {5,
       T | 4,
       T | 4,
       T | 4,
       T | 4,
       {T | 4, T | 4, T | 4, T | 8, T | 12, T | 16, T | 20, T | 24, T | 28, T | 32, T | 36, T | 40, T | 44, T | 48,
        T | 52, NB},
       {T | 4, T | 8, T | 12, T | 16, T | 20}},
      // Last VOBU of cell 1: 6.5 s and 7 s back lie in VOBU 5, 10 s back in VOBU 0.
      {19,
       N,
       kSriNoVideo,
       T | 4,
       T | 4,
       {},
       {T | 4, T | 8, T | 12, T | 16, T | 20, T | 24, T | 28, T | 32, T | 36, T | 40, T | 44, T | 48, T | 52, T | 56,
        T | 56, TB | 76}},
      // First VOBU of cell 2: nothing behind it; 4.5 s ahead is the cell's last VOBU.
      {20, T | 4, T | 4, N, kSriNoVideo, {T | 4, T | 8, T | 12, T | 16, T | 20, T | 24, T | 28, T | 32, T | 36}, {}},
      // The VOBU before the last video VOBU, that one, and the ones after it.
      {25, T | 4, T | 4, T | 4, T | 4, {T | 4, T | 8, T | 12, T | 16}, {T | 4, T | 8, T | 12, T | 16, T | 20}},
      {26, T | 4, kSriNoVideo, T | 4, T | 4, {T | 4, T | 8, T | 12}, {T | 4, T | 8, T | 12, T | 16, T | 20, T | 24}},
      {27, T | 4, kSriNoVideo, T | 4, T | 4, {T | 4, T | 8}, {T | 4, T | 8, T | 12, T | 16, T | 20, T | 24, T | 28}},
      // 0.5 s ahead is the title's last VOBU, 1 s ahead its end.
      {28, T | 4, kSriNoVideo, T | 4, T | 8, {T | 4}, {T | 4, T | 8, T | 12, T | 16, T | 20, T | 24, T | 28, T | 32}},
      {29, N, kSriNoVideo, T | 4, T | 12, {}, {T | 4, T | 8, T | 12, T | 16, T | 20, T | 24, T | 28, T | 32, T | 36}},
  };
  const std::vector<uint8_t> title = Title();
  ASSERT_EQ(title.size(), original_.size());
  for (const Expected& e : table) ExpectSri(Sri(title, adr_[static_cast<size_t>(e.vobu)]), e);
  std::vector<test::WrittenVobu> written;
  for (size_t v = 0; v < adr_.size(); ++v)
    written.push_back({adr_[v], sPtm_[v], ePtm_[v], cells_[v], Sri(title, adr_[v])});
  EXPECT_GT(test::ExpectSearchPointersFollowTimes(written), 30 * 8);

  // Only the VOBU_SRI of the NAV packs changed.
  std::vector<uint8_t> masked = title;
  for (uint32_t sector : adr_)
    for (size_t b = kSriFwdiVideo; b < kSriFwdiVideo + 4 * kSriEntries; ++b)
      masked[sector * kSectorSize + b] = original_[sector * kSectorSize + b];
  EXPECT_EQ(masked, original_);

  ASSERT_EQ(host_.draws.size(), 30u);
  for (size_t i = 0; i < host_.draws.size(); ++i) {
    EXPECT_EQ(host_.draws[i].done, static_cast<int64_t>(i + 1));
    EXPECT_EQ(host_.draws[i].total, 30);
    EXPECT_EQ(host_.draws[i].color, ui::ProgressColor::Cyan);
  }
  EXPECT_EQ(host_.pumps, 30);
}

// 1,500 one-sector VOBUs of 0.1 s in one cell, in files of 1,000 sectors: the searches reach
// 60 s and 120 s away, far beyond the 480 VOBUs held in the ring on either side.
TEST_F(VobuPointerPass, LongTitleOfShortVobusIsSearchedBeyondTheRing) {
  std::vector<uint32_t> clocks;
  for (uint32_t k = 0; k < 1500; ++k) clocks.push_back(9000 * k);
  Write(clocks, std::vector<uint8_t>(1500, 1), 0, 1000, 1499);
  ASSERT_EQ(Run(), VobuPointerResult::kOk);
  const std::vector<uint8_t> title = Title();
  struct Case {
    int vobu;
    bool forward;
    int interval;
    uint32_t expected;
  };
  const Case cases[] = {
      {0, true, 0, TB | 5},         {0, true, 15, TB | 100},   {0, true, 16, TB | 300}, {0, true, 17, TB | 600},
      {0, true, 18, TB | 1200},     {700, true, 17, TB | 600}, {700, true, 18, NB},     {700, false, 16, TB | 300},
      {700, false, 17, TB | 600},   {700, false, 18, NB},      {1499, true, 0, N},      {1499, false, 17, TB | 600},
      {1499, false, 18, TB | 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "VOBU " << c.vobu << " interval " << c.interval);
    const vobu_sri_t sri = Sri(title, adr_[static_cast<size_t>(c.vobu)]);
    EXPECT_EQ(c.forward ? sri.fwda[18 - c.interval] : sri.bwda[c.interval], c.expected);
  }
  EXPECT_EQ(host_.lastDone, 1500);
  EXPECT_EQ(host_.lastTotal, 1500);
}

// The VOB video times alone: each NAV pack gets the first presentation time of its cell and
// the end of its cell's last VOBU with video; the search pointers stay as they were, and no
// progress is drawn for it. The pointers alone leave the times as they were.
TEST_F(VobuPointerPass, VobVideoTimesAreTheirCellsAndWrittenOnlyWhenAsked) {
  std::vector<uint32_t> clocks;
  std::vector<uint8_t> cells;
  for (uint32_t k = 0; k < 30; ++k) {
    clocks.push_back(48003 + 45045 * k);
    cells.push_back(k < 12 ? 1 : k < 20 ? 2 : 3);
  }
  // Video up to VOBU 15: cell 2 ends its video early, cell 3 has none.
  Write(clocks, cells, 3, 40, 15);
  ASSERT_EQ(Run({false, true}), VobuPointerResult::kOk);
  EXPECT_TRUE(host_.draws.empty());
  EXPECT_EQ(host_.pumps, 30);
  std::vector<uint8_t> title = Title();
  for (size_t v = 0; v < 30; ++v) {
    SCOPED_TRACE(testing::Message() << "VOBU " << v);
    const size_t first = v < 12 ? 0 : v < 20 ? 12 : 20;
    const size_t lastVideo = v < 12 ? 11 : v < 20 ? 15 : 29;
    const dsi_t dsi = Dsi(title, adr_[v]);
    EXPECT_EQ(dsi.sml_pbi.vob_v_s_s_ptm, sPtm_[first]);
    EXPECT_EQ(dsi.sml_pbi.vob_v_e_e_ptm, ePtm_[lastVideo]);
  }
  std::vector<uint8_t> masked = title;
  for (uint32_t sector : adr_)
    for (size_t b = kDsiVobVSPtm; b < kDsiVobVEPtm + 4; ++b)
      masked[sector * kSectorSize + b] = original_[sector * kSectorSize + b];
  EXPECT_EQ(masked, original_);

  Write(clocks, cells, 3, 40, 15);
  ASSERT_EQ(Run({true, false}), VobuPointerResult::kOk);
  title = Title();
  for (uint32_t sector : adr_)
    EXPECT_TRUE(std::equal(title.begin() + sector * kSectorSize + kDsiVobVSPtm,
                           title.begin() + sector * kSectorSize + kDsiVobVEPtm + 4,
                           original_.begin() + sector * kSectorSize + kDsiVobVSPtm));
}

TEST_F(VobuPointerPass, CancelLeavesUnstoredPacksAsTheyWere) {
  std::vector<uint32_t> clocks;
  for (uint32_t k = 0; k < 1500; ++k) clocks.push_back(9000 * k);
  Write(clocks, std::vector<uint8_t>(1500, 1), 0, 1000, 1499);
  // The 501st pump comes before VOBU 500 is computed; VOBUs 0-19 are stored by then.
  host_.onPump = [&] {
    if (host_.pumps == 501) session_.AbortReq = 1;
  };
  EXPECT_EQ(Run(), VobuPointerResult::kCancelled);
  const std::vector<uint8_t> title = Title();
  EXPECT_EQ(Sri(title, adr_[19]).next_vobu, T | 1);
  EXPECT_EQ(Sri(title, adr_[20]).next_vobu, 0u);
  EXPECT_TRUE(std::equal(title.begin() + 20 * kSectorSize, title.end(), original_.begin() + 20 * kSectorSize));
}

// Bad tables and bad files fail without changing a byte.
TEST_F(VobuPointerPass, UnusableTablesOrFilesFailAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(VobuPointerPass&)> spoil;
  };
  const std::vector<Case> cases = {
      {"file 3 missing", [](VobuPointerPass& p) { std::remove(p.VobPath(3).c_str()); }},
      {"file 2 short",
       [](VobuPointerPass& p) {
         ASSERT_TRUE(File::Open(p.VobPath(2), FileMode::ReadWrite).Truncate(20 * kSectorSize));
       }},
      {"file number 0", [](VobuPointerPass& p) { p.vobNo_[5] = 0; }},
      {"file number 10", [](VobuPointerPass& p) { p.vobNo_[5] = 10; }},
      {"sector before its file's start", [](VobuPointerPass& p) { p.vobNo_[12] = 3; }},
      {"last video VOBU past the end", [](VobuPointerPass& p) { p.tables_.lastVideoVobu = 30; }},
      {"negative last video VOBU", [](VobuPointerPass& p) { p.tables_.lastVideoVobu = -1; }},
      {"cell table too short", [](VobuPointerPass& p) { p.tables_.vobuCellNo = p.tables_.vobuCellNo.first(29); }},
      {"time table too short", [](VobuPointerPass& p) { p.tables_.vobuEPtm = p.tables_.vobuEPtm.first(29); }},
      {"no file size", [](VobuPointerPass& p) { p.tables_.vobSectorLimit = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> clocks;
    for (uint32_t k = 0; k < 30; ++k) clocks.push_back(45000 * k);
    Write(clocks, std::vector<uint8_t>(30, 1), 3, 40, 29);
    c.spoil(*this);
    const std::vector<uint8_t> before = Title();
    EXPECT_EQ(Run(), VobuPointerResult::kFileError);
    EXPECT_EQ(Title(), before);
  }
}

TEST_F(VobuPointerPass, SectorThatIsNoNavPackIsLeftAlone) {
  std::vector<uint32_t> clocks;
  for (uint32_t k = 0; k < 30; ++k) clocks.push_back(45000 * k);
  Write(clocks, std::vector<uint8_t>(30, 1), 3, 40, 29);
  // Damage VOBU 7's NAV pack (sector 28, in file 1).
  {
    File f = File::Open(VobPath(1), FileMode::ReadWrite);
    const std::vector<uint8_t> fill(kSectorSize, 0xFF);
    ASSERT_TRUE(f.Seek(28 * kSectorSize, 0) && f.Write(fill.data(), fill.size()));
  }
  ASSERT_EQ(Run(), VobuPointerResult::kOk);
  const std::vector<uint8_t> title = Title();
  EXPECT_TRUE(std::all_of(title.begin() + 28 * kSectorSize, title.begin() + 29 * kSectorSize,
                          [](uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(Sri(title, adr_[6]).next_vobu, T | 4);
  EXPECT_EQ(Sri(title, adr_[8]).prev_vobu, T | 4);
}

TEST_F(VobuPointerPass, EmptyTitleTouchesNoFile) {
  tables_ = VobuTables{};
  EXPECT_EQ(Run(), VobuPointerResult::kOk);
  EXPECT_TRUE(host_.draws.empty());
}

// After the title VOB writer: every pointer the pass sets lands on a NAV pack of the same cell
// whose own sector fields name that sector, and every timed entry names the VOBU that holds
// its time by the presentation times the NAV packs carry.
class VobuPointerPassAfterVobWriter : public test::TitleVobWriterTest {};

TEST_F(VobuPointerPassAfterVobWriter, PointersLandOnNavPacksOfTheirCell) {
  AddSegment(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), -1, 510);
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  ASSERT_EQ(UpdateVobuPointers(s, 0, host), VobuPointerResult::kOk);
  const AuthoringState& au = AuthoringStateOf(s);
  const std::vector<uint8_t> out = Output();
  ASSERT_EQ(au.VobuCount, 21);
  ASSERT_GT(au.VobuCellNo[20], 1);  // more than one cell
  std::vector<size_t> cellOf(Sectors(out), 0);
  for (int v = 0; v < au.VobuCount; ++v) cellOf[au.VobuAdr[v]] = au.VobuCellNo[v];

  int pointers = 0;
  std::vector<test::WrittenVobu> written;
  for (int v = 0; v < au.VobuCount; ++v) {
    SCOPED_TRACE(testing::Message() << "VOBU " << v);
    const uint32_t here = au.VobuAdr[v];
    const test::NavRead nav = test::ReadNav(At(out, here));
    const vobu_sri_t& sri = nav.dsi.vobu_sri;
    written.push_back({here, nav.pci.pci_gi.vobu_s_ptm, nav.pci.pci_gi.vobu_e_ptm, au.VobuCellNo[v], sri});
    auto check = [&](uint32_t entry, int dir) {
      if (!(entry & kSriTargetExists)) return;
      ++pointers;
      const int64_t target = int64_t{here} + dir * int64_t{entry & kSriDistanceMask};
      ASSERT_TRUE(target >= 0 && static_cast<size_t>(target) < Sectors(out));
      const uint8_t* pack = At(out, static_cast<size_t>(target));
      ASSERT_TRUE(IsNavPack(pack));
      EXPECT_EQ(test::ReadNav(pack).dsi.dsi_gi.nv_pck_lbn, static_cast<uint32_t>(target));
      EXPECT_EQ(cellOf[static_cast<size_t>(target)], au.VobuCellNo[v]);
      EXPECT_NE(target, int64_t{here});
    };
    check(sri.next_vobu, +1);
    check(sri.prev_vobu, -1);
    for (int i = 0; i < kSriIntervals; ++i) {
      check(sri.fwda[18 - i], +1);
      check(sri.bwda[i], -1);
    }
  }
  EXPECT_GT(pointers, 21 * 4);
  EXPECT_GT(test::ExpectSearchPointersFollowTimes(written), 21 * 2);
  EXPECT_EQ(test::ReadNav(At(out, au.VobuAdr[20])).dsi.vobu_sri.next_vobu, kSriNoTarget);

  AuthoringStateOf(s).VobuCount = kVobuSlots + 1;
  EXPECT_EQ(UpdateVobuPointers(s, 0, host), VobuPointerResult::kFileError);
}

}  // namespace
}  // namespace nemra
