// The VTSI written for the 4:3 fixture's own VOB, beside its video manager: libdvdread reads
// the same cells, programs, times and address tables as from the other tool's VTSI, and
// libdvdnav plays the title from its first sector to its last and stops.
#include <dvdnav/dvdnav.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "authoring/vtsi_writer_fixture.h"

namespace nemra {
namespace {

using test::CellRow;
using test::DvdreadVts;

// The fixture's title as its README lists it: four cells, chapters at cells 1 and 3, the
// clock running on across the cells, one VOB id with the cells numbered as in its NAV packs.
class VtsiWriterPlayTest : public test::VtsiWriterFixture {
 protected:
  void SetUp() override {
    s.contents().DC_TitleNum = 1;
    s.contents().DC_TitleSeries = 2;  // stop after the title
    s.contents().DC_VobCellId[0] = 5;
    // This replaces the constructor's three cells: the sectors of its last cell are split at 398,
    // and no cell restarts the clock. The lengths are 73 + 75 + 75 + 77 = 300 frames, which makes
    // the total exactly 10 seconds.
    FillTitle(0,
              {{0, 108, 134, {0x00, 0x00, 0x02, 0xD3}, 0, 1},
               {135, 245, 271, {0x00, 0x00, 0x02, 0xD5}, 0, 0},
               {272, 375, 397, {0x00, 0x00, 0x02, 0xD5}, 0, 1},
               {398, 497, 509, {0x00, 0x00, 0x02, 0xD7}, 0, 0}},
              test::kSmallTitleSectors);
    // The constructor's map has the top bit set on sector 300, the mark of a clock discontinuity;
    // a clock that runs on needs the entry without it.
    tmap = {81, 191, 300, 419};
    PrepareDisc();
    ASSERT_TRUE(test::CopyFileTo(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), OutDir() + "VTS_01_1.VOB"));
    ASSERT_EQ(Write(), VtsiWriteResult::kOk);
  }
};

TEST_F(VtsiWriterPlayTest, TablesReadAsFromTheOtherToolsVtsi) {
  DvdreadVts ours(Disc(), 1);
  DvdreadVts theirs(TestData("dvd43"), 1);
  ASSERT_NE(ours.ifo(), nullptr);
  ASSERT_NE(theirs.ifo(), nullptr);
  for (const std::string& c : ours.complaints()) ADD_FAILURE() << "libdvdread: " << c;
  const pgc_t* a = ours.ifo()->vts_pgcit->pgci_srp[0].pgc;
  const pgc_t* b = theirs.ifo()->vts_pgcit->pgci_srp[0].pgc;
  // The counts are asserted, not just expected, because they bound the memcmp and the cell loop
  // below in both chains.
  ASSERT_EQ(a->nr_of_cells, b->nr_of_cells);
  ASSERT_EQ(a->nr_of_programs, b->nr_of_programs);
  EXPECT_EQ(std::memcmp(&a->playback_time, &b->playback_time, 4), 0);
  EXPECT_EQ(std::memcmp(a->program_map, b->program_map, a->nr_of_programs), 0);
  for (int c = 0; c < a->nr_of_cells; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(a->cell_playback[c].first_sector, b->cell_playback[c].first_sector);
    EXPECT_EQ(a->cell_playback[c].last_vobu_start_sector, b->cell_playback[c].last_vobu_start_sector);
    EXPECT_EQ(a->cell_playback[c].last_sector, b->cell_playback[c].last_sector);
    EXPECT_EQ(std::memcmp(&a->cell_playback[c].playback_time, &b->cell_playback[c].playback_time, 4), 0);
    EXPECT_EQ(a->cell_position[c].vob_id_nr, b->cell_position[c].vob_id_nr);
    EXPECT_EQ(a->cell_position[c].cell_nr, b->cell_position[c].cell_nr);
  }
  const c_adt_t* ca = ours.ifo()->vts_c_adt;
  const c_adt_t* cb = theirs.ifo()->vts_c_adt;
  ASSERT_EQ(ca->last_byte, cb->last_byte);
  // last_byte counts from the start of the table, header included. Four cells give 8 + 4 * 12 = 56
  // bytes, so last_byte is 55 and 55 + 1 - 8 leaves 48 bytes of entries to compare. The assertion
  // above keeps this length valid for both tables.
  EXPECT_EQ(std::memcmp(ca->cell_adr_table, cb->cell_adr_table, (ca->last_byte + 1 - C_ADT_SIZE)), 0);
  const vobu_admap_t* va = ours.ifo()->vts_vobu_admap;
  const vobu_admap_t* vb = theirs.ifo()->vts_vobu_admap;
  ASSERT_EQ(va->last_byte, vb->last_byte);
  EXPECT_EQ(std::memcmp(va->vobu_start_sectors, vb->vobu_start_sectors, va->last_byte + 1 - VOBU_ADMAP_SIZE), 0);
  EXPECT_EQ(ours.ifo()->vtsi_mat->vts_video_attr.display_aspect_ratio,
            theirs.ifo()->vtsi_mat->vts_video_attr.display_aspect_ratio);
}

TEST_F(VtsiWriterPlayTest, LibdvdnavPlaysTheTitleToItsEndAndStops) {
  dvdnav_t* nav = nullptr;
  ASSERT_EQ(dvdnav_open(&nav, Disc().c_str()), DVDNAV_STATUS_OK);
  ASSERT_EQ(dvdnav_title_play(nav, 1), DVDNAV_STATUS_OK);
  std::vector<uint8_t> block(2048);
  int sectors = 0, navPacks = 0, cellChanges = 0, lastPart = 0;
  bool stopped = false;
  // The bound ends the test if playback loops and the stop event never comes; the 510 sectors and
  // the few other events stay far below 5000.
  for (int n = 0; n < 5000 && !stopped; ++n) {
    int32_t event = 0, len = 0;
    uint8_t* buf = block.data();
    ASSERT_EQ(dvdnav_get_next_block(nav, buf, &event, &len), DVDNAV_STATUS_OK) << dvdnav_err_to_string(nav);
    switch (event) {
      case DVDNAV_BLOCK_OK:
        ++sectors;
        break;
      case DVDNAV_NAV_PACKET: {
        ++navPacks;
        int32_t title = 0, part = 0;
        // The part is taken only while title 1 plays, and the highest one is kept, so the check at
        // the end shows that the second chapter was reached.
        if (dvdnav_current_title_info(nav, &title, &part) == DVDNAV_STATUS_OK && title == 1)
          lastPart = std::max(lastPart, static_cast<int>(part));
        break;
      }
      case DVDNAV_CELL_CHANGE:
        ++cellChanges;
        break;
      // libdvdnav keeps returning a still or a wait until it is skipped, so without these two
      // calls the loop would use up its rounds in place.
      case DVDNAV_STILL_FRAME:
        dvdnav_still_skip(nav);
        break;
      case DVDNAV_WAIT:
        dvdnav_wait_skip(nav);
        break;
      case DVDNAV_STOP:
        stopped = true;
        break;
      default:
        break;
    }
  }
  dvdnav_close(nav);
  EXPECT_TRUE(stopped) << "the post command ends the title";
  // Each VOBU starts with one NAV pack, and the fixture lists 21 VOBUs. NAV packs arrive as their
  // own event, so the other 510 - 21 = 489 sectors come as plain blocks and both counters are
  // needed for the title's length.
  EXPECT_EQ(navPacks, 21);
  EXPECT_EQ(sectors + navPacks, test::kSmallTitleSectors);
  EXPECT_EQ(cellChanges, 4);
  EXPECT_EQ(lastPart, 2);
}

}  // namespace
}  // namespace nemra
