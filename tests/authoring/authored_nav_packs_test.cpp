// The NAV pack fields that depend on the VOBUs around them, on discs authored end to end and
// read back with libdvdread: every VOBU_SRI entry against the VOBUs' presentation times, and,
// with every cell its own VOB, VOB_V_S_PTM and VOB_V_E_PTM against the written VOB's video.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "authoring/authored_disc_fixture.h"
#include "search_pointer_check.h"
#include "support/stream_builder.h"

namespace nemra {
namespace {

using disc_test::CreateDvdImageDiscTest;
using disc_test::Disc;
using disc_test::Play;
using disc_test::Playback;
using disc_test::ReadTitleVobs;

constexpr size_t kSector = 2048;

// A written VOBU: its NAV pack as libdvdread parses it, and whether any of its packs is video.
struct DiscVobu {
  uint32_t sector = 0;
  pci_t pci{};
  dsi_t dsi{};
  bool video = false;
};

std::vector<DiscVobu> ReadVobus(std::vector<uint8_t>& vob) {
  std::vector<DiscVobu> vobus;
  for (size_t s = 0; s < vob.size() / kSector; ++s) {
    uint8_t* p = vob.data() + s * kSector;
    if (IsNavPack(p)) {
      DiscVobu v;
      v.sector = static_cast<uint32_t>(s);
      navRead_PCI(&v.pci, p + 0x2D);
      navRead_DSI(&v.dsi, p + 0x407);
      vobus.push_back(v);
    } else if (!vobus.empty() && p[14] == 0 && p[15] == 0 && p[16] == 1 && (p[17] & 0xF0) == 0xE0) {
      vobus.back().video = true;
    }
  }
  return vobus;
}

// Title set vts's VOBUs with their cells as its first program chain lays them out.
struct TitleSet {
  std::vector<DiscVobu> vobus;
  std::vector<test::WrittenVobu> written;
};

TitleSet ReadTitleSet(Disc& disc, int vts) {
  TitleSet ts;
  std::vector<uint8_t> vob = ReadTitleVobs(disc, vts);
  ts.vobus = ReadVobus(vob);
  ifo_handle_t* ifo = disc.Ifo(vts);
  EXPECT_NE(ifo, nullptr);
  if (!ifo || !ifo->vts_pgcit || ifo->vts_pgcit->nr_of_pgci_srp < 1) return ts;
  const pgc_t* pgc = ifo->vts_pgcit->pgci_srp[0].pgc;
  for (const DiscVobu& v : ts.vobus) {
    int cell = 0;
    for (int c = 0; c < pgc->nr_of_cells; ++c)
      if (v.sector >= pgc->cell_playback[c].first_sector && v.sector <= pgc->cell_playback[c].last_sector) cell = c + 1;
    EXPECT_NE(cell, 0) << "NAV pack at " << v.sector << " in no cell";
    ts.written.push_back({v.sector, v.pci.pci_gi.vobu_s_ptm, v.pci.pci_gi.vobu_e_ptm, cell, v.dsi.vobu_sri});
  }
  return ts;
}

// Every NAV pack of a VOB carries the VOB's first video presentation time (its first VOBU's
// VOBU_S_PTM) and the end of its video (VOBU_E_PTM of its last VOBU holding video).
void ExpectVobVideoTimesOfTheirVob(const std::vector<DiscVobu>& vobus) {
  std::map<int, std::pair<uint32_t, uint32_t>> vobTimes;  // VOB id: first start, last video end
  for (const DiscVobu& v : vobus) {
    const int id = v.dsi.dsi_gi.vobu_vob_idn;
    if (!vobTimes.count(id)) vobTimes[id] = {v.pci.pci_gi.vobu_s_ptm, 0};
    if (v.video) vobTimes[id].second = v.pci.pci_gi.vobu_e_ptm;
  }
  for (const DiscVobu& v : vobus) {
    SCOPED_TRACE(testing::Message() << "NAV pack at " << v.sector << ", VOB " << v.dsi.dsi_gi.vobu_vob_idn);
    const auto& [start, end] = vobTimes[v.dsi.dsi_gi.vobu_vob_idn];
    EXPECT_EQ(v.dsi.sml_pbi.vob_v_s_s_ptm, start);
    EXPECT_EQ(v.dsi.sml_pbi.vob_v_e_e_ptm, end);
  }
}

class CreateDvdImageNavTest : public CreateDvdImageDiscTest {
 public:
  void UseRoot(const std::string& name) {
    root = dir.path() + "/" + name;
    host = {};
  }
  // Authors, reads the title set back and checks what every authored disc here must show.
  TitleSet AuthorAndCheck() {
    EXPECT_EQ(Author(), CreateImageResult::kCompleted);
    Disc disc(root);
    TitleSet ts = ReadTitleSet(disc, 1);
    EXPECT_FALSE(ts.vobus.empty());
    EXPECT_GT(test::ExpectSearchPointersFollowTimes(ts.written), static_cast<int>(ts.written.size()));
    ExpectVobVideoTimesOfTheirVob(ts.vobus);
    const Playback p = Play(root, 20000);
    EXPECT_EQ(p.error, "");
    EXPECT_TRUE(p.stopped);
    return ts;
  }
};

// A plain 60 s title shaped like a muxer's output: 120 VOBUs of 15 frames at 29.97 frames/s
// and a last VOBU of one frame, the pack clock running a little ahead of the presentation and
// not in step with it.
TEST_F(CreateDvdImageNavTest, PlainSixtySecondTitle) {
  StreamBuilder b;
  VobuPlan plan;
  plan.packsPerVobu = 5;
  plan.scrStep = 45045;
  plan.adjust = [](int v, NavFields& nav) {
    const uint32_t k = static_cast<uint32_t>(v);
    nav.scr = k * 45045 - (k % 4) * 900;
    nav.vobuSPtm = 48003 + k * 45045;
    nav.vobuEPtm = nav.vobuSPtm + (k == 120 ? 3003 : 45045);
  };
  b.AppendVobus(121, plan);
  const std::string src = dir.File("sixty.vob");
  ASSERT_TRUE(b.WriteTo(src));
  UseRoot("sixty");
  Compose({"--title", src, "--aspect", "4:3"});
  const TitleSet ts = AuthorAndCheck();
  ASSERT_EQ(ts.vobus.size(), 121u);
  // 0.5 s back from a VOBU is the one before it, 0.5 s ahead the one after it.
  for (size_t v = 1; v + 1 < ts.vobus.size(); ++v) {
    const vobu_sri_t& sri = ts.vobus[v].dsi.vobu_sri;
    EXPECT_EQ(sri.bwda[0], sri.prev_vobu) << v;
    EXPECT_EQ(sri.fwda[18], sri.next_vobu) << v;
  }
}

// Titles of several cells: dvd43's four cells, dvd169's two, and two ranges of dvd43 that
// start cells of their own in the middle of the source's cells.
TEST_F(CreateDvdImageNavTest, TitlesOfSeveralCells) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int cells;
  };
  const std::string dvd43 = TestData("dvd43/VIDEO_TS/VTS_01_1.VOB");
  const Case cases[] = {
      {"dvd43", {"--title", dvd43, "--aspect", "4:3"}, 4},
      {"dvd169", {"--title", TestData("dvd169/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "16:9"}, 2},
      {"ranges", {"--title", "--range", "2-8", "--range", "12-21", dvd43, "--aspect", "4:3"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseRoot(c.name);
    Compose(c.args);
    const TitleSet ts = AuthorAndCheck();
    ASSERT_FALSE(ts.written.empty());
    EXPECT_EQ(ts.written.back().cell, c.cells);
    // Each cell is its own VOB here, so the times differ from the source's one VOB.
    EXPECT_EQ(ts.vobus.back().dsi.dsi_gi.vobu_vob_idn, c.cells);
  }
}

// Without the pointer update the search pointers stay as the source had them, but the VOB video
// times still follow the new VOBs; with one VOB for the whole title (cell ids numbered instead)
// the times stay as read.
TEST_F(CreateDvdImageNavTest, VobVideoTimesFollowTheVobNumberingAlone) {
  const std::string src = TestData("dvd43/VIDEO_TS/VTS_01_1.VOB");
  const std::string in = disc_test::Bytes(src);
  ASSERT_EQ(in.size(), 510 * kSector);
  struct Case {
    int32_t pointers, vobCellId;
    bool newTimes;
  };
  for (const Case& c : {Case{0, 4, true}, Case{1, 5, false}}) {
    SCOPED_TRACE(testing::Message() << "pointers " << c.pointers << " ids " << c.vobCellId);
    UseRoot("ids" + std::to_string(c.vobCellId));
    Compose({"--title", "--range", "3-17", src, "--aspect", "4:3"});
    s.contents().DC_VobuPointer[0] = c.pointers;
    s.contents().DC_VobCellId[0] = c.vobCellId;
    ASSERT_EQ(Author(), CreateImageResult::kCompleted);
    Disc disc(root);
    const TitleSet ts = ReadTitleSet(disc, 1);
    ASSERT_EQ(ts.vobus.size(), 15u);
    if (c.newTimes) {
      ExpectVobVideoTimesOfTheirVob(ts.vobus);
      // Sector 54 of the source is the range's first NAV pack.
      const std::string out = disc_test::Bytes(Out("VTS_01_1.VOB"));
      for (const DiscVobu& v : ts.vobus) {
        const size_t at = (54 + v.sector) * kSector;
        EXPECT_EQ(
            in.compare(at + kSriFwdiVideo, 4 * kSriEntries, out, v.sector * kSector + kSriFwdiVideo, 4 * kSriEntries),
            0)
            << "search pointers of the NAV pack at " << v.sector;
      }
    } else {
      for (const DiscVobu& v : ts.vobus) {
        EXPECT_EQ(v.dsi.sml_pbi.vob_v_s_s_ptm, 48003u);
        EXPECT_EQ(v.dsi.sml_pbi.vob_v_e_e_ptm, 948963u);
      }
    }
  }
}

}  // namespace
}  // namespace nemra
