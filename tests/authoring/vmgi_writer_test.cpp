// The video manager writer, with the dvdauthor fixtures' title sets standing in for written
// ones, read back with libdvdread and played with libdvdnav.
#include "authoring/vmgi_writer.h"

#include <dvdnav/dvdnav.h>
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "authoring/authoring_state.h"
#include "format/byte_order.h"
#include "format/vmgi.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "support/test_paths.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using Command = std::array<uint8_t, 8>;
// Starts title 1. It is both the only command of the first-play chain and the last one of the
// sequencer, where it is reached if no earlier command has jumped.
constexpr Command kJumpTitle1 = {0x30, 0x02, 0, 0, 0, 0x01, 0, 0};
// Keeps the number of the current title, SPRM4, in GPRM0, where the sequencer's later commands can
// compare it.
constexpr Command kGprm0FromSprm4 = {0x61, 0, 0, 0, 0, 0x84, 0, 0};
constexpr size_t kFixturePostCommand = 0x1104;  // the one post command of the fixtures' VTSIs

std::vector<uint8_t> ReadAll(const std::string& path) {
  File f = File::Open(path, FileMode::Read);
  // A file without a known size counts as empty. The read is checked with EXPECT, since ASSERT
  // cannot be used in a function that returns a value.
  std::vector<uint8_t> bytes(static_cast<size_t>(f.Size().value_or(0)));
  EXPECT_EQ(f.Read(bytes.data(), bytes.size()), bytes.size());
  return bytes;
}

// Whole sectors only: the division drops a partial one at the end.
int64_t Sectors(const std::string& path) { return Stat(path).value().size / 2048; }

Command Cmd(const vm_cmd_t& c) {
  // Copied into an array because vm_cmd_t has no comparison of its own, while arrays and vectors
  // of them can be compared with ==.
  Command out;
  std::memcpy(out.data(), c.bytes, 8);
  return out;
}

std::vector<Command> PreCommands(const pgc_t* pgc) {
  std::vector<Command> out;
  // A missing chain and a chain without commands both give an empty list, so a test that needs the
  // chain to exist must check the pointer separately.
  if (!pgc || !pgc->command_tbl) return out;
  for (int i = 0; i < pgc->command_tbl->nr_of_pre; ++i) out.push_back(Cmd(pgc->command_tbl->pre_cmds[i]));
  return out;
}

// A VIDEO_TS folder holding dvd43's title set as title set 1 and dvd169's as title set 2.
class VmgiWriter : public ::testing::Test {
 protected:
  // Runs before each test on a fresh fixture, so a test may patch or delete files in its folder
  // without changing what the next one sees.
  void SetUp() override {
    std::filesystem::create_directory(disc_);
    const char* sources[] = {"dvd43", "dvd169"};
    for (int ts = 1; ts <= 2; ++ts) {
      for (const char* part : {"0.IFO", "0.BUP", "1.VOB"}) {
        const std::string from = TestData(std::string(sources[ts - 1]) + "/VIDEO_TS/VTS_01_" + part);
        std::filesystem::copy_file(from, Vts(ts, part));
      }
      // What the VOB and VTSI writers leave for the video manager writer.
      session_.programTable().TotalSize[ts - 1] = static_cast<double>(Stat(Vts(ts, "1.VOB"))->size);
      // The VOB size above is kept in bytes, but this length in sectors. The start sectors of the
      // title sets are summed from both.
      session_.programTable().VtsInfoBlockLen[ts - 1] = static_cast<int32_t>(Sectors(Vts(ts, "0.IFO")));
      // Comes back as the number of chapters (nr_of_ptts) in each title's entry.
      session_.programTable().ChapterNumNew[ts - 1] = 2;
    }
    ContentsTables& dc = session_.contents();
    dc.DC_TitleNum = 2;
    dc.DC_FirstPlayPgc = 1;
    dc.DC_Region = 0;
    dc.DC_TitleSeries = 0;
    dc.DC_VtsAtr = 1;
  }

  // Writes a fixed zero before the number, so it names title sets 1 to 9 only.
  std::string Vts(int ts, const std::string& part) const { return disc_ + "/VTS_0" + std::to_string(ts) + "_" + part; }
  std::string OutDir() const { return disc_ + "/"; }

  TempDir dir_{"vmgi"};
  // Built from dir_, which must therefore stay declared above it: members are initialised in the
  // order of their declaration.
  std::string disc_ = dir_.File("VIDEO_TS");
  Session session_;
};

TEST_F(VmgiWriter, TwoTitleSetsReadBackWithLibdvdread) {
  // This call of WriteVmgi passes no folder and takes it from the authoring state; the other tests
  // pass theirs as an argument.
  AuthoringStateOf(session_).OutDir = OutDir();  // where the disc image driver leaves it
  ASSERT_EQ(WriteVmgi(session_), VmgiResult::kOk);
  const std::vector<uint8_t> ifo = ReadAll(OutDir() + "VIDEO_TS.IFO");
  EXPECT_EQ(ifo, ReadAll(OutDir() + "VIDEO_TS.BUP"));
  // VMGI_MAT, TT_SRPT, the sequencer and one sector of title set attributes.
  ASSERT_EQ(ifo.size(), 4u * 2048);

  dvd_reader_t* dvd = DVDOpen(disc_.c_str());
  ASSERT_NE(dvd, nullptr);
  ifo_handle_t* vmg = ifoOpen(dvd, 0);
  ASSERT_NE(vmg, nullptr);
  const vmgi_mat_t* mat = vmg->vmgi_mat;
  // Counts both copies: 4 sectors of IFO and 4 of BUP are sectors 0 to 7. The next field covers
  // the IFO alone, 0 to 3.
  EXPECT_EQ(mat->vmg_last_sector, 7u);
  EXPECT_EQ(mat->vmgi_last_sector, 3u);
  EXPECT_EQ(mat->vmg_nr_of_title_sets, 2);
  EXPECT_EQ((mat->vmg_category >> 16) & 0xFF, 0xFDu);
  EXPECT_EQ(std::string(mat->provider_identifier, 16), "NEMRAWARE/KORVEN");
  // The first-play chain starts at 0x400 and takes 0xEC bytes, an 8-byte command table header and
  // one command of 8 bytes. That is 0xFC in all, so the last byte is 0x4FB.
  EXPECT_EQ(mat->vmgi_last_byte, 0x4FBu);
  EXPECT_EQ(mat->first_play_pgc, 0x400u);

  // Title sets follow VIDEO_TS.IFO and .BUP, each as IFO, VOBs, BUP.
  ASSERT_NE(vmg->tt_srpt, nullptr);
  ASSERT_EQ(vmg->tt_srpt->nr_of_srpts, 2);
  int64_t start = 2 * 4;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const title_info_t& title = vmg->tt_srpt->title[i];
    EXPECT_EQ(title.title_set_nr, i + 1);
    EXPECT_EQ(title.vts_ttn, 1);
    EXPECT_EQ(title.nr_of_ptts, 2);
    EXPECT_EQ(title.nr_of_angles, 1);
    EXPECT_EQ(title.title_set_sector, static_cast<uint32_t>(start));
    // Moves on by the real file sizes, so the entries are checked against the disc and not against
    // the numbers given to the writer.
    start += Sectors(Vts(i + 1, "0.IFO")) + Sectors(Vts(i + 1, "1.VOB")) + Sectors(Vts(i + 1, "0.BUP"));
  }
  // The same sum in plain numbers: 8 sectors for the video manager, then 6 + 510 + 6 for title set
  // 1 put title set 2 at 530.
  EXPECT_EQ(vmg->tt_srpt->title[1].title_set_sector, 8u + 6 + 510 + 6);

  ASSERT_NE(vmg->first_play_pgc, nullptr);
  EXPECT_EQ(vmg->first_play_pgc->nr_of_programs, 0);
  EXPECT_EQ(vmg->first_play_pgc->nr_of_cells, 0);
  EXPECT_EQ(PreCommands(vmg->first_play_pgc), std::vector<Command>{kJumpTitle1});
  EXPECT_EQ(GetBE32(ifo.data() + 0x408), 0x01FFFFEFu);  // prohibited user operations

  ASSERT_NE(vmg->pgci_ut, nullptr);
  ASSERT_EQ(vmg->pgci_ut->nr_of_lus, 1);
  EXPECT_EQ(vmg->pgci_ut->lu[0].lang_code, ('j' << 8) | 'a');
  ASSERT_EQ(vmg->pgci_ut->lu[0].pgcit->nr_of_pgci_srp, 1);
  const pgc_t* sequencer = vmg->pgci_ut->lu[0].pgcit->pgci_srp[0].pgc;
  EXPECT_EQ(sequencer->nr_of_cells, 0);
  // The list opens by saving the title number and closes with the jump to title 1, so the last
  // title leads back to the first. The two commands between belong to the step from title 1 to
  // title 2.
  EXPECT_EQ(
      PreCommands(sequencer),
      (std::vector<Command>{
          kGprm0FromSprm4, {0x71, 0, 0, 0x01, 0, 0x01, 0, 0}, {0x30, 0x22, 0, 0, 0, 0x02, 0, 0x01}, kJumpTitle1}));

  // The attribute table holds what each title set's own VTSI says.
  ASSERT_NE(vmg->vts_atrt, nullptr);
  ASSERT_EQ(vmg->vts_atrt->nr_of_vtss, 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ifo_handle_t* vts = ifoOpen(dvd, i + 1);
    ASSERT_NE(vts, nullptr);
    const vts_attributes_t& atr = vmg->vts_atrt->vts[i];
    // A record is 4 bytes of last byte, 4 of category and 0x300 of attributes, 0x308 in all.
    EXPECT_EQ(atr.last_byte, 0x307u);
    EXPECT_EQ(atr.vtstt_vobs_video_attr.display_aspect_ratio, vts->vtsi_mat->vts_video_attr.display_aspect_ratio);
    EXPECT_EQ(atr.nr_of_vtstt_audio_streams, vts->vtsi_mat->nr_of_vts_audio_streams);
    EXPECT_EQ(atr.vtstt_audio_attr[0].lang_code, vts->vtsi_mat->vts_audio_attr[0].lang_code);
    ifoClose(vts);
    const std::vector<uint8_t> vtsi = ReadAll(Vts(i + 1, "0.IFO"));
    // The table is at sector 3. After its 8-byte header comes one 4-byte offset per title set,
    // counted from the start of the table.
    const size_t record = 3 * 2048 + GetBE32(ifo.data() + 3 * 2048 + 8 + 4 * static_cast<size_t>(i));
    // The attributes are a plain copy of the VTSI from 0x100 on, placed behind the record's first
    // 8 bytes.
    EXPECT_EQ(std::memcmp(ifo.data() + record + 8, vtsi.data() + 0x100, 0x300), 0);
  }
  EXPECT_EQ(vmg->vts_atrt->vts[1].vtstt_vobs_video_attr.display_aspect_ratio, 3);  // dvd169
  EXPECT_EQ(vmg->vts_atrt->vts[1].nr_of_vtstt_audio_streams, 2);
  // Handles go before the reader they were opened from.
  ifoClose(vmg);
  DVDClose(dvd);
}

// Plays from where nav stands until title `want` shows or `limit` blocks went by.
bool PlayUntilTitle(dvdnav_t* nav, int32_t want, int limit) {
  std::vector<uint8_t> block(2048);
  for (int n = 0; n < limit; ++n) {
    int32_t event = 0, len = 0;
    uint8_t* buf = block.data();
    if (dvdnav_get_next_block(nav, buf, &event, &len) != DVDNAV_STATUS_OK) return false;
    // Stills and waits last until the caller skips them. Without these two lines the same event
    // would come back until the limit is used up.
    if (event == DVDNAV_STILL_FRAME) dvdnav_still_skip(nav);
    if (event == DVDNAV_WAIT) dvdnav_wait_skip(nav);
    if (event == DVDNAV_STOP) return false;
    int32_t title = 0, part = 0;
    // The title is asked for only at a nav packet, when playback has really arrived in a VOBU. A
    // jump that is accepted but leads nowhere does not count.
    if (event == DVDNAV_NAV_PACKET && dvdnav_current_title_info(nav, &title, &part) == DVDNAV_STATUS_OK &&
        title == want)
      return true;
  }
  return false;
}

TEST_F(VmgiWriter, LibdvdnavStartsTitleOneAndReachesEveryTitle) {
  ASSERT_EQ(WriteVmgi(session_, OutDir()), VmgiResult::kOk);
  dvdnav_t* nav = nullptr;
  ASSERT_EQ(dvdnav_open(&nav, disc_.c_str()), DVDNAV_STATUS_OK);
  // No title is chosen before this call, so only the first-play chain can have led to title 1.
  EXPECT_TRUE(PlayUntilTitle(nav, 1, 200)) << "the first-play chain starts title 1";
  // Title 2 comes first, so that going to title 1 afterwards is a real change of title.
  for (int32_t t : {2, 1}) {
    SCOPED_TRACE(t);
    ASSERT_EQ(dvdnav_title_play(nav, t), DVDNAV_STATUS_OK);
    EXPECT_TRUE(PlayUntilTitle(nav, t, 200));
  }
  dvdnav_close(nav);
}

TEST_F(VmgiWriter, SequencerContinuesTitleOneWithTitleTwo) {
  // Title 1 ends with the call of the title sequencer that the VTSI writer puts there.
  const uint8_t callSequencer[8] = {0x30, 0x08, 0x00, 0x01, 0x01, 0xC0, 0x00, 0x00};
  // Both copies get the same command, so the backup still agrees with the IFO.
  for (const char* part : {"0.IFO", "0.BUP"}) {
    File f = File::Open(Vts(1, part), FileMode::ReadWrite);
    ASSERT_TRUE(f.Seek(kFixturePostCommand, 0) && f.Write(callSequencer, sizeof callSequencer));
  }
  ASSERT_EQ(WriteVmgi(session_, OutDir()), VmgiResult::kOk);
  dvdnav_t* nav = nullptr;
  ASSERT_EQ(dvdnav_open(&nav, disc_.c_str()), DVDNAV_STATUS_OK);
  ASSERT_EQ(dvdnav_title_play(nav, 1), DVDNAV_STATUS_OK);
  // Makes sure that title 1 is playing first. Title 2 can then only be reached through the end of
  // title 1 and the sequencer.
  ASSERT_TRUE(PlayUntilTitle(nav, 1, 200));
  EXPECT_TRUE(PlayUntilTitle(nav, 2, 5000)) << "title 1 (510 sectors) runs into title 2";
  dvdnav_close(nav);
}

// The layout for each disc setting, from the image's own fields.
TEST_F(VmgiWriter, LayoutFollowsTheDiscSettings) {
  struct Case {
    int titles, firstPlay, series, vtsAtr, region;
    uint32_t sectors, pgciUt, vtsAtrt, fpStart, matEnd;
    size_t sequencerCommands;
  };
  // Three sectors are always there: VMGI_MAT, TT_SRPT and the sequencer. The attribute table comes
  // on top: for 99 titles it takes 8 + 99 x 780 = 77228 bytes, or 38 sectors, which makes 41. A
  // table or chain that is left out has 0 as its pointer.
  const std::vector<Case> cases = {
      {1, 1, 0, 1, 0, 4, 2, 3, 0x400, 0x4FB, 2},  // GPRM0 = SPRM4, JumpTT 1
      {2, 0, 1, 0, 0, 3, 2, 0, 0, 0x3FF, 4},      // no first play, no attribute table
      // Repeat within the title calls no sequencer, but the table is there as in every mode:
      // without first play a player starts in VMGM chain 1.
      {1, 1, 3, 1, 1, 4, 2, 3, 0x400, 0x4FB, 2},
      {2, 0, 3, 1, 0, 4, 2, 3, 0, 0x3FF, 4},
      {99, 1, 2, 1, 0, 41, 2, 3, 0x400, 0x4FB, 198},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.titles << " titles, series " << c.series);
    ContentsTables& dc = session_.contents();
    dc.DC_TitleNum = c.titles;
    dc.DC_FirstPlayPgc = c.firstPlay;
    dc.DC_TitleSeries = c.series;
    dc.DC_VtsAtr = c.vtsAtr;
    dc.DC_Region = c.region;
    std::vector<uint8_t> img;
    // Builds the image in memory only, so 99 titles can be laid out although the folder holds two
    // title sets.
    ASSERT_TRUE(BuildVmgiImage(dc, session_.programTable(), img));
    ASSERT_EQ(img.size(), c.sectors * 2048);
    EXPECT_EQ(VmgiSectors(dc), c.sectors);
    EXPECT_EQ(GetBE32(img.data() + kVmgiVmgLastSector), 2 * c.sectors - 1);
    EXPECT_EQ(GetBE32(img.data() + kVmgiVmgiLastSector), c.sectors - 1);
    EXPECT_EQ(GetBE32(img.data() + kVmgiVmgmPgciUtSector), c.pgciUt);
    EXPECT_EQ(GetBE32(img.data() + kVmgiVtsAtrtSector), c.vtsAtrt);
    EXPECT_EQ(GetBE32(img.data() + kVmgiFirstPlayPgcStart), c.fpStart);
    EXPECT_EQ(GetBE32(img.data() + kVmgiMatLastByte), c.matEnd);
    EXPECT_EQ(img[kVmgiRegionMask], c.region == 1 ? 0x00 : 0xFD);
    EXPECT_EQ(GetBE16(img.data() + kTtSrpt), static_cast<uint32_t>(c.titles));
    EXPECT_EQ(GetBE32(img.data() + kTtSrpt + kTtSrptLastByte), 12u * static_cast<uint32_t>(c.titles) + 7);
    // Title set 1 starts right after VIDEO_TS.IFO and .BUP.
    EXPECT_EQ(GetBE32(img.data() + kTtSrpt + kTtSrptHeaderSize + kTitleSetStartSector), 2 * c.sectors);
    {
      const uint8_t* pgc = img.data() + c.pgciUt * 2048 + 0x20;
      // Two commands per title: the saved title number and the last jump, plus a pair for each
      // title but the last. That is 2 + 2 x 98 = 198 for 99 titles.
      EXPECT_EQ(GetBE16(pgc + 0xEC), c.sequencerCommands);
      // The chain begins at 0x20 = 32. Adding 236 bytes, the 8-byte command header and 16 bytes
      // per title gives 276 + 16n bytes, so the last one is 275 + 16n.
      EXPECT_EQ(GetBE32(img.data() + c.pgciUt * 2048 + kPgciUtLastByte), 275 + 16u * static_cast<uint32_t>(c.titles));
      EXPECT_EQ(std::memcmp(pgc + 0xF4 + 8 * (c.sequencerCommands - 1), kJumpTitle1.data(), 8), 0);
    }
    if (c.vtsAtrt != 0) {
      const uint8_t* at = img.data() + c.vtsAtrt * 2048;
      // Each title adds a 4-byte offset and a record of 776 bytes, 780 together, behind the 8-byte
      // header.
      EXPECT_EQ(GetBE32(at + kVtsAtrtLastByte), 780u * static_cast<uint32_t>(c.titles) + 7);
      const uint32_t last = GetBE32(at + 8 + 4 * (static_cast<size_t>(c.titles) - 1));
      // The last record follows the header, all offsets and the records before it: for two titles
      // 8 + 8 + 776 = 792.
      EXPECT_EQ(last, 4u * static_cast<uint32_t>(c.titles) + 776 * (static_cast<uint32_t>(c.titles) - 1) + 8);
      EXPECT_EQ(GetBE32(at + last), 0x307u);
    }
  }
}

TEST_F(VmgiWriter, SizeThatNoFileHasAddsNothingToTheStartSectors) {
  // A NaN cannot be turned into a sector count, as converting it to an integer is undefined in
  // C++. The VOB then counts as 0 sectors, and only the 6 + 6 of IFO and BUP separate the two
  // title sets.
  session_.programTable().TotalSize[0] = std::nan("");
  std::vector<uint8_t> img;
  ASSERT_TRUE(BuildVmgiImage(session_.contents(), session_.programTable(), img));
  const uint8_t* title2 = img.data() + kTtSrpt + kTtSrptHeaderSize + kTitleInfoSize;
  EXPECT_EQ(GetBE32(title2 + kTitleSetStartSector), 2u * 4 + 2 * 6);
}

TEST_F(VmgiWriter, LibdvdreadReadsTheSingleTitleForms) {
  ContentsTables& dc = session_.contents();
  dc.DC_TitleNum = 1;
  for (int series : {3, 0}) {
    SCOPED_TRACE(series);
    dc.DC_TitleSeries = series;
    // Pairs repeat within the title with no first play, and the other mode with it, so both forms
    // of the first-play pointer are read back.
    dc.DC_FirstPlayPgc = series == 3 ? 0 : 1;
    ASSERT_EQ(WriteVmgi(session_, OutDir()), VmgiResult::kOk);
    dvd_reader_t* dvd = DVDOpen(disc_.c_str());
    ASSERT_NE(dvd, nullptr);
    ifo_handle_t* vmg = ifoOpen(dvd, 0);
    ASSERT_NE(vmg, nullptr);
    EXPECT_EQ(vmg->tt_srpt->nr_of_srpts, 1);
    EXPECT_EQ(vmg->vts_atrt->nr_of_vtss, 1);
    EXPECT_EQ(vmg->first_play_pgc == nullptr, series == 3);
    EXPECT_EQ(vmg->vmgi_mat->vmgi_last_sector, 3u);
    ASSERT_NE(vmg->pgci_ut, nullptr);
    // Even for a single title, and in both modes, the sequencer chain is there and does no more
    // than start title 1 again.
    EXPECT_EQ(PreCommands(vmg->pgci_ut->lu[0].pgcit->pgci_srp[0].pgc),
              (std::vector<Command>{kGprm0FromSprm4, kJumpTitle1}));
    ifoClose(vmg);
    DVDClose(dvd);
  }
}

TEST_F(VmgiWriter, FailsWhenAVtsiOrTheFolderIsMissing) {
  std::filesystem::remove(Vts(2, "0.IFO"));
  EXPECT_EQ(WriteVmgi(session_, OutDir()), VmgiResult::kFileError);
  // The failure must come before an output file is left behind, so a folder without a readable
  // VTSI gets no half-made video manager.
  EXPECT_FALSE(FileExists(OutDir() + "VIDEO_TS.IFO"));
  session_.contents().DC_VtsAtr = 0;  // without the attribute table no VTSI is read
  // The start sectors come from the program table, so the missing IFO does not matter here.
  EXPECT_EQ(WriteVmgi(session_, OutDir()), VmgiResult::kOk);
  EXPECT_EQ(WriteVmgi(session_, OutDir() + "missing/"), VmgiResult::kFileError);
  // The folder is the valid one again for the last call, so the title count of 0 alone causes the
  // error.
  session_.contents().DC_TitleNum = 0;
  EXPECT_EQ(WriteVmgi(session_, OutDir()), VmgiResult::kFileError);
}

}  // namespace
}  // namespace nemra
