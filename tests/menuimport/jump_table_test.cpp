// The menu jump table from a menu VOB's NAV packs to its rewritten buttons: collecting with
// repeat counts, typed targets and their command forms per mode, the bulk buttons, the menu
// files and the filters.
#include "menuimport/jump_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menuimport/jump_target.h"
#include "menuimport/menu_file.h"
#include "menuimport/menu_vob_builder.h"
#include "support/test_paths.h"
#include "workspace/defaults.h"

namespace nemra {
namespace {

// A page of the test VOB takes two sectors, a NAV pack and a video pack, so NAV packs sit at
// sectors 0, 2, 4, 6 and so on. Blocks of three sectors therefore hold two NAV packs and one in
// turn, and a run of equal packs is cut at uneven places.
constexpr size_t kBlock = 3 * kSectorSize;  // small blocks, so groups run across them
// Limits which title-set jumps can become JumpTT in mode B: with 3 titles JumpVTS_TT 2 is
// converted, while JumpVTS_TT 4 ends as a NOP.
constexpr int32_t kDiscTitles = 3;          // titles of the disc the menus go to

// The defaults go in first, so that the three values set after them stand. In the cases below mode
// 0, 1 and 2 are modes A, B and C, table 0 is the title menu and 1 the sub menu, filter 3 lists
// the commands of each kind and filter 0 the jumps alone.
std::unique_ptr<MenuImportState> FreshState(int32_t mode, int32_t table, int32_t filter) {
  auto mi = std::make_unique<MenuImportState>();
  SetMenuImportDefaults(*mi);
  mi->MI_Mode = mode;
  mi->MI_Table = table;
  mi->MI_Filter = filter;
  return mi;
}

// Types the texts into the rows of the current table, page after page, as the dialog does.
void Type(MenuImportState& mi, const std::vector<std::string>& texts) {
  // A page takes ten texts, so eleven texts fill page 0 and the first row of page 1. The last page
  // may be short, hence the upper bound on its end.
  for (size_t first = 0; first < texts.size(); first += kJumpTableRowsPerPage) {
    std::vector<std::string> page(texts.begin() + first,
                                  texts.begin() + std::min(texts.size(), first + kJumpTableRowsPerPage));
    // The commit goes to the page now shown, so it has to come before the page is turned. The rows
    // are those of the current filter, not the raw records of the table.
    CommitJumpTable(mi, page);
    JumpTablePageDown(mi);
  }
  // The loop leaves the table one page past the last text. Going back to page 0 lets a second call
  // start at row 1 again.
  mi.MI_Page[mi.MI_Table] = 0;
}

std::vector<NavCommand> Repeat(const std::vector<NavCommand>& buttons, int times) {
  std::vector<NavCommand> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), buttons.begin(), buttons.end());
  return all;
}

// One run from a VOB to its rewritten VOB. The edit is called after collecting and before
// applying, so it sees the filled table and its shown rows, and the temporary directory lets it
// write or read a menu file. The braces in Cases() follow the order of the fields.
struct JumpCase {
  const char* name;
  std::vector<MenuPage> menu;
  int32_t mode, table, filter;
  std::function<void(MenuImportState&, TempDir&)> edit;
  // Sums the buttons of each group once, however often its pack repeats: a group of two buttons in
  // 40 packs adds 2, not 80.
  int32_t collected;                           // records in the table
  std::vector<uint16_t> repeats;               // repeat count of each group's first record, in order
  std::vector<std::vector<NavCommand>> after;  // every NAV pack's buttons once applied
};

const std::vector<NavCommand> kTwoTitles = {JumpTT(1), JumpTT(2)};

std::vector<JumpCase> Cases() {
  std::vector<JumpCase> cases;
  // 40 NAV packs with the same two buttons give two records, and the first of them carries the
  // count 40. The case spans 80 sectors, 26 full blocks and one of two sectors, so the count has
  // to last across block borders.
  cases.push_back({"one group in every NAV pack is one record set with a large repeat count",
                   {{kTwoTitles, 40}},
                   0,
                   0,
                   3,
                   [](MenuImportState& mi, TempDir&) {
                     // The two titles are swapped, which shows that each row reaches its own
                     // button and is not applied to both.
                     Type(mi, {"2", "1"});
                   },
                   2,
                   {40},
                   std::vector<std::vector<NavCommand>>(40, {JumpTT(2), JumpTT(1)})});
  // A pack is grouped with the run before it, not with an equal group further back. The third run
  // repeats the buttons of the first but gets records of its own, so the table holds 2 + 2 + 2 + 1
  // = 7 rows, and 9 and 10 go to the sixth pack without touching the first two.
  cases.push_back({"groups that come back count again, each applied to its own run of packs",
                   {{kTwoTitles, 2}, {{JumpTT(3), JumpTT(4)}, 3}, {kTwoTitles, 1}, {{JumpTT(3)}, 1}},
                   0,
                   0,
                   0,
                   [](MenuImportState& mi, TempDir&) {
                     Type(mi, {"5", "6", "7", "8", "9", "10", "11"});
                   },
                   7,
                   {2, 3, 1, 1},
                   {{JumpTT(5), JumpTT(6)},
                    {JumpTT(5), JumpTT(6)},
                    {JumpTT(7), JumpTT(8)},
                    {JumpTT(7), JumpTT(8)},
                    {JumpTT(7), JumpTT(8)},
                    {JumpTT(9), JumpTT(10)},
                    {JumpTT(11)}}});
  // Mode A, title menu: titles, menus of title sets, chains and the cell; no stream codes.
  const std::vector<NavCommand> nine = Repeat({JumpTT(1)}, 9);
  // 250 is split into 2 and 50, title 2 of title set 50, in bytes 3 and 4 of a JumpSS to that
  // set's root menu. A negative number is a LinkPGCN, with -999 written as 0x03E7, and N links to
  // the top of the cell. The last four texts give no command here, so their buttons keep JumpTT 1.
  cases.push_back({"targets in mode A",
                   {{nine, 1}},
                   0,
                   0,
                   3,
                   [](MenuImportState& mi, TempDir&) {
                     // 100 would split into title 1 of title set 0, for which there is no command.
                     // -1000 is already read as 0, the target that leaves a command as it is.
                     Type(mi, {"7", "250", "-5", "-999", "N", "A3", "C1", "100", "-1000"});
                   },
                   9,
                   {1},
                   {{JumpTT(7),
                     {0x30, 0x06, 0, 2, 50, 0x83, 0, 0},
                     {0x20, 0x04, 0, 0, 0, 0, 0, 5},
                     {0x20, 0x04, 0, 0, 0, 0, 0x03, 0xE7},
                     {0x20, 0x01, 0, 0, 0, 0, 0, 1},
                     JumpTT(1),
                     JumpTT(1),
                     JumpTT(1),
                     JumpTT(1)}}});
  // Mode C, sub menu: chapters of title 1, back to the title menu, and the stream codes.
  const std::vector<NavCommand> eight = Repeat({JumpTT(1)}, 8);
  // The same texts take other forms here: 7 is part 7 of title 1 and 250 the title menu. A stream
  // code becomes a SetSTN that also links to the top of the cell, as N does.
  cases.push_back({"targets in mode C, sub menu",
                   {{eight, 1}},
                   2,
                   1,
                   3,
                   [](MenuImportState& mi, TempDir&) {
                     // A3 counts from one and the stream from zero, so byte 3 is 0x80 + 2 = 0x82.
                     // For subpictures byte 4 holds 0x80, plus 0x40 to show the stream: C0 gives
                     // 0x80, C1 0xC0 and C32 0xC0 + 31 = 0xDF. C33 and A9 are out of range and
                     // leave their buttons alone.
                     Type(mi, {"7", "250", "a3", "C0", "C1", "C32", "C33", "A9"});
                   },
                   8,
                   {1},
                   {{{0x30, 0x05, 0, 7, 0, 1, 0, 0},
                     {0x30, 0x06, 0, 0, 0, 0x42, 0, 0},
                     {0x51, 0x01, 0, 0x82, 0, 0, 0, 1},
                     {0x51, 0x01, 0, 0, 0x80, 0, 0, 1},
                     {0x51, 0x01, 0, 0, 0xC0, 0, 0, 1},
                     {0x51, 0x01, 0, 0, 0xDF, 0, 0, 1},
                     JumpTT(1),
                     JumpTT(1)}}});
  // Table 0 in the same mode as the case above: a typed 4 stays a title number and does not become
  // a chapter of title 1.
  cases.push_back({"the title menu keeps JumpTT in mode C",
                   {{{JumpTT(1)}, 1}},
                   2,
                   0,
                   3,
                   [](MenuImportState& mi, TempDir&) { Type(mi, {"4"}); },
                   1,
                   {1},
                   {{JumpTT(4)}}});
  // Mode B puts a title set's menus into the VMGM: commands left as they are take a form the
  // VMGM allows on this disc of three titles; typed targets are written as they stand.
  const NavCommand vtsPtt12 = {0x30, 0x05, 0, 2, 0, 1, 0, 0};  // JumpVTS_PTT title 1, part 2
  // The condition sits in the high digit of byte 1 and the jump in the low one. Turning 0x33 into
  // 0x32 changes the jump to JumpTT and keeps the comparison of the two registers.
  const NavCommand ifVtsTt2 = {0x30, 0x33, 0, 0, 0, 2, 1, 2};  // if GPRM1 != GPRM2 JumpVTS_TT 2
  const NavCommand vtsTt4 = {0x30, 0x03, 0, 0, 0, 4, 0, 0};    // JumpVTS_TT 4: no such title
  const NavCommand titleMenu = {0x30, 0x06, 0, 0, 0, 0x42, 0, 0};
  const NavCommand firstPlay = {0x30, 0x06, 0, 0, 0, 0x00, 0, 0};
  const NavCommand rootMenuOfVmgm = {0x30, 0x06, 0, 0, 0, 0x43, 0, 0};
  const NavCommand vtsmRoot = {0x30, 0x06, 0, 1, 1, 0x83, 0, 0};  // JumpSS title set 1's root menu
  const NavCommand vmgmPgc = {0x30, 0x06, 0, 3, 0, 0xC0, 0, 0};   // JumpSS VMGM chain 3
  const NavCommand callSs = {0x30, 0x08, 0, 0, 1, 0x42, 0, 0};
  const NavCommand linkPttn = {0x20, 0x05, 0, 0, 0, 0, 0, 2};
  const NavCommand linkPgcn = {0x20, 0x04, 0, 0, 0, 0, 0, 2};
  // The order matters: it pairs one to one with the typed texts and with the expected commands.
  // vtsPtt12 stands first and last, once left as it is and once given a target, so both ways
  // through the rewrite start from the same command.
  const NavCommand unchangedInB[] = {vtsPtt12, ifVtsTt2, vtsTt4,   titleMenu, firstPlay, rootMenuOfVmgm, vtsmRoot,
                                     vmgmPgc,  callSs,   linkPttn, linkPgcn,  JumpTT(5), SetStn(0x81),   vtsPtt12};
  // The part number is lost, since JumpTT names a title alone: title 1, part 2 becomes JumpTT 1.
  // The jumps to the title menu and to first play stay, while the other JumpSS forms, CallSS and
  // LinkPTTN end as NOPs. JumpTT 5 stays although the disc has three titles, because the title
  // count is applied to the title-set jumps.
  cases.push_back({"mode B, sub menu: the VMGM form of each command left as it is",
                   {{std::vector<NavCommand>(std::begin(unchangedInB), std::end(unchangedInB)), 2}},
                   1,
                   1,
                   3,
                   [](MenuImportState& mi, TempDir&) {
                     // Twelve zeros leave their commands to the conversion. A3 has no form in mode
                     // B, so the SetSTN under it stays, and 2 replaces the last button with JumpTT
                     // 2. Fourteen texts also take Type onto a second page.
                     Type(mi, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "A3", "2"});
                   },
                   14,
                   {2},
                   std::vector<std::vector<NavCommand>>(2, {JumpTT(1),
                                                            {0x30, 0x32, 0, 0, 0, 2, 1, 2},
                                                            Nop(),
                                                            titleMenu,
                                                            firstPlay,
                                                            Nop(),
                                                            Nop(),
                                                            Nop(),
                                                            Nop(),
                                                            Nop(),
                                                            linkPgcn,
                                                            JumpTT(5),
                                                            SetStn(0x81),
                                                            JumpTT(2)})});
  // With no target typed, both commands must come back byte for byte. That holds even for
  // JumpVTS_TT 4, which mode B turns into a NOP on the same disc.
  cases.push_back({"mode C keeps the title-set jumps of a sub menu, which stays in a title set",
                   {{{vtsPtt12, vtsTt4}, 1}},
                   2,
                   1,
                   3,
                   [](MenuImportState&, TempDir&) {},
                   2,
                   {1},
                   {{vtsPtt12, vtsTt4}}});
  // 12 pages of ten different buttons: "昇順" numbers them 1 ... 99, the rest stay.
  std::vector<MenuPage> pages;
  // Built beside the pages, so the expected buttons follow from the same page and button numbers
  // as the input.
  std::vector<std::vector<NavCommand>> ascending;
  for (int p = 0; p < 12; ++p) {
    std::vector<NavCommand> buttons, rewritten;
    for (int i = 0; i < 10; ++i) {
      // The page number in byte 4 makes each page differ from the one before. Equal neighbours
      // would be counted as repeats, and the table would hold fewer than 120 records.
      buttons.push_back({0x30, 0x02, 0, 0, static_cast<uint8_t>(p), static_cast<uint8_t>(i), 0, 0});
      const int k = 10 * p + i;
      // k is the row counted from zero. Row 98 (page 9, button 8) gets JumpTT 99, the highest
      // title number of a DVD, and row 99, the last button of the same page, keeps its command.
      rewritten.push_back(k < 99 ? JumpTT(k + 1) : buttons.back());
    }
    pages.push_back({buttons, 1});
    ascending.push_back(rewritten);
  }
  cases.push_back({"昇順 on 120 commands", pages, 0, 0, 0,
                   [](MenuImportState& mi, TempDir&) { SetAscendingTargets(mi); }, 120, std::vector<uint16_t>(12, 1),
                   ascending});
  // Loading resets the shown rows before it fills in those of the file. Rows 3 and 4 therefore
  // fall back to 0, and their buttons keep JumpTT 1 and JumpTT 2.
  cases.push_back({"a file shorter than the table sets the rows it has and leaves the rest at 0",
                   {{Repeat(kTwoTitles, 2), 1}},
                   0,
                   0,
                   3,
                   [](MenuImportState& mi, TempDir& dir) {
                     // Puts a target into each row beforehand. If loading did not clear the rows,
                     // button 4 would come out as JumpTT 1 instead of JumpTT 2.
                     SetShownTargets(mi, 1);
                     // The command text behind the first target is ignored, and the second line
                     // does without one.
                     LoadMenuFile(mi, 0, dir.Write("MENU.TXT", "0001:   3  30020000 00010000\n0002: N\n"));
                   },
                   4,
                   {1},
                   {{JumpTT(3), {0x20, 0x01, 0, 0, 0, 0, 0, 1}, JumpTT(1), JumpTT(2)}}});
  cases.push_back({"a file longer than the table is read as far as the table goes",
                   {{kTwoTitles, 1}},
                   0,
                   0,
                   3,
                   [](MenuImportState& mi, TempDir& dir) {
                     // The lines differ in separator and line ending: a comma, a tab, a colon or a
                     // space may follow the row number, with or without a carriage return. Rows 3
                     // and 4 have no record to go to and are dropped.
                     LoadMenuFile(mi, 0, dir.Write("MENU.TXT", "1,8\r\n2\t9\n3:10\n4 11\n"));
                   },
                   2,
                   {1},
                   {{JumpTT(8), JumpTT(9)}}});
  // Jump commands shown alone: bulk buttons reach only them, hidden commands keep their targets.
  cases.push_back({"a filter limits the bulk buttons to the commands it shows",
                   {{{JumpTT(1), SetStn(0x80), SetGprm(1), Nop(), JumpTT(2)}, 1}},
                   2,
                   0,
                   3,
                   [](MenuImportState& mi, TempDir&) {
                     Type(mi, {"5", "A2", "6", "7"});
                     // The switch comes after typing, because the rows typed into belong to the
                     // filter of that moment. From here on the two JumpTT buttons are the ones
                     // shown.
                     SetJumpTableFilter(mi, 0);
                     // Overwrites the 5 typed for the first button and sets the last one. The A2
                     // and the 6 on the hidden commands survive and still reach their buttons.
                     SetShownTargets(mi, 1);
                   },
                   5,
                   {1},
                   {{JumpTT(1), {0x51, 0x01, 0, 0x81, 0, 0, 0, 1}, JumpTT(6), Nop(), JumpTT(1)}}});
  // The file holds row numbers, not record numbers. Rows 1 and 2 are records 2 and 4 while jumps
  // alone are shown, but records 1 and 2 once the filter shows the rest, so 7 lands on the first
  // SetGprm.
  cases.push_back({"a file saved under one filter is assigned by row under another",
                   {{{SetGprm(1), JumpTT(1), SetGprm(2), JumpTT(2)}, 1}},
                   0,
                   0,
                   0,
                   [](MenuImportState& mi, TempDir& dir) {
                     Type(mi, {"7", "8"});
                     // ASSERT returns from this lambda and not from the test, so after a failure
                     // here the case still goes on to apply the table.
                     ASSERT_EQ(SaveMenuFile(mi, 0, dir.File("MENU.TXT")), MenuFileResult::kSaved);
                     SetJumpTableFilter(mi, 3);
                     // Also clears the 8 typed for the last button, which is why that one ends as
                     // JumpTT 2 again.
                     LoadMenuFile(mi, 0, dir.File("MENU.TXT"));
                   },
                   4,
                   {1},
                   {{JumpTT(7), JumpTT(8), SetGprm(2), JumpTT(2)}}});
  // A button table holds 36 entries and the middle pack claims 37. Collecting and applying must
  // skip the same packs: if one of them counted this pack, the 7 meant for the pack behind it
  // would go to the wrong button.
  cases.push_back({"a NAV pack with more buttons than its table holds is skipped by both passes",
                   {{kTwoTitles, 1}, {Repeat({JumpTT(3)}, 37), 1}, {{JumpTT(4)}, 1}},
                   0,
                   0,
                   3,
                   [](MenuImportState& mi, TempDir&) {
                     Type(mi, {"5", "6", "7"});
                   },
                   3,
                   {1, 1},
                   {{JumpTT(5), JumpTT(6)}, Repeat({JumpTT(3)}, 36), {JumpTT(7)}}});
  return cases;
}

// Collecting reads the VOB from a file, while applying rewrites the copy in memory block by block.
// The buttons are then read back from that copy, so the result is judged by the bytes and not by
// the table.
TEST(JumpTable, CasesFromCollectionToRewrite) {
  for (const JumpCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    TempDir dir("jumptable");
    StreamBuilder vob = BuildMenuVob(c.menu);
    const std::string path = dir.File("VIDEO_TS.VOB");
    ASSERT_TRUE(vob.WriteTo(path));

    auto mi = FreshState(c.mode, c.table, c.filter);
    std::vector<uint8_t> block(kBlock);
    ASSERT_EQ(CollectMenuCommands(*mi, c.table, path, block.data(), block.size()), CollectResult::kOk);
    // The edits work through the shown lists, which have to be built from the records just
    // collected.
    RebuildShownLists(*mi);
    // Stops the test on a mismatch, because the loop below uses the expected count to index the
    // records.
    ASSERT_EQ(mi->MI_CmdCount[c.table], c.collected);
    std::vector<uint16_t> repeats;
    // Group starts: a record whose sector differs from the record before it.
    for (int32_t k = 0; k < c.collected; ++k)
      if (k == 0 || mi->MI_Cmd[c.table][k].sector != mi->MI_Cmd[c.table][k - 1].sector)
        repeats.push_back(mi->MI_Cmd[c.table][k].repeat);
    EXPECT_EQ(repeats, c.repeats);

    c.edit(*mi, dir);
    // Lives outside the loop because it carries the place in the table from one block to the next.
    // A new cursor for each block would start again at the first group in the middle of a run.
    JumpTableCursor cursor;
    // The last block is cut to what is left: a VOB of 80 sectors ends with a block of two.
    for (size_t off = 0; off < vob.size(); off += kBlock)
      ApplyJumpTable(*mi, c.table, vob.data() + off, std::min(kBlock, vob.size() - off), cursor, kDiscTitles);
    EXPECT_EQ(ButtonsOf(vob.data(), vob.size()).size(), c.after.size());
    const auto after = ButtonsOf(vob.data(), vob.size());
    // The size check above does not stop the test, so the loop is bounded by both lists.
    for (size_t p = 0; p < after.size() && p < c.after.size(); ++p) {
      // A pack may claim more buttons than its table has entries, as the one with 37 does; 36 of
      // them are compared.
      const size_t buttons = std::min<size_t>(after[p].size(), kPciMaxButtons);
      EXPECT_EQ(std::vector<NavCommand>(after[p].begin(), after[p].begin() + buttons), c.after[p]) << "NAV pack " << p;
    }
  }
}

// The first group fills the pages at sectors 0, 2 and 4, so the next one is first met at sector 6.
// Both records of a group carry the sector of its first pack, not that of the last repeat.
TEST(JumpTable, RecordsTheSectorWhereEachGroupWasFirstMet) {
  TempDir dir("jumptable");
  StreamBuilder vob = BuildMenuVob({{kTwoTitles, 3}, {{JumpTT(3)}, 1}});
  ASSERT_TRUE(vob.WriteTo(dir.File("m.vob")));
  auto mi = FreshState(0, 0, 3);
  std::vector<uint8_t> block(kMenuVobBlockSize);
  ASSERT_EQ(CollectMenuCommands(*mi, 0, dir.File("m.vob"), block.data(), block.size()), CollectResult::kOk);
  ASSERT_EQ(mi->MI_CmdCount[0], 3);
  // The unary plus makes a promoted copy, so EXPECT_EQ takes its reference to that value and not
  // to the field inside the record.
  EXPECT_EQ(+mi->MI_Cmd[0][0].sector, 0u);
  EXPECT_EQ(+mi->MI_Cmd[0][1].sector, 0u);
  EXPECT_EQ(+mi->MI_Cmd[0][1].repeat, 1);   // only a group's first record counts
  EXPECT_EQ(+mi->MI_Cmd[0][2].sector, 6u);  // NAV pack and video pack per page

  // Uses the other table, which was not filled before, and expects it to be empty after the failed
  // open.
  EXPECT_EQ(CollectMenuCommands(*mi, 1, dir.File("missing.vob"), block.data(), block.size()),
            CollectResult::kCannotOpen);
  EXPECT_EQ(mi->MI_CmdCount[1], 0);
}

// One int16_t holds each kind of target: N is -1000, A1 to A8 run from -10001 to -10008, and C0 to
// C32 from -20000 to -20032. Text is brought into range while it is read, and 0 stands for no
// target.
TEST(JumpTable, TargetTextsRoundTripAndTypedTextIsBounded) {
  struct Typed {
    const char* text;
    int16_t value;
    const char* shown;
  };
  // The shown text is made from the value, so a3 comes back as A3 and 12000 as 9999. Reading stops
  // at the first character that is no digit, which gives 7 for 7x and 0 for x7. A typed -1000 must
  // become 0, because that value is the code of N.
  for (const Typed& t : std::initializer_list<Typed>{{"12", 12, "12"},
                                                     {"a3", -10003, "A3"},
                                                     {"A8", -10008, "A8"},
                                                     {"A0", 0, "0"},
                                                     {"A9", 0, "0"},
                                                     {"c0", -20000, "C0"},
                                                     {"C32", -20032, "C32"},
                                                     {"C33", 0, "0"},
                                                     {"n", -1000, "N"},
                                                     {"-999", -999, "-999"},
                                                     {"-1000", 0, "0"},
                                                     {"12000", 9999, "9999"},
                                                     {"99999999999", 9999, "9999"},
                                                     {"7x", 7, "7"},
                                                     {"x7", 0, "0"},
                                                     {"", 0, "0"}}) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(ParseTarget(t.text), t.value);
    EXPECT_EQ(TargetText(t.value), t.shown);
  }
  // These values lie in the gaps of the numbering: title set 0, the number just below N and the
  // one past C32. They give no command at all.
  EXPECT_FALSE(TargetCommand(100, false, true));
  EXPECT_FALSE(TargetCommand(-1001, false, true));
  EXPECT_FALSE(TargetCommand(-20033, true, true));
}

// Twelve records leave page 1 with two real rows and eight empty ones, so both kinds are seen on
// one page.
TEST(JumpTable, RowsPagesAndHeadings) {
  auto mi = FreshState(2, 1, 3);
  mi->MI_CmdCount[1] = 12;
  for (int k = 0; k < 12; ++k) mi->MI_Cmd[1][k].command[0] = 0x30;
  // Has to follow the count and the commands set by hand, since the rows are taken from the lists
  // built here.
  RebuildShownLists(*mi);
  mi->MI_Target[1][11] = -10002;
  // Already on page 0, so the page number must not drop below it.
  JumpTablePageUp(*mi);
  EXPECT_EQ(mi->MI_Page[1], 0);
  JumpTablePageDown(*mi);
  const auto rows = JumpTableRows(*mi);
  EXPECT_EQ(rows[0].label, "11：");
  EXPECT_EQ(rows[1].target, "A2");
  EXPECT_EQ(rows[1].command, "30000000 00000000");
  EXPECT_FALSE(rows[2].exists);
  EXPECT_EQ(rows[2].target, "0");
  EXPECT_EQ(rows[2].command, "-------- --------");
  // Typing into a row without a command stores nothing.
  CommitJumpTable(*mi, {"1", "2", "3"});
  // Row 1 of page 1 is record 10, counted from zero. The third text would go to record 12, which
  // does not exist and keeps its 0.
  EXPECT_EQ(mi->MI_Target[1][10], 1);
  EXPECT_EQ(mi->MI_Target[1][11], 2);
  EXPECT_EQ(mi->MI_Target[1][12], 0);
  EXPECT_EQ(HeadingsOf(*mi).table, "<ｼﾞｬﾝﾌﾟ先の設定：ｻﾌﾞﾒﾆｭｰ>");
  EXPECT_EQ(HeadingsOf(*mi).target, "ﾁｬﾌﾟﾀｰNo.");
  SwitchJumpTable(*mi);
  EXPECT_EQ(HeadingsOf(*mi).table, "<ｼﾞｬﾝﾌﾟ先の設定：ﾀｲﾄﾙﾒﾆｭｰ>");
  mi->MI_Page[0] = kJumpTableLastPage;
  JumpTablePageDown(*mi);
  EXPECT_EQ(mi->MI_Page[0], kJumpTableLastPage);
  // Pages count from zero and rows from one: page 199, row 10 is 199 * 10 + 10 = 2000.
  EXPECT_EQ(JumpTableRows(*mi)[9].label, "2000：");
}

TEST(MenuFile, LinesWidenLongTargetsAndMessagesNameTheFile) {
  auto mi = FreshState(2, 0, 3);
  mi->MI_CmdCount[0] = 4;
  const NavCommand commands[] = {JumpTT(1), SetStn(0x81), JumpTT(0x1F), SetGprm(0xAB)};
  for (int k = 0; k < 4; ++k) std::memcpy(mi->MI_Cmd[0][k].command, commands[k].data(), 8);
  RebuildShownLists(*mi);
  Type(*mi, {"3", "A2", "-100", "1000"});
  // A target is padded to three characters. -100 and 1000 need four and push the command one
  // column to the right, so a reader cannot rely on fixed columns.
  EXPECT_EQ(MenuFileText(*mi, 0),
            "0001:   3  30020000 00010000\n"
            "0002:  A2  51010081 00000001\n"
            "0003: -100  30020000 001F0000\n"
            "0004: 1000  71000001 00AB0000\n");

  TempDir dir("menufile");
  const std::string path = dir.File(MenuFileName(0));
  ASSERT_EQ(SaveMenuFile(*mi, 0, path), MenuFileResult::kSaved);
  // Wipes the targets, so that the values checked after loading can have come from the file alone.
  SetShownTargets(*mi, 0);
  ASSERT_EQ(LoadMenuFile(*mi, 0, path), MenuFileResult::kLoaded);
  EXPECT_EQ(mi->MI_Target[0][1], -10002);
  EXPECT_EQ(mi->MI_Target[0][3], 1000);

  // The file has to be opened before the old targets are cleared, otherwise a missing file would
  // empty the table.
  EXPECT_EQ(LoadMenuFile(*mi, 0, dir.File("none.txt")), MenuFileResult::kNotFound);
  EXPECT_EQ(mi->MI_Target[0][3], 1000);  // a missing file changes nothing
  // The path of a directory cannot be opened as a file to write, which brings about the failure.
  EXPECT_EQ(SaveMenuFile(*mi, 0, dir.path()), MenuFileResult::kCannotCreate);
  EXPECT_EQ(MenuFileMessage(MenuFileResult::kSaved, path), path + "に保存しました.");
  EXPECT_EQ(MenuFileMessage(MenuFileResult::kNotFound, path), path + "が見つかりません.");
  EXPECT_EQ(MenuFileMessage(MenuFileResult::kCannotCreate, path), path + "が作成できません.");
  EXPECT_EQ(MenuFileMessage(MenuFileResult::kLoaded, path), "設定完了.");
  EXPECT_STREQ(MenuFileName(1), "SUBMENU.TXT");
}

}  // namespace
}  // namespace nemra
