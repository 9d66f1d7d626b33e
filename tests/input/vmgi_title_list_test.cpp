// The title list of VIDEO_TS.IFO and its dialog.
#include "input/vmgi_title_list.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "app/choosers_layout_check.h"
#include "format/byte_order.h"
#include "format/vmgi.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/session.h"

namespace nemra {
namespace {

// Reads the title table through libdvdread as an independent reference for ReadTitleList. A disc
// that cannot be opened, or has no table, gives an empty list rather than an error, so a caller
// has to check for empty before comparing.
std::vector<TitleSearchEntry> LibdvdreadTitles(const std::string& disc) {
  std::vector<TitleSearchEntry> titles;
  dvd_reader_t* dvd = DVDOpen(disc.c_str());
  if (!dvd) return titles;
  // Title number 0 asks libdvdread for the video manager, VIDEO_TS.IFO, rather than a title set.
  ifo_handle_t* vmg = ifoOpen(dvd, 0);
  if (vmg && vmg->tt_srpt) {
    for (int i = 0; i < vmg->tt_srpt->nr_of_srpts; ++i) {
      const title_info_t& t = vmg->tt_srpt->title[i];
      titles.push_back(
          {.angles = t.nr_of_angles, .chapters = t.nr_of_ptts, .titleSet = t.title_set_nr, .titleInSet = t.vts_ttn});
    }
  }
  // The entries were copied by value above, so they outlive the handle. The IFO handle goes first
  // because it was opened on the reader that DVDClose frees.
  if (vmg) ifoClose(vmg);
  DVDClose(dvd);
  return titles;
}

// A VMGI image of `size` bytes whose TT_SRPT lists the given entries; its title count and its
// end address (in entries) are those of the list unless given.
std::string CraftedVmgi(const std::vector<TitleSearchEntry>& titles, size_t size = 6144, size_t count = SIZE_MAX,
                        size_t tableEntries = SIZE_MAX) {
  // Bytes not written below stay zero. Only the entry loop checks against `size`; the identifier
  // and the table header are written unconditionally, so `size` has to reach past the header.
  std::string d(size, '\0');
  auto* p = reinterpret_cast<uint8_t*>(d.data());
  std::memcpy(p, kVmgiIdentifierText, kVmgiIdentifierSize);
  // SIZE_MAX marks "not given", which leaves 0 usable as a real count.
  PutBE16(p + kTtSrpt, static_cast<uint32_t>(count == SIZE_MAX ? titles.size() : count));
  const size_t entries = tableEntries == SIZE_MAX ? titles.size() : tableEntries;
  // The end address is counted from the table's start and names the last byte itself, hence the
  // -1: three entries give 8 + 3 * 12 - 1 = 43, an empty list gives 7.
  PutBE32(p + kTtSrpt + kTtSrptLastByte, static_cast<uint32_t>(kTtSrptHeaderSize + entries * kTitleInfoSize - 1));
  // An entry that would not fit whole is left out while the count still includes it. With 4096
  // bytes, 170 entries end exactly at 2048 + 8 + 170 * 12 = 4096, so a 171st is counted but never
  // written.
  for (size_t i = 0; i < titles.size() && kTtSrpt + kTtSrptHeaderSize + (i + 1) * kTitleInfoSize <= size; ++i) {
    uint8_t* e = p + kTtSrpt + kTtSrptHeaderSize + i * kTitleInfoSize;
    // Angles, title set and number in the set take one byte each and lose anything above 255; the
    // chapter count has two bytes, high byte first.
    e[kTitleNrOfAngles] = static_cast<uint8_t>(titles[i].angles);
    PutBE16(e + kTitleNrOfPtts, static_cast<uint32_t>(titles[i].chapters));
    e[kTitleSetNr] = static_cast<uint8_t>(titles[i].titleSet);
    e[kTitleVtsTtn] = static_cast<uint8_t>(titles[i].titleInSet);
  }
  return d;
}

TEST(VmgiTitleList, FixturesListWhatLibdvdreadReadsFromTtSrpt) {
  for (const char* disc : {"dvd43", "dvd169"}) {
    SCOPED_TRACE(disc);
    const std::vector<TitleSearchEntry> expected = LibdvdreadTitles(TestData(disc));
    ASSERT_FALSE(expected.empty());
    Session session;
    std::vector<TitleSearchEntry> titles;
    ASSERT_EQ(ReadTitleList(session, TestData(std::string(disc) + "/VIDEO_TS/VIDEO_TS.IFO"), titles),
              TitleListRead::kOk);
    // Fatal on a mismatch, because the loop below indexes both lists by the length of one.
    ASSERT_EQ(titles.size(), expected.size());
    for (size_t i = 0; i < titles.size(); ++i) {
      EXPECT_EQ(titles[i].angles, expected[i].angles);
      EXPECT_EQ(titles[i].chapters, expected[i].chapters);
      EXPECT_EQ(titles[i].titleSet, expected[i].titleSet);
      EXPECT_EQ(titles[i].titleInSet, expected[i].titleInSet);
    }
  }
}

TEST(VmgiTitleList, LinesNumberTheTitlesInTableOrder) {
  // The initialisers run angles, chapters, title set, title in set, but the lines print the set
  // first: {3, 12, 2, 1} becomes set 2, title 1, angles 3, chapters 12. Numbers are padded to two
  // places, and 140 widens its field instead of being cut.
  const std::vector<std::string> lines = TitleLines({{1, 2, 1, 1}, {3, 12, 2, 1}, {1, 140, 10, 11}});
  EXPECT_EQ(lines, (std::vector<std::string>{
                       " ﾀｲﾄﾙ01: [VTS番号: 1  VTS内ﾀｲﾄﾙ番号: 1  ｱﾝｸﾞﾙ数: 1  ﾁｬﾌﾟﾀｰ数: 2]",
                       " ﾀｲﾄﾙ02: [VTS番号: 2  VTS内ﾀｲﾄﾙ番号: 1  ｱﾝｸﾞﾙ数: 3  ﾁｬﾌﾟﾀｰ数:12]",
                       " ﾀｲﾄﾙ03: [VTS番号:10  VTS内ﾀｲﾄﾙ番号:11  ｱﾝｸﾞﾙ数: 1  ﾁｬﾌﾟﾀｰ数:140]",
                   }));
}

TEST(VmgiTitleList, ShortMissingAndForeignFilesGiveTheirResults) {
  TempDir dir("titles");
  Session session;
  std::vector<TitleSearchEntry> titles;
  const std::vector<TitleSearchEntry> three = {{1, 2, 1, 1}, {1, 3, 1, 2}, {2, 4, 2, 1}};
  struct Case {
    const char* what;
    std::string bytes;
    TitleListRead expected;
  };
  auto many = [](size_t n) { return std::vector<TitleSearchEntry>(n, {1, 1, 1, 1}); };
  // One changed identifier byte with the table left whole, so the refusal can only come from the
  // identifier.
  std::string foreign = CraftedVmgi(three);
  foreign[3] = 'X';
  // The sizes sit on both sides of each limit. Where count and end address disagree, only a count
  // beyond the table is refused: four titles need a last byte of 55 but three entries give 43,
  // while room for five with a count of three is accepted.
  const std::vector<Case> cases = {
      {"three titles", CraftedVmgi(three), TitleListRead::kOk},
      {"exactly 4096 bytes", CraftedVmgi(three, 4096), TitleListRead::kOk},
      {"one byte short of 4096", CraftedVmgi(three, 4095), TitleListRead::kNoTitleInfo},
      {"not a VMGI", foreign, TitleListRead::kNoTitleInfo},
      // 171 entries reach past 4096 bytes; 170 just fit.
      {"titles past the bytes read", CraftedVmgi(many(171), 4096), TitleListRead::kNoTitleInfo},
      {"titles up to the bytes read", CraftedVmgi(many(170), 4096), TitleListRead::kOk},
      {"no title", CraftedVmgi({}), TitleListRead::kNoTitleInfo},
      {"more titles than the table holds", CraftedVmgi(three, 6144, 4), TitleListRead::kNoTitleInfo},
      {"table longer than its titles", CraftedVmgi(three, 6144, 3, 5), TitleListRead::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteWholeFile(dir.File("VIDEO_TS.IFO"), c.bytes));
    titles.clear();
    EXPECT_EQ(ReadTitleList(session, dir.File("VIDEO_TS.IFO"), titles), c.expected);
  }
  ASSERT_TRUE(WriteWholeFile(dir.File("VIDEO_TS.IFO"), CraftedVmgi(three)));
  ASSERT_EQ(ReadTitleList(session, dir.File("VIDEO_TS.IFO"), titles), TitleListRead::kOk);
  EXPECT_EQ(TitleLines(titles)[2], " ﾀｲﾄﾙ03: [VTS番号: 2  VTS内ﾀｲﾄﾙ番号: 1  ｱﾝｸﾞﾙ数: 2  ﾁｬﾌﾟﾀｰ数: 4]");
  EXPECT_EQ(ReadTitleList(session, dir.File("missing.IFO"), titles), TitleListRead::kCannotOpen);
  EXPECT_EQ(TitleListMessage(TitleListRead::kCannotOpen), "VIDEO_TS.VOBが見つかりません.");
  EXPECT_EQ(TitleListMessage(TitleListRead::kNoTitleInfo), "タイトル情報が見つかりません.");
}

TEST(TitleInfDialog, ShowsTheFolderTitlesAndClosesWithItsButton) {
  Session session;
  ui::HeadlessHost host;
  std::vector<std::string> shown;
  // Plays the user while the dialog is modal. The list items are copied out here, before the
  // button ends the dialog, so they can be compared after ShowTitleInfo returns.
  host.modalScript = [&](ui::Dialog& d) {
    EXPECT_EQ(d.caption, "ﾀｲﾄﾙ情報表示");
    app::testing::ExpectCleanLayout(d);
    shown = d.Get(kTitleInfListId).items;
    int buttons = 0;
    for (const ui::Control& c : d.controls)
      if (c.kind == ui::ControlKind::PushButton || c.kind == ui::ControlKind::DefPushButton) ++buttons;
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(d.Dispatch(ui::kIdOk, ui::Notify::Clicked));
    EXPECT_TRUE(d.Ended());
    return 0;
  };
  // The folder's name of VIDEO_TS.IFO is matched without regard to case.
  TempDir dir("titledlg");
  ASSERT_TRUE(WriteWholeFile(dir.File("video_ts.ifo"), CraftedVmgi({{1, 2, 1, 1}})));
  EXPECT_EQ(ShowTitleInfo(session, host, dir.path() + "/"), TitleListRead::kOk);
  EXPECT_EQ(shown, TitleLines({{1, 2, 1, 1}}));
  EXPECT_TRUE(host.messages.empty());

  // The crafted title and dvd43's title give the same line, so without this clearing the next
  // comparison would pass on the old list even if no dialog ran.
  shown.clear();
  EXPECT_EQ(ShowTitleInfo(session, host, TestData("dvd43/VIDEO_TS/")), TitleListRead::kOk);
  EXPECT_EQ(shown, std::vector<std::string>{" ﾀｲﾄﾙ01: [VTS番号: 1  VTS内ﾀｲﾄﾙ番号: 1  ｱﾝｸﾞﾙ数: 1  ﾁｬﾌﾟﾀｰ数: 2]"});

  // The disc's root holds VIDEO_TS as a folder, not the IFO itself, so the read fails and exactly
  // one message box appears. The two successful calls before it added none.
  EXPECT_EQ(ShowTitleInfo(session, host, TestData("dvd43/")), TitleListRead::kCannotOpen);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "VIDEO_TS.VOBが見つかりません.");
  EXPECT_EQ(host.messages[0].caption, "エラー");
}

}  // namespace
}  // namespace nemra
