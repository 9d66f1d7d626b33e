// The VOBU pointer pass on synthetic title VOB files, read back with libdvdread's DSI parser
// and compared with pointers worked out by hand.
#include "authoring/vobu_pointer_pass.h"

#include <dvdread/nav_read.h>
#include <dvdread/nav_types.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "authoring/authoring_state.h"
#include "authoring/vobu_sri.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "support/stream_builder.h"
#include "title_vob_writer_test_fixture.h"
#include "ui/headless_host.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr size_t kDsiData = 0x407;  // where libdvdread's DSI parser starts
constexpr uint32_t N = kSriNoTarget;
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

// A title written as VTS_01_n.VOB files of `limit` sectors, with the VOB writer's tables.
class VobuPointerPass : public ::testing::Test {
 public:
  void Write(const std::vector<uint32_t>& clocks, const std::vector<uint8_t>& cells, uint32_t packsPerVobu,
             int32_t limit, int32_t lastVideo) {
    StreamBuilder b;
    VobuPlan plan;
    plan.packsPerVobu = packsPerVobu;
    plan.adjust = [&](int v, NavFields& nav) { nav.scr = clocks[static_cast<size_t>(v)]; };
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
    tables_ = VobuTables{adr_, vobNo_, cells_, lastVideo, limit};
  }

  VobuPointerResult Run() { return UpdateVobuPointers(session_, tables_, dir_.path() + "/", 0, host_); }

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

  static vobu_sri_t Sri(const std::vector<uint8_t>& title, uint32_t sector) {
    dsi_t dsi{};
    std::vector<uint8_t> pack(title.begin() + sector * kSectorSize, title.begin() + (sector + 1) * kSectorSize);
    navRead_DSI(&dsi, pack.data() + kDsiData);
    return dsi.vobu_sri;
  }

  TempDir dir_{"vobuptr"};
  Session session_;
  RecordingHost host_;
  std::vector<uint32_t> adr_;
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
// 0-19, cell 2 = 20-29; 0.5 s apart except 6 comes 100,000 ticks after 5; video up to VOBU 26.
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
      // First VOBU of the title and of cell 1; it sees to the end of the cell, so the whole
      // title was loaded before it was computed. VOBU 6 passes intervals 4, 5 and 6 at once;
      // interval 15 passes VOBUs 15-17 on the way to 18.
      {0,
       T | 4,
       T | 4,
       N,
       kSriNoVideo,
       {T | 4, T | 8, T | 12, T | 16, T | 20, T | 20, T | 20, T | 24, T | 28, T | 32, T | 36, T | 40, T | 44, T | 48,
        T | 52, TB | 72},
       {}},
      // The next VOBU is already beyond 0.5 s and 1 s: those intervals point at VOBU 5 itself.
      {5,
       T | 4,
       T | 4,
       T | 4,
       T | 4,
       {T | 0, T | 0, T | 4, T | 8, T | 12, T | 16, T | 20, T | 24, T | 28, T | 32, T | 36, T | 40, T | 44, T | 48,
        T | 52},
       {T | 4, T | 8, T | 12, T | 16}},
      // Last VOBU of cell 1.
      {19,
       N,
       kSriNoVideo,
       T | 4,
       T | 4,
       {},
       {T | 4, T | 8, T | 12, T | 16, T | 20, T | 24, T | 28, T | 32, T | 36, T | 40, T | 44, T | 48, T | 52, T | 52,
        T | 52, TB | 72}},
      // First VOBU of cell 2: nothing behind it.
      {20, T | 4, T | 4, N, kSriNoVideo, {T | 4, T | 8, T | 12, T | 16, T | 20, T | 24, T | 28, T | 32}, {}},
      // The VOBU before the last video VOBU, that one, and the ones after it.
      {25, T | 4, T | 4, T | 4, T | 4, {T | 4, T | 8, T | 12}, {T | 4, T | 8, T | 12, T | 16}},
      {26, T | 4, kSriNoVideo, T | 4, T | 4, {T | 4, T | 8}, {T | 4, T | 8, T | 12, T | 16, T | 20}},
      {27, T | 4, kSriNoVideo, T | 4, T | 4, {T | 4}, {T | 4, T | 8, T | 12, T | 16, T | 20, T | 24}},
      // One VOBU within 0.5 s, then the title ends: interval 0 has no target but passed one.
      {28,
       T | 4,
       kSriNoVideo,
       T | 4,
       T | 8,
       {kSriNoTargetBeyond},
       {T | 4, T | 8, T | 12, T | 16, T | 20, T | 24, T | 28}},
      {29, N, kSriNoVideo, T | 4, T | 12, {}, {T | 4, T | 8, T | 12, T | 16, T | 20, T | 24, T | 28, T | 32}},
  };
  const std::vector<uint8_t> title = Title();
  ASSERT_EQ(title.size(), original_.size());
  for (const Expected& e : table) ExpectSri(Sri(title, adr_[static_cast<size_t>(e.vobu)]), e);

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

// 1,500 one-sector VOBUs in one cell, in files of 1,000 sectors: the ring of 960 packs limits
// how far the scans reach.
struct RingCase {
  uint32_t step;  // ticks between VOBUs
  int vobu;
  bool forward;
  int interval;
  uint32_t expected;
};

TEST_F(VobuPointerPass, LongTitleScansStopAtTheRingsEnds) {
  const std::vector<RingCase> cases = {
      // 0.1 s per VOBU. Before anything is stored the ring holds VOBUs 0-959.
      {9000, 0, true, 0, TB | 5},
      {9000, 0, true, 15, TB | 100},
      {9000, 0, true, 16, TB | 300},
      {9000, 0, true, 17, TB | 600},
      {9000, 0, true, 18, kSriNoTargetBeyond},
      // Later a VOBU sees 479 ahead and 480 behind.
      {9000, 700, true, 16, TB | 300},
      {9000, 700, true, 17, kSriNoTargetBeyond},
      {9000, 700, true, 18, N},
      {9000, 700, false, 16, TB | 300},
      {9000, 700, false, 17, kSriNoTargetBeyond},
      {9000, 1499, true, 0, N},
      {9000, 1499, false, 16, TB | 300},
      {9000, 1499, false, 17, kSriNoTargetBeyond},
      // VOBU 220, the oldest one not yet stored, is the first beyond 60 s behind VOBU 700.
      {11260, 700, false, 16, TB | 239},
      {11260, 700, false, 17, TB | 479},
      // VOBU 1179, the last one loaded, is the first beyond 60 s ahead of VOBU 700.
      {11290, 700, true, 16, TB | 239},
      {11290, 700, true, 17, TB | 478},
  };
  uint32_t written = 0;
  std::vector<uint8_t> title;
  for (const RingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " VOBU " << c.vobu << " interval " << c.interval);
    if (c.step != written) {
      std::vector<uint32_t> clocks;
      for (uint32_t k = 0; k < 1500; ++k) clocks.push_back(c.step * k);
      Write(clocks, std::vector<uint8_t>(1500, 1), 0, 1000, 1499);
      ASSERT_EQ(Run(), VobuPointerResult::kOk);
      title = Title();
      written = c.step;
    }
    const vobu_sri_t sri = Sri(title, adr_[static_cast<size_t>(c.vobu)]);
    EXPECT_EQ(c.forward ? sri.fwda[18 - c.interval] : sri.bwda[c.interval], c.expected);
  }
  EXPECT_EQ(host_.lastDone, 1500);
  EXPECT_EQ(host_.lastTotal, 1500);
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
// whose own sector fields name that sector, within its interval's time.
class VobuPointerPassAfterVobWriter : public test::TitleVobWriterTest {};

TEST_F(VobuPointerPassAfterVobWriter, PointersLandOnNavPacksOfTheirCell) {
  AddSegment(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), -1, 510);
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  ASSERT_EQ(UpdateVobuPointers(s, 0, host), VobuPointerResult::kOk);
  const AuthoringState& au = s.au();
  const std::vector<uint8_t> out = Output();
  ASSERT_EQ(au.VobuCount, 21);
  ASSERT_GT(au.VobuCellNo[20], 1);  // more than one cell
  std::vector<size_t> cellOf(Sectors(out), 0);
  for (int v = 0; v < au.VobuCount; ++v) cellOf[au.VobuAdr[v]] = au.VobuCellNo[v];

  int pointers = 0;
  for (int v = 0; v < au.VobuCount; ++v) {
    SCOPED_TRACE(testing::Message() << "VOBU " << v);
    const uint32_t here = au.VobuAdr[v];
    const vobu_sri_t sri = test::ReadNav(At(out, here)).dsi.vobu_sri;
    const uint32_t clock = PackScr(At(out, here));
    auto check = [&](uint32_t entry, int dir, int32_t maxTicks) {
      if (!(entry & kSriTargetExists)) return;
      ++pointers;
      const int64_t target = int64_t{here} + dir * int64_t{entry & kSriDistanceMask};
      ASSERT_TRUE(target >= 0 && static_cast<size_t>(target) < Sectors(out));
      const uint8_t* pack = At(out, static_cast<size_t>(target));
      ASSERT_TRUE(IsNavPack(pack));
      EXPECT_EQ(test::ReadNav(pack).dsi.dsi_gi.nv_pck_lbn, static_cast<uint32_t>(target));
      EXPECT_EQ(cellOf[static_cast<size_t>(target)], au.VobuCellNo[v]);
      const uint32_t there = PackScr(pack);
      EXPECT_LE(static_cast<int32_t>(dir > 0 ? there - clock : clock - there), maxTicks);
    };
    check(sri.next_vobu, +1, INT32_MAX);
    check(sri.prev_vobu, -1, INT32_MAX);
    for (int i = 0; i < kSriIntervals; ++i) {
      check(sri.fwda[18 - i], +1, kSriIntervalTicks[i]);
      check(sri.bwda[i], -1, kSriIntervalTicks[i]);
    }
  }
  EXPECT_GT(pointers, 21 * 4);
  EXPECT_EQ(test::ReadNav(At(out, au.VobuAdr[20])).dsi.vobu_sri.next_vobu, kSriNoTarget);

  s.au().VobuCount = kVobuSlots + 1;
  EXPECT_EQ(UpdateVobuPointers(s, 0, host), VobuPointerResult::kFileError);
}

}  // namespace
}  // namespace nemra
