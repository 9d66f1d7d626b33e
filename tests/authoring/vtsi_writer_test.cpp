// The title set information writer: files read back with libdvdread, attribute bytes checked
// raw where libdvdread decodes them differently, the stream priority and limit steps, post
// commands, cell categories and ids, the layout of short and long titles and refused titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "authoring/authoring_state.h"
#include "authoring/vtsi_writer_fixture.h"
#include "contents/vtsi_attributes.h"
#include "format/byte_order.h"
#include "format/pgc.h"
#include "format/vtsi.h"

namespace nemra {
namespace {

using test::CellRow;
using test::DvdreadVts;
using test::ReadBytes;
using Bytes = std::vector<uint8_t>;

// Adds raw access to the fixture's images: tests build an image in memory with Image(), find its
// chain with Chain() and compare byte ranges with Slice(). Tests that need libdvdread's view call
// PrepareDisc() and then Write().
class VtsiWriterTest : public test::VtsiWriterFixture {
 protected:
  // Where the single program chain of an image starts.
  static size_t Chain(const Bytes& image) {
    // The chain follows the table header and one search pointer, 16 bytes in all. With the table
    // in sector 2 it starts at 2 * 2048 + 16 = 4112. This holds only for an image with a single
    // chain; a file from another tool needs the offset stored in its search pointer.
    return size_t{GetBE32(image.data() + kVtsiVtsPgcitSector)} * 2048 + kPgcitHeaderSize + kPgciSrpSize;
  }
  // The range is not checked, so at + n must not go beyond the end of b.
  static Bytes Slice(const Bytes& b, size_t at, size_t n) {
    return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
  }

  // Takes the attributes of chain 1 of a fixture's title set for title 0.
  Bytes TakeVtsiAttributes(const std::string& disc) {
    const std::string ifo = TestData(disc + "/VIDEO_TS/VTS_01_0.IFO");
    VtsiImage image;
    // A function that returns a value cannot use ASSERT, so a failed read is recorded here and the
    // test goes on.
    EXPECT_EQ(ReadVtsiForChain(s, ifo, 1, image), VtsiAttrRead::kOk);
    TakeAttributeImage(image, 1, s.contents().DC_AtrImage[0]);
    // The stored attribute image takes effect through this switch; the file's raw bytes are
    // returned so a test can compare them with what the writer made of the image.
    s.contents().DC_VtsiEnable[0] = 1;
    return ReadBytes(ifo);
  }
};

// The small title written beside its video manager and opened with libdvdread, which must
// read it without a complaint; each test below checks one of its tables.
class WrittenVtsiTest : public VtsiWriterTest {
 protected:
  // The order matters: the folder must exist before Write(), and the files before libdvdread opens
  // them. A fatal failure here keeps the test body from running, so the tests may use r->ifo()
  // without checking it again.
  void SetUp() override {
    PrepareDisc();
    ASSERT_EQ(Write(), VtsiWriteResult::kOk);
    // The arguments must match the fixture's title: three cells, two chapter flags, 21 VOBUs and 4
    // time map entries. Each table then fits one sector, so with the management table lay.sectors
    // is 6.
    lay = ComputeVtsiLayout(3, 2, vobus.size(), tmap.size());
    r = std::make_unique<DvdreadVts>(Disc(), 1);
    ASSERT_NE(r->ifo(), nullptr);
    for (const std::string& c : r->complaints()) ADD_FAILURE() << "libdvdread: " << c;
  }
  VtsiLayout lay;
  std::unique_ptr<DvdreadVts> r;
};

TEST_F(WrittenVtsiTest, FilesAndTheManagementTableReadBack) {
  EXPECT_EQ(s.programTable().VtsInfoBlockLen[0], static_cast<int32_t>(lay.sectors));
  const Bytes ifoBytes = ReadBytes(OutDir() + "VTS_01_0.IFO");
  ASSERT_EQ(ifoBytes.size(), size_t{lay.sectors} * 2048);
  EXPECT_EQ(ifoBytes, ReadBytes(OutDir() + "VTS_01_0.BUP"));
  // libdvdread shows Half D1 as 720 x 480, so the picture size is checked raw.
  EXPECT_EQ(ifoBytes[0x200], 0x43);
  EXPECT_EQ(ifoBytes[0x201], 0x00);

  const vtsi_mat_t* mat = r->ifo()->vtsi_mat;
  EXPECT_EQ(std::string(mat->vts_identifier, 12), "DVDVIDEO-VTS");
  EXPECT_EQ(mat->vtsi_last_sector, lay.sectors - 1);
  // The title set is the IFO, the title's VOB and the BUP in a row: 6 + 510 + 6 = 522 sectors, so
  // the last one is 521.
  EXPECT_EQ(mat->vts_last_sector, test::kSmallTitleSectors + 2 * lay.sectors - 1);
  EXPECT_EQ(mat->specification_version, 0x11);
  EXPECT_EQ(mat->vtsi_last_byte, 0x7FFu);
  EXPECT_EQ(mat->vtsm_vobs, 0u);
  // There is no menu VOB, so the title's VOB starts directly after the IFO and its first sector
  // equals the IFO's length.
  EXPECT_EQ(mat->vtstt_vobs, lay.sectors);
  EXPECT_EQ(mat->vts_ptt_srpt, 1u);
  EXPECT_EQ(mat->vts_pgcit, lay.pgcit);
  EXPECT_EQ(mat->vtsm_pgci_ut, 0u);
  EXPECT_EQ(mat->vts_tmapt, lay.tmapt);
  EXPECT_EQ(mat->vtsm_c_adt, 0u);
  EXPECT_EQ(mat->vtsm_vobu_admap, 0u);
  EXPECT_EQ(mat->vts_c_adt, lay.cAdt);
  EXPECT_EQ(mat->vts_vobu_admap, lay.vobuAdmap);
  // The next three fields are the upper bit pairs of the byte at 0x200: 0x43 is 01 00 00 11 in
  // binary, which reads as version 1, format 0 and aspect 0.
  EXPECT_EQ(mat->vts_video_attr.mpeg_version, 1);
  EXPECT_EQ(mat->vts_video_attr.video_format, 0);  // 525/60
  EXPECT_EQ(mat->vts_video_attr.display_aspect_ratio, 0);
  EXPECT_EQ(mat->vtsm_video_attr.display_aspect_ratio, 0);
  EXPECT_EQ(mat->nr_of_vtsm_subp_streams, 1);
  ASSERT_EQ(mat->nr_of_vts_audio_streams, 1);
  EXPECT_EQ(mat->vts_audio_attr[0].audio_format, 0);  // AC-3
  EXPECT_EQ(mat->vts_audio_attr[0].channels, 1);      // 2 channels
  EXPECT_EQ(mat->vts_audio_attr[0].lang_type, 1);
  EXPECT_EQ(mat->vts_audio_attr[0].lang_code, ('j' << 8) | 'a');
  EXPECT_EQ(mat->nr_of_vts_subp_streams, 0);
}

TEST_F(WrittenVtsiTest, EveryChapterIsAProgramOfTheOneChain) {
  const vts_ptt_srpt_t* ptt = r->ifo()->vts_ptt_srpt;
  ASSERT_NE(ptt, nullptr);
  ASSERT_EQ(ptt->nr_of_srpts, 1);
  // Three cells give only two parts because the chapter flag of the middle cell is 0.
  ASSERT_EQ(ptt->title[0].nr_of_ptts, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ptt->title[0].ptt[i].pgcn, 1);
    EXPECT_EQ(ptt->title[0].ptt[i].pgn, i + 1);
  }
}

TEST_F(WrittenVtsiTest, TheChainHoldsItsProgramsCellsTimesAndPostCommand) {
  const std::vector<CellRow>& cells = test::SmallTitleCells();
  const pgcit_t* pgcit = r->ifo()->vts_pgcit;
  ASSERT_NE(pgcit, nullptr);
  ASSERT_EQ(pgcit->nr_of_pgci_srp, 1);
  EXPECT_EQ(pgcit->pgci_srp[0].entry_id, 0x81);
  const pgc_t* pgc = pgcit->pgci_srp[0].pgc;
  ASSERT_EQ(pgc->nr_of_programs, 2);
  ASSERT_EQ(pgc->nr_of_cells, 3);
  // The sum of 280 frames at 30 per second is 9 seconds and 10 frames. The digits are packed
  // decimal, and the last byte carries the frame rate in its top two bits: 0xC0 + 0x10 = 0xD0.
  const uint8_t total[4] = {0x00, 0x00, 0x09, 0xD0};  // 73 + 75 + 132 frames
  EXPECT_EQ(std::memcmp(&pgc->playback_time, total, 4), 0);
  const user_ops_t noOps{};
  EXPECT_EQ(std::memcmp(&pgc->prohibited_ops, &noOps, sizeof noOps), 0);
  EXPECT_EQ(pgc->audio_control[0], 0x8000);
  for (int k = 1; k < 8; ++k) EXPECT_EQ(pgc->audio_control[k], 0) << k;
  for (uint32_t c : pgc->subp_control) EXPECT_EQ(c, 0u);
  for (uint32_t c : pgc->palette) EXPECT_EQ(c, 0x00108080u);
  // None of these fields can be negative, so a sum of 0 proves that each of them is 0.
  EXPECT_EQ(pgc->next_pgc_nr + pgc->prev_pgc_nr + pgc->goup_pgc_nr + pgc->pg_playback_mode + pgc->still_time, 0);
  // The map holds the first cell of each program, counted from 1; the chapter flags 1, 0, 1 put
  // the programs at cells 1 and 3.
  EXPECT_EQ(pgc->program_map[0], 1);
  EXPECT_EQ(pgc->program_map[1], 3);
  ASSERT_NE(pgc->command_tbl, nullptr);
  EXPECT_EQ(pgc->command_tbl->nr_of_pre, 0);
  EXPECT_EQ(pgc->command_tbl->nr_of_cell, 0);
  ASSERT_EQ(pgc->command_tbl->nr_of_post, 1);
  // The fixture sets DC_TitleNum to 2, so title 0 has a title after it to go on to.
  // PostCommandFollowsTheTitleSeries covers the other commands.
  const uint8_t callSequencer[8] = {0x30, 0x08, 0x00, 0x01, 0x01, 0xC0, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(pgc->command_tbl->post_cmds[0].bytes, callSequencer, 8), 0);
  const int seamless[3] = {0, 1, 0}, stc[3] = {1, 0, 1};  // first cell, continuing, forced
  for (size_t b = 0; b < 3; ++b) {
    SCOPED_TRACE(b);
    const cell_playback_t& c = pgc->cell_playback[b];
    EXPECT_EQ(c.seamless_play, seamless[b]);
    EXPECT_EQ(c.stc_discontinuity, stc[b]);
    EXPECT_EQ(c.interleaved + c.block_mode + c.block_type + c.seamless_angle, 0u);
    EXPECT_EQ(std::memcmp(&c.playback_time, cells[b].timeCode, 4), 0);
    EXPECT_EQ(c.first_sector, static_cast<uint32_t>(cells[b].start));
    EXPECT_EQ(c.first_ilvu_end_sector, 0u);
    EXPECT_EQ(c.last_vobu_start_sector, static_cast<uint32_t>(cells[b].lastVobu));
    EXPECT_EQ(c.last_sector, static_cast<uint32_t>(cells[b].packEnd));
    EXPECT_EQ(pgc->cell_position[b].vob_id_nr, b + 1);  // DC_VobCellId 4: each cell its VOB
    EXPECT_EQ(pgc->cell_position[b].cell_nr, 1);
  }
}

TEST_F(WrittenVtsiTest, CellAddressesCoverTheTitleVobWithoutGaps) {
  const std::vector<CellRow>& cells = test::SmallTitleCells();
  const c_adt_t* cadt = r->ifo()->vts_c_adt;
  ASSERT_NE(cadt, nullptr);
  EXPECT_EQ(cadt->nr_of_vobs, 3);
  // Three cells take 8 + 3 * 12 = 44 bytes, so last_byte is 43 and (43 + 1 - 8) / 12 gives 3. The
  // count comes from the length because nr_of_vobs counts VOBs, which may hold several cells.
  ASSERT_EQ((cadt->last_byte + 1 - C_ADT_SIZE) / sizeof(cell_adr_t), 3u);
  for (size_t b = 0; b < 3; ++b) {
    const cell_adr_t& a = cadt->cell_adr_table[b];
    EXPECT_EQ(a.vob_id, b + 1);
    EXPECT_EQ(a.cell_id, 1);
    EXPECT_EQ(a.start_sector, static_cast<uint32_t>(cells[b].start));
    // An address entry ends one sector before the next cell starts: the first at 135 - 1 = 134.
    // The last cell has no successor, so the title's length stands in and gives 510 - 1 = 509.
    const int32_t next = b + 1 < 3 ? cells[b + 1].start : test::kSmallTitleSectors;
    EXPECT_EQ(a.last_sector, static_cast<uint32_t>(next - 1));
  }
}

TEST_F(WrittenVtsiTest, VobuAddressMapAndTimeMapHoldTheWritersTables) {
  const vobu_admap_t* admap = r->ifo()->vts_vobu_admap;
  ASSERT_NE(admap, nullptr);
  ASSERT_EQ((admap->last_byte + 1 - VOBU_ADMAP_SIZE) / 4, vobus.size());
  EXPECT_TRUE(std::equal(vobus.begin(), vobus.end(), admap->vobu_start_sectors));

  const vts_tmapt_t* tmapt = r->ifo()->vts_tmapt;
  ASSERT_NE(tmapt, nullptr);
  ASSERT_EQ(tmapt->nr_of_tmaps, 1);
  EXPECT_EQ(tmapt->tmap[0].tmu, 3);
  ASSERT_EQ(tmapt->tmap[0].nr_of_entries, tmap.size());
  // Whole 32-bit entries are compared, so the third one must keep its top bit beside sector 300.
  EXPECT_TRUE(std::equal(tmap.begin(), tmap.end(), tmapt->tmap[0].map_ent));
}

TEST_F(VtsiWriterTest, AudioStreamsFromTheDialogFillAttributesAndStreamControls) {
  // Each coding numbers its streams on its own, as the VOBs carry them: AC-3 substreams 0x80..,
  // DTS 0x88.., LPCM 0xA0.., MPEG audio streams 0xC0..; a language sets the language type.
  struct Case {
    // The high bit enables a stream, the next three bits choose the coding, and the low digit is 0
    // for Japanese or 1 for English in these rows. 0xB1 is therefore enabled, coding 3 and
    // English, and gives 0xC4, 0xC5, 'e', 'n'.
    int32_t data[3];
    std::vector<Bytes> entries;     // first four bytes of each entry; bytes 4-7 are 0
    std::vector<uint8_t> controls;  // first byte of each stream control
  };
  // Disabled streams leave no gap: in the row starting 0x10, 0xA0 the second stream becomes entry
  // 0. In the row 0x90, 0xA1, 0xC0 the first two are both AC-3 and get numbers 0 and 1, while MPEG
  // audio starts again at 0. With nothing enabled, one AC-3 entry without a language is still
  // written.
  const Case cases[] = {
      {{0x90, 0x10, 0x10}, {{0x04, 0xC1, 'j', 'a'}}, {0x80}},
      {{0x80, 0x91, 0xC1},
       {{0x84, 0x01, 'j', 'a'}, {0x04, 0xC1, 'e', 'n'}, {0x44, 0x01, 'e', 'n'}},
       {0x80, 0x80, 0x80}},
      {{0x90, 0xA1, 0xC0},
       {{0x04, 0xC1, 'j', 'a'}, {0x04, 0xC5, 'e', 'n'}, {0x44, 0x01, 'j', 'a'}},
       {0x80, 0x81, 0x80}},
      {{0xC0, 0x90, 0x91},
       {{0x44, 0x01, 'j', 'a'}, {0x04, 0xC1, 'j', 'a'}, {0x04, 0xC1, 'e', 'n'}},
       {0x80, 0x80, 0x81}},
      {{0x10, 0xA0, 0xB1}, {{0x04, 0xC5, 'j', 'a'}, {0xC4, 0xC5, 'e', 'n'}}, {0x80, 0x80}},
      {{0xB0, 0xB0, 0x80},
       {{0xC4, 0xC5, 'j', 'a'}, {0xC4, 0xC5, 'j', 'a'}, {0x84, 0x01, 'j', 'a'}},
       {0x80, 0x81, 0x80}},
      {{0xF0, 0x00, 0x00}, {{0x44, 0x01, 'j', 'a'}}, {0x80}},    // codings above 4 are MPEG-1
      {{0x10, 0x20, 0x01}, {{0x00, 0xC1, 0x00, 0x00}}, {0x80}},  // none enabled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.data[0] << " " << c.data[1] << " " << c.data[2]);
    std::copy(std::begin(c.data), std::end(c.data), s.contents().DC_AudioData[0]);
    const Bytes image = Image();
    EXPECT_EQ(GetBE16(image.data() + 0x202), c.entries.size());
    // All eight places are checked, not only the used ones, so an entry or control left behind
    // beyond the count would be found.
    for (size_t k = 0; k < 8; ++k) {
      Bytes want(8, 0);
      if (k < c.entries.size()) std::copy(c.entries[k].begin(), c.entries[k].end(), want.begin());
      EXPECT_EQ(Slice(image, 0x204 + 8 * k, 8), want) << "entry " << k;
      const size_t control = Chain(image) + kPgcAstCtl + 2 * k;
      EXPECT_EQ(image[control], k < c.controls.size() ? c.controls[k] : 0) << "control " << k;
      EXPECT_EQ(image[control + 1], 0);
    }
  }
  // libdvdread reads the three codings of the second case as they were meant.
  std::copy(std::begin(cases[1].data), std::end(cases[1].data), s.contents().DC_AudioData[0]);
  PrepareDisc();
  ASSERT_EQ(Write(), VtsiWriteResult::kOk);
  DvdreadVts r(Disc(), 1);
  ASSERT_NE(r.ifo(), nullptr);
  const vtsi_mat_t* mat = r.ifo()->vtsi_mat;
  ASSERT_EQ(mat->nr_of_vts_audio_streams, 3);
  // The format is the top three bits of an entry's first byte: 0x84 gives 4, 0x04 gives 0 and 0x44
  // gives 2.
  const int formats[3] = {4, 0, 2};  // LPCM, AC-3, MPEG-1
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(mat->vts_audio_attr[k].audio_format, formats[k]) << k;
    EXPECT_EQ(mat->vts_audio_attr[k].channels, 1) << k;
    EXPECT_EQ(mat->vts_audio_attr[k].lang_type, 1) << k;
    // Each of the three codings has just one stream here, so each control holds number 0 with the
    // available bit, 0x8000.
    EXPECT_EQ(r.ifo()->vts_pgcit->pgci_srp[0].pgc->audio_control[k], 0x8000) << k;
  }
  EXPECT_EQ(mat->vts_audio_attr[0].sample_frequency, 0);  // 48 kHz
  EXPECT_EQ(mat->vts_audio_attr[0].quantization, 0);      // 16 bit
  EXPECT_EQ(mat->vts_audio_attr[1].lang_code, ('e' << 8) | 'n');
}

TEST_F(VtsiWriterTest, AspectAndPictureSizeBytesAreWrittenRaw) {
  struct Case {
    int32_t aspect, resolution, width, height;
    uint8_t first, second;
    TvSystem system = TvSystem::k525_60;
  };
  constexpr TvSystem kPal = TvSystem::k625_50;
  // With resolution 2 the size comes from the stream. In these rows a width above 360 gives 0x00;
  // a narrower picture gives 0x10 when it has more than half of the standard's lines and 0x18
  // otherwise. So 352 x 288 is 0x10 against 480 lines, but 0x18 against 576, where 288 is exactly
  // half.
  const Case cases[] = {
      {0, 0, 352, 240, 0x43, 0x00},  // D1 whatever the stream says
      {1, 1, 720, 480, 0x4E, 0x10},  // Half D1
      {0, 2, 720, 480, 0x43, 0x00},  // detected
      {0, 2, 704, 480, 0x43, 0x00},
      {0, 2, 360, 480, 0x43, 0x10},  // 360 is not above 360
      {0, 2, 352, 480, 0x43, 0x10},
      {0, 2, 352, 240, 0x43, 0x18},
      {0, 2, 0, 0, 0x43, 0x18},      // no sequence header found
      {1, 9, 720, 480, 0x4E, 0x00},  // a stored value outside 0-2 detects, as the dialog shows it
      {0, 2, 352, 288, 0x43, 0x10},  // 288 lines are more than half of 480
      // 625/50: the standard bits in both bytes 0x100 and 0x200, the same size codes, half
      // height at 288 lines.
      {0, 2, 720, 576, 0x53, 0x00, kPal},
      {1, 2, 720, 576, 0x5E, 0x00, kPal},
      {0, 2, 352, 576, 0x53, 0x10, kPal},
      {0, 2, 352, 288, 0x53, 0x18, kPal},
      {0, 1, 720, 576, 0x53, 0x10, kPal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.aspect << " " << c.resolution << " " << c.width << "x" << c.height << " "
                                    << static_cast<int>(c.system));
    s.contents().DC_Aspect[0] = c.aspect;
    s.contents().DC_Resolution[0] = c.resolution;
    Bytes image;
    // Image() would not do here: Vob() fixes the picture at 720 x 480 and leaves the TV system at
    // its default, while each row needs its own values.
    ASSERT_EQ(BuildVtsiImage(s.programTable(), s.contents(), 0,
                             {vobus, tmap, c.width, c.height, nullptr, nullptr, c.system}, image),
              VtsiWriteResult::kOk);
    EXPECT_EQ(image[0x100], c.first);  // the menu attributes carry the standard and aspect only
    EXPECT_EQ(image[0x101], 0x00);
    EXPECT_EQ(image[0x200], c.first);
    EXPECT_EQ(image[0x201], c.second);
  }
}

TEST_F(VtsiWriterTest, AttributesFromAVtsiAreCopiedUnchanged) {
  const Bytes source = TakeVtsiAttributes("dvd169");
  s.contents().DC_Aspect[0] = 0;  // the manual settings give way to the VTSI's
  // This would enable a second stream if the dialog's audio settings were still in use; the
  // source's bytes must win over it.
  s.contents().DC_AudioData[0][1] = 0x80;
  const Bytes image = Image();
  EXPECT_EQ(Slice(image, 0x100, 0x200), Slice(source, 0x100, 0x200));
  const size_t sourcePgcit = size_t{GetBE32(source.data() + kVtsiVtsPgcitSector)} * 2048;
  // The other tool's file need not have its chain right after one search pointer, so the offset is
  // read from the first pointer: it starts at byte 8 of the table and holds the chain's offset at
  // byte 12.
  const size_t sourceChain = sourcePgcit + GetBE32(source.data() + sourcePgcit + 12);
  const size_t chain = Chain(image);
  // These 144 bytes are the stream controls: 8 audio controls of 2 bytes, then 32 sub-picture
  // controls of 4 bytes, ending at 0x9C.
  EXPECT_EQ(Slice(image, chain + 0x0C, 0x9C - 0x0C), Slice(source, sourceChain + 0x0C, 0x9C - 0x0C));
  // The eight bytes between the controls and the palette belong to the other tool's title
  // structure, so they are zeroed and not copied.
  EXPECT_EQ(Slice(image, chain + 0x9C, 8), Bytes(8, 0));  // links, playback mode, still time
  EXPECT_EQ(Slice(image, chain + 0xA4, 64), Slice(source, sourceChain + 0xA4, 64));

  PrepareDisc();
  ASSERT_EQ(Write(), VtsiWriteResult::kOk);
  DvdreadVts r(Disc(), 1);
  ASSERT_NE(r.ifo(), nullptr);
  for (const std::string& c : r.complaints()) ADD_FAILURE() << "libdvdread: " << c;
  const vtsi_mat_t* mat = r.ifo()->vtsi_mat;
  // A 3 here can only come from the source, because DC_Aspect was set to 0 and would have given 0.
  EXPECT_EQ(mat->vts_video_attr.display_aspect_ratio, 3);
  ASSERT_EQ(mat->nr_of_vts_audio_streams, 2);
  EXPECT_EQ(mat->vts_audio_attr[0].lang_code, ('e' << 8) | 'n');
  EXPECT_EQ(mat->vts_audio_attr[1].lang_code, ('f' << 8) | 'r');
}

TEST_F(VtsiWriterTest, AudioPriorityAndTheOneStreamLimitOnAVtsi) {
  const Bytes source = TakeVtsiAttributes("dvd169");  // two audio streams, en and fr
  const Bytes en = Slice(source, 0x204, 8), fr = Slice(source, 0x20C, 8);
  const Bytes none(8, 0);
  struct Case {
    // priority is the index of the stream to put first, and firstOnly drops the rest. The row {1,
    // 1} shows the order of the two steps: the swap comes first, so the stream that survives is
    // fr.
    int32_t priority, firstOnly;
    uint8_t count;
    const Bytes *first, *second;
    // The controls must move together with the attributes. When fr comes first its control stays
    // 0x81, so the player still decodes substream 1 for it.
    uint8_t control0, control1;
  };
  const Case cases[] = {
      {0, 0, 2, &en, &fr, 0x80, 0x81},   {1, 0, 2, &fr, &en, 0x81, 0x80},
      {3, 0, 2, &fr, &en, 0x81, 0x80},  // only two streams: 3 becomes 1
      {0, 1, 1, &en, &none, 0x80, 0x00}, {1, 1, 1, &fr, &none, 0x81, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.priority << " " << c.firstOnly);
    s.contents().DC_A_Priority[0] = c.priority;
    s.contents().DC_First_A[0] = c.firstOnly;
    const Bytes image = Image();
    EXPECT_EQ(image[0x203], c.count);
    EXPECT_EQ(Slice(image, 0x204, 8), *c.first);
    EXPECT_EQ(Slice(image, 0x20C, 8), *c.second);
    const size_t chain = Chain(image);
    EXPECT_EQ(image[chain + 0x0C], c.control0);
    EXPECT_EQ(image[chain + 0x0E], c.control1);
  }
}

// A crafted attribute image: sub-picture streams, and stream counts no player table can hold.
TEST_F(VtsiWriterTest, SubPicturePriorityAndLimitsStayInsideTheTables) {
  s.contents().DC_VtsiEnable[0] = 1;
  // The first 512 bytes of the attribute image are file offsets 0x100 to 0x2FF, hence the "-
  // 0x100" in the indexes below.
  uint8_t* atr = s.contents().DC_AtrImage[0];
  std::memset(atr, 0, kAtrImageSize);
  atr[0x203 - 0x100] = 0xFF;  // audio streams claimed: 255
  // Every entry gets its own marker, 0x10 to 0x17, so the checks can tell which one ended up
  // where.
  for (size_t k = 0; k < 8; ++k) atr[0x204 - 0x100 + 8 * k] = static_cast<uint8_t>(0x10 + k);
  atr[0x255 - 0x100] = 3;
  for (size_t j = 0; j < 3; ++j) atr[0x256 - 0x100 + 6 * j + 2] = static_cast<uint8_t>('a' + j);
  uint8_t* chainAtr = atr + 512 - 0x0C;  // chain offsets map to image offsets this way
  for (size_t k = 0; k < 8; ++k) chainAtr[0x0C + 2 * k] = static_cast<uint8_t>(0x80 + k);
  chainAtr[0x1C] = 0x80;
  chainAtr[0x1C + 4] = 0x81;  // entry 2 stays zero: the stream number is put in after the swap

  s.contents().DC_A_Priority[0] = 7;
  s.contents().DC_C_Priority[0] = 31;  // three streams: 31 becomes 2
  Bytes image = Image();
  size_t chain = Chain(image);
  // Priority 7 swaps entries 0 and 7: marker 0x17 comes first and 0x10 goes last. Moving the
  // entries up by one would leave 0x16 at the end instead.
  EXPECT_EQ(image[0x204], 0x17);
  EXPECT_EQ(image[0x204 + 8 * 7], 0x10);
  EXPECT_EQ(image[chain + 0x0C], 0x87);
  EXPECT_EQ(image[chain + 0x0C + 14], 0x80);
  EXPECT_EQ(image[0x256 + 2], 'c');
  EXPECT_EQ(image[0x256 + 12 + 2], 'a');
  EXPECT_EQ(image[chain + 0x1C], 0x82);  // zero after the swap: the number 2, marked available
  // Entry 2 now holds the control that entry 0 had before the swap.
  EXPECT_EQ(image[chain + 0x1C + 8], 0x80);
  EXPECT_EQ(image[0x244], 0);  // nothing written past the eight audio entries

  s.contents().DC_First_A[0] = 1;
  s.contents().DC_First_C[0] = 1;
  // This second build starts from the same stored settings and expects the same streams in front.
  // If a build swapped the stored attributes in place, this one would swap them back and 'c' would
  // no longer be first.
  image = Image();
  chain = Chain(image);
  EXPECT_EQ(image[0x203], 1);
  EXPECT_EQ(image[0x255], 1);
  EXPECT_EQ(image[0x256 + 2], 'c');
  // The four ranges below are the places after the first stream: 7 audio entries of 8 bytes, 31
  // sub-picture entries of 6, 7 audio controls of 2 and 31 sub-picture controls of 4. Lowering the
  // counts is not enough; the dropped entries must be cleared too.
  EXPECT_EQ(Slice(image, 0x20C, 0x244 - 0x20C), Bytes(0x244 - 0x20C, 0));
  EXPECT_EQ(Slice(image, 0x25C, 0x316 - 0x25C), Bytes(0x316 - 0x25C, 0));
  EXPECT_EQ(Slice(image, chain + 0x0E, 0x1C - 0x0E), Bytes(0x1C - 0x0E, 0));
  EXPECT_EQ(Slice(image, chain + 0x20, 0x9C - 0x20), Bytes(0x9C - 0x20, 0));
  EXPECT_EQ(image[chain + 0x0C], 0x87);
  EXPECT_EQ(image[chain + 0x1C], 0x82);
}

TEST_F(VtsiWriterTest, PostCommandFollowsTheTitleSeries) {
  const Bytes call = {0x30, 0x08, 0x00, 0x01, 0x01, 0xC0, 0x00, 0x00};
  const Bytes exit = {0x30, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  const Bytes repeat = {0x30, 0x05, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
  struct Case {
    int32_t series, titles, t;
    const Bytes* command;
  };
  const Case cases[] = {
      {0, 2, 0, &call},   {0, 2, 1, &exit},   {0, 1, 0, &exit},  // next title; the last one exits
      {1, 2, 1, &call},   {2, 2, 0, &exit},   {3, 2, 0, &repeat},
      {3, 2, 1, &repeat}, {7, 2, 0, &repeat},  // stored values beyond 3 repeat, as the dialog shows them
  };
  // The constructor fills title 0 only; the rows with t = 1 need a valid title there, or no image
  // would be built.
  FillTitle(1, test::SmallTitleCells(), test::kSmallTitleSectors);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.series << " " << c.titles << " " << c.t);
    s.contents().DC_TitleSeries = c.series;
    s.contents().DC_TitleNum = c.titles;
    const Bytes image = Image(c.t);
    // The command table follows the 0xEC bytes of the chain's fixed part, and its header takes 8
    // more, so the first command is at 0xF4.
    EXPECT_EQ(Slice(image, Chain(image) + 0xF4, 8), *c.command);
  }
}

TEST_F(VtsiWriterTest, CellCategoriesAndIdsFollowHowEachCellBegan) {
  const std::vector<CellRow> cells = {
      {0, 10, 19, {0, 0, 1, 0xC0}, 1, 1},  // the first cell is 0x02 whatever it says
      {20, 30, 39, {0, 0, 1, 0xC0}, 0, 0}, {40, 50, 59, {0, 0, 1, 0xC0}, 1, 1},
      {60, 70, 79, {0, 0, 1, 0xC0}, 2, 0}, {80, 90, 99, {0, 0, 1, 0xC0}, 0, 0},
  };
  FillTitle(0, cells, 100);
  // The fixture's VOBUs reach up to sector 497, so the list is replaced by one that fits this
  // title of 100 sectors, two VOBUs to a cell.
  vobus = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  struct Case {
    int32_t vobCellId, seamless;
    uint8_t categories[5];
    uint8_t ids[5][2];
  };
  // After the first cell, timeReset 0 gives 0x08, 1 gives 0x0A, and 2 gives 0x02, or 0x0A when
  // DC_Seamless is on. With id mode 2 each later cell with a nonzero timeReset opens a new VOB and
  // cell numbers restart: resets 1, 0, 1, 2, 0 give VOB 1 with two cells, VOB 2 with one and VOB 3
  // with two.
  const Case cases[] = {
      {0, 0, {0x02, 0x08, 0x0A, 0x02, 0x08}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
      {1, 1, {0x02, 0x08, 0x0A, 0x0A, 0x08}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}},
      {2, 0, {0x02, 0x08, 0x0A, 0x02, 0x08}, {{1, 1}, {1, 2}, {2, 1}, {3, 1}, {3, 2}}},
      {3, 0, {0x02, 0x08, 0x0A, 0x02, 0x08}, {{1, 1}, {1, 2}, {2, 1}, {3, 1}, {3, 2}}},
      {5, 0, {0x02, 0x08, 0x0A, 0x02, 0x08}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}},  // bit 2 aside
      {6, 1, {0x02, 0x08, 0x0A, 0x0A, 0x08}, {{1, 1}, {1, 2}, {2, 1}, {3, 1}, {3, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vobCellId << " " << c.seamless);
    s.contents().DC_VobCellId[0] = c.vobCellId;
    s.contents().DC_Seamless[0] = c.seamless;
    const Bytes image = Image();
    const size_t chain = Chain(image);
    // Both cell tables are found through the offsets stored in the chain, since their place
    // depends on the length of the program map before them.
    const size_t playback = chain + GetBE16(image.data() + chain + kPgcCellPlaybackOffset);
    const size_t position = chain + GetBE16(image.data() + chain + kPgcCellPositionOffset);
    const size_t cadt = size_t{GetBE32(image.data() + kVtsiVtsCAdtSector)} * 2048;
    for (size_t b = 0; b < 5; ++b) {
      SCOPED_TRACE(b);
      EXPECT_EQ(image[playback + 24 * b], c.categories[b]);
      EXPECT_EQ(GetBE16(image.data() + position + 4 * b), c.ids[b][0]);
      EXPECT_EQ(image[position + 4 * b + 3], c.ids[b][1]);
      // The cell address table repeats the ids of the position table and must agree with it,
      // because players use both to identify a cell.
      EXPECT_EQ(GetBE16(image.data() + cadt + 8 + 12 * b), c.ids[b][0]);
      EXPECT_EQ(image[cadt + 8 + 12 * b + 2], c.ids[b][1]);
    }
    const std::vector<VobCellId> ids = VobCellIds(s.programTable(), 0, c.vobCellId);
    ASSERT_EQ(ids.size(), 5u);
    for (size_t b = 0; b < 5; ++b) EXPECT_EQ(ids[b].vobId, c.ids[b][0]);
  }
}

TEST(VtsiLayout, TablesTakeWholeSectorsInOrder) {
  // One cell, one chapter: 16 bytes of table header, 252 of chain information, a padded
  // program map and 28 bytes of cell tables; one sector per table.
  VtsiLayout one = ComputeVtsiLayout(1, 1, 1, 0);
  EXPECT_EQ(one.pgcitBytes, 298u);
  EXPECT_EQ(one.pttSrptBytes, 16u);
  EXPECT_EQ(one.tmaptBytes, 16u);
  EXPECT_EQ(one.cAdtBytes, 20u);
  EXPECT_EQ(one.vobuAdmapBytes, 8u);
  // Sector 0 holds the management table, so the first table starts at 1. Every table begins on a
  // new sector, even when the one before it is only a few bytes long.
  EXPECT_EQ(one.pttSrpt, 1u);
  EXPECT_EQ(one.pgcit, 2u);
  EXPECT_EQ(one.tmapt, 3u);
  EXPECT_EQ(one.cAdt, 4u);
  EXPECT_EQ(one.vobuAdmap, 5u);
  EXPECT_EQ(one.sectors, 6u);
  // An odd chapter count is padded to even in the program map.
  EXPECT_EQ(ComputeVtsiLayout(3, 3, 1, 0).pgcitBytes, 268u + 4 + 28 * 3);
  // 511 VOBUs fill the map's sector exactly; one more needs a second.
  EXPECT_EQ(ComputeVtsiLayout(1, 1, 511, 0).sectors, 6u);
  // The map has a 4-byte header and 4 bytes per VOBU: 4 + 511 * 4 = 2048, while 512 VOBUs need
  // 2052 bytes.
  EXPECT_EQ(ComputeVtsiLayout(1, 1, 512, 0).sectors, 7u);
  // 255 cells and programs: 268 + 256 + 28 * 255 bytes of chain table, 4 sectors.
  const VtsiLayout big = ComputeVtsiLayout(255, 255, 1, 0);
  EXPECT_EQ(big.pgcitBytes, 7664u);
  EXPECT_EQ(big.tmapt - big.pgcit, 4u);
  // That is 3068 bytes, more than one sector of 2048.
  EXPECT_EQ(big.vobuAdmap - big.cAdt, 2u);  // 8 + 12 * 255 bytes
}

// Beyond 256 sectors the image grows with the title instead of refusing it.
TEST_F(VtsiWriterTest, ALongTitleGetsTheSectorsItNeeds) {
  vobus.resize(200000);
  for (size_t i = 0; i < vobus.size(); ++i) vobus[i] = static_cast<uint32_t>(i * 3);
  tmap.resize(30000);
  for (size_t i = 0; i < tmap.size(); ++i) tmap[i] = static_cast<uint32_t>(i * 20);
  // The entry after the last cell holds the title's length. It and the last cell's end sectors
  // must be raised with the VOBU list, whose last entry is 199999 * 3 = 599997.
  s.programTable().StartIndex[0][3] = 600000;
  s.programTable().EndIndex[0][2] = 599997;
  s.programTable().PackEndIndex[0][2] = 599999;
  PrepareDisc();
  ASSERT_EQ(Write(), VtsiWriteResult::kOk);
  const VtsiLayout lay = ComputeVtsiLayout(3, 2, vobus.size(), tmap.size());
  // The VOBU map alone takes 4 + 200000 * 4 = 800004 bytes, or 391 sectors, and the time map adds
  // 59 more.
  EXPECT_GT(lay.sectors, 256u);
  EXPECT_EQ(s.programTable().VtsInfoBlockLen[0], static_cast<int32_t>(lay.sectors));
  const Bytes ifoBytes = ReadBytes(OutDir() + "VTS_01_0.IFO");
  EXPECT_EQ(ifoBytes.size(), size_t{lay.sectors} * 2048);
  EXPECT_EQ(ifoBytes, ReadBytes(OutDir() + "VTS_01_0.BUP"));

  DvdreadVts r(Disc(), 1);
  ASSERT_NE(r.ifo(), nullptr);
  for (const std::string& c : r.complaints()) ADD_FAILURE() << "libdvdread: " << c;
  EXPECT_EQ(r.ifo()->vtsi_mat->vts_last_sector, 600000 + 2 * lay.sectors - 1);
  const vobu_admap_t* admap = r.ifo()->vts_vobu_admap;
  ASSERT_NE(admap, nullptr);
  ASSERT_EQ((admap->last_byte + 1 - VOBU_ADMAP_SIZE) / 4, vobus.size());
  EXPECT_TRUE(std::equal(vobus.begin(), vobus.end(), admap->vobu_start_sectors));
  ASSERT_NE(r.ifo()->vts_tmapt, nullptr);
  ASSERT_EQ(r.ifo()->vts_tmapt->tmap[0].nr_of_entries, tmap.size());
  EXPECT_TRUE(std::equal(tmap.begin(), tmap.end(), r.ifo()->vts_tmapt->tmap[0].map_ent));
}

TEST_F(VtsiWriterTest, TitlesAVtsiCannotHoldAreRefusedBeforeWriting) {
  // The output folder exists, so a missing IFO below is due to the refusal and not to a path that
  // could not be opened.
  PrepareDisc();
  struct Case {
    const char* what;
    int32_t cells, chapters;
    size_t vobus, tmapEntries;
  };
  const Case cases[] = {
      {"no cells", 0, 0, 21, 4},
      {"256 cells", 256, 2, 21, 4},
      {"chapter count not matching the flags", 3, 3, 21, 4},
      {"no chapters", 3, 0, 21, 4},
      {"more VOBUs than the writer keeps", 3, 2, 262145, 4},
      {"more time map entries than the count holds", 3, 2, 21, 65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round starts from a valid title again, because the lines below overwrite its cell and
    // chapter counts; otherwise one row's damage would carry over into the next.
    FillTitle(0, test::SmallTitleCells(), test::kSmallTitleSectors);
    s.programTable().PrgNum[0] = c.cells;
    s.programTable().ChapterNumNew[0] = c.chapters;
    // The -1 is a marker: a refused title must leave the stored length as it was, so a later step
    // never sees a length for a file that does not exist.
    s.programTable().VtsInfoBlockLen[0] = -1;
    vobus.assign(c.vobus, 0);
    tmap.assign(c.tmapEntries, 0);
    EXPECT_EQ(Write(), VtsiWriteResult::kBadTitle);
    EXPECT_EQ(s.programTable().VtsInfoBlockLen[0], -1);
    EXPECT_FALSE(FileExists(OutDir() + "VTS_01_0.IFO"));
  }
  // Index 0 is title set 1, so index 100 would be title set 101, beyond the 99 that a DVD can
  // hold.
  EXPECT_EQ(WriteVtsi(s, 100, OutDir(), Vob()), VtsiWriteResult::kBadTitle);
}

// The driver's call takes the VOB writer's tables and output folder from the session.
TEST_F(VtsiWriterTest, TheSessionCallWritesFromTheAuthoringState) {
  PrepareDisc();
  AuthoringState& au = AuthoringStateOf(s);
  au.OutDir = OutDir();
  au.VobuCount = static_cast<int32_t>(vobus.size());
  std::copy(vobus.begin(), vobus.end(), au.VobuAdr);
  au.TmapCount = static_cast<int32_t>(tmap.size());
  std::copy(tmap.begin(), tmap.end(), au.TmapEntry);
  // This size differs from the 720 x 480 that Vob() passes, so the 0x18 checked below shows that
  // the picture size came from the session.
  au.SeqHSize = 352;
  au.SeqVSize = 240;
  ASSERT_EQ(WriteVtsi(s, 0), VtsiWriteResult::kOk);
  Bytes expected;
  ASSERT_EQ(BuildVtsiImage(s.programTable(), s.contents(), 0, {vobus, tmap, 352, 240, &au.Streams, nullptr}, expected),
            VtsiWriteResult::kOk);
  EXPECT_EQ(ReadBytes(OutDir() + "VTS_01_0.IFO"), expected);
  EXPECT_EQ(expected[0x201], 0x18);
  // The tables have a fixed number of slots, so a count below 0 or above kVobuSlots must be
  // refused before it is used as a length.
  for (int32_t bad : {-1, kVobuSlots + 1}) {
    au.VobuCount = bad;
    EXPECT_EQ(WriteVtsi(s, 0), VtsiWriteResult::kBadTitle) << bad;
  }
}

TEST_F(VtsiWriterTest, FilesThatCannotBeCreatedGiveResultOne) {
  EXPECT_EQ(WriteVtsi(s, 0, Disc() + "/missing/", Vob()), VtsiWriteResult::kCannotCreate);
  // The backup's name taken by a folder: the IFO is written, the BUP is not.
  PrepareDisc();
  // A folder cannot be opened as a file for writing, which makes only the second of the two files
  // fail.
  ASSERT_TRUE(MakeAllDirectories(OutDir() + "VTS_01_0.BUP"));
  EXPECT_EQ(Write(), VtsiWriteResult::kCannotCreate);
  EXPECT_TRUE(FileExists(OutDir() + "VTS_01_0.IFO"));
}

}  // namespace
}  // namespace nemra
