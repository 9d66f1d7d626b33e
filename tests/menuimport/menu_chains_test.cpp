// The chains and commands that tie grafted menus to the titles, on small images built here.
#include "menuimport/menu_chains.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "format/byte_order.h"
#include "format/pgci_ut.h"
#include "format/pgcit.h"
#include "format/vm_command.h"
#include "format/vmgi_mat.h"
#include "menuimport/menu_import.h"
#include "workspace/menu_import_state.h"

namespace nemra {
namespace {

constexpr size_t kSector = 2048;

// Copies the bytes out, so the result stays valid when the table is later changed or resized.
// Eight bytes must be readable at the pointer.
VmCommand CommandAt(const uint8_t* p) {
  VmCommand c;
  std::memcpy(c.data(), p, c.size());
  return c;
}

// A chain of one pre command at its command table 0xEC.
std::vector<uint8_t> ChainWith(const VmCommand& c) {
  // 0xEC bytes of chain header, 8 bytes of command table header and one command of 8 bytes make
  // 252 bytes. The 15 at 0xF2 is the last byte of the command table counted from its own start: 8
  // + 8 - 1.
  std::vector<uint8_t> pgc(0xF4 + 8, 0);
  PutBE16(pgc.data() + 0xE4, 0xEC);
  PutBE16(pgc.data() + 0xEC, 1);
  PutBE16(pgc.data() + 0xF2, 15);
  std::memcpy(pgc.data() + 0xF4, c.data(), c.size());
  return pgc;
}

// A VMGM_PGCI_UT of `units` language units ("en", then "ja", ...), unit u holding u + 1 chains,
// each chain one JumpTT (u + 1) command; the second chain of every unit is an entry chain.
std::vector<uint8_t> MenuTable(int units) {
  // Starts with the table header and the unit entries; the units are appended behind them. For two
  // units the entries end at 24, unit 0 takes 268 bytes and unit 1 starts at 292 with 528 bytes,
  // so the table has 820 bytes and its end address is 819.
  std::vector<uint8_t> t(8 + 8 * units, 0);
  PutBE16(t.data(), static_cast<uint32_t>(units));
  // Sets the limit of three units for the helper.
  const char* langs[] = {"en", "ja", "fr"};
  for (int u = 0; u < units; ++u) {
    // Taken before the unit is appended, so the current size is the unit's offset from the start
    // of the table.
    const size_t unitAt = t.size();
    PutBE32(t.data() + 8 + 8 * u + kPgciLuStartByte, static_cast<uint32_t>(unitAt));
    std::memcpy(t.data() + 8 + 8 * u, langs[u], 2);
    const int chains = u + 1;
    std::vector<uint8_t> unit(8 + 8 * chains, 0);
    PutBE16(unit.data(), static_cast<uint32_t>(chains));
    for (int c = 0; c < chains; ++c) {
      const std::vector<uint8_t> pgc = ChainWith(VmJumpTt(static_cast<uint8_t>(u + 1)));
      // Chain offsets count from the start of the unit and not of the table, and the size before
      // the insert is where the chain will begin.
      PutBE32(unit.data() + 8 + 8 * c + 4, static_cast<uint32_t>(unit.size()));
      // 0x80 marks an entry chain and the low digit 2 the title menu. Unit 0 has a single chain
      // and so no entry chain.
      unit[8 + 8 * c] = c == 1 ? 0x82 : 0x00;
      unit.insert(unit.end(), pgc.begin(), pgc.end());
    }
    // End addresses name the last byte, not the one behind it. They are written once the chains
    // are in, because only then is the size known.
    PutBE32(unit.data() + 4, static_cast<uint32_t>(unit.size() - 1));
    t.insert(t.end(), unit.begin(), unit.end());
  }
  PutBE32(t.data() + 4, static_cast<uint32_t>(t.size() - 1));
  return t;
}

// Points into the table it was read from and owns nothing, so it must be fetched again after the
// vector is resized.
struct Unit {
  const uint8_t* at;
  uint32_t chains;
};
Unit UnitOf(const std::vector<uint8_t>& t, int u) {
  const uint8_t* at = t.data() + GetBE32(t.data() + 8 + 8 * u + kPgciLuStartByte);
  return {at, GetBE16(at)};
}
// The offset is relative to the unit, so a chain is found even when its whole unit has moved
// within the table.
const uint8_t* ChainOf(const Unit& u, int c) { return u.at + GetBE32(u.at + 8 + 8 * c + 4); }
// Follows the chain's own offset to its command table and skips the 8-byte header. This gives the
// first pre command, or the first post command of a chain that has no pre commands.
const uint8_t* FirstCommand(const uint8_t* pgc) { return pgc + GetBE16(pgc + 0xE4) + 8; }

// The braces set the remaining fields to zero, so a test starts with its other switches off.
MenuImportState StateFor(MenuImportMode mode) {
  MenuImportState s{};
  s.MI_Mode = static_cast<int32_t>(mode);
  return s;
}

// Each unit grows by 252 + 16 * titles bytes: 8 for the new chain entry, 0xF4 for the headers and
// two commands per title. That is 284 for two titles, so the end address goes from 1615 to 2467
// and the table needs two sectors.
TEST(TitleSequencer, EveryUnitGetsItsOwnAndTheOldChainsKeepWorkingAtTheirMovedOffsets) {
  const int titles = 2;
  std::vector<uint8_t> table = MenuTable(3);
  const size_t oldEnd = GetBE32(table.data() + 4);
  const uint32_t sectors = GrownMenuTableSectors(table, titles).value();
  EXPECT_EQ(sectors, (oldEnd + (16 * titles + 252) * 3 + kSector) / kSector);
  const size_t source = table.size();
  // The units are moved apart inside this buffer, so it must have its final size before the
  // sequencer is added. The real length of the table is passed on separately as `source`.
  table.resize(size_t{sectors} * kSector, 0xEE);  // what lies behind the copied table is not read
  std::fill(table.begin() + static_cast<ptrdiff_t>(source), table.end(), 0xEE);

  // Starts with numbers that cannot come out as results, so a value that was not written shows up.
  MenuChainNumbers numbers{7, 7};
  ASSERT_TRUE(AddTitleSequencer(table, source, titles, StateFor(MenuImportMode::kTitleMenu), numbers));
  EXPECT_EQ(GetBE32(table.data() + 4), oldEnd + 3 * (252 + 16 * titles));
  // The "ja" unit (the second) decides: two old chains, the sequencer third, the title menu the
  // first entry chain.
  EXPECT_EQ(numbers.sequencer, 3);
  EXPECT_EQ(numbers.titleMenu, 2);
  for (int u = 0; u < 3; ++u) {
    SCOPED_TRACE(u);
    const Unit unit = UnitOf(table, u);
    ASSERT_EQ(unit.chains, static_cast<uint32_t>(u + 2));
    // Walks the old chains and leaves out the last. Unit u must still give JumpTT (u + 1), which
    // proves that its entries lead to its own chains after the move.
    for (uint32_t c = 0; c + 1 < unit.chains; ++c)
      EXPECT_EQ(CommandAt(FirstCommand(ChainOf(unit, static_cast<int>(c)))), VmJumpTt(static_cast<uint8_t>(u + 1)));
    const uint8_t* seq = ChainOf(unit, static_cast<int>(unit.chains - 1));
    EXPECT_EQ(seq[7], 0xC0);
    // Two commands per title: one to load the title number, two for each title that has a
    // successor, and one closing jump.
    EXPECT_EQ(GetBE16(seq + 0xEC), 2u * titles);
    EXPECT_EQ(CommandAt(seq + 0xF4), kVmGprm0FromTitle);
    EXPECT_EQ(CommandAt(seq + 0xF4 + 8), VmSetGprm1(1));
    // After title 1 the two registers are equal and title 2 follows. After title 2 the comparison
    // fails and the closing JumpTT 1 is reached, so the sequence wraps round.
    EXPECT_EQ(CommandAt(seq + 0xF4 + 16), VmJumpTtIfGprm0IsGprm1(2));
    EXPECT_EQ(CommandAt(seq + 0xF4 + 24), VmJumpTt(1));
    // The unit ends with its sequencer, exactly at the unit's end address.
    EXPECT_EQ(seq + 0xF4 + 16 * titles, unit.at + GetBE32(unit.at + 4) + 1);
  }
}

// The helper gives the first chain of a unit the byte 0x00, so the 0x82 checked here must have
// been written by the call. Unit 1 also has an entry chain in second place, yet the title menu is
// number 1.
TEST(TitleSequencer, ModeBMakesEveryFirstChainTheTitleMenuEntryAndMenusReturnToChainOne) {
  std::vector<uint8_t> table = MenuTable(2);
  const size_t source = table.size();
  table.resize(size_t{GrownMenuTableSectors(table, 1).value()} * kSector);
  MenuChainNumbers numbers;
  ASSERT_TRUE(AddTitleSequencer(table, source, 1, StateFor(MenuImportMode::kSubMenuAsTitleMenu), numbers));
  EXPECT_EQ(numbers.titleMenu, 1);
  for (int u = 0; u < 2; ++u) {
    EXPECT_EQ(table[8 + 8 * u + kPgciLuExists], 0x80);
    EXPECT_EQ(UnitOf(table, u).at[8], 0x82);
  }
  // One title: the sequencer holds GPRM0 = SPRM4 and JumpTT 1 only.
  const Unit first = UnitOf(table, 0);
  const uint8_t* seq = ChainOf(first, static_cast<int>(first.chains - 1));
  // With one title there is no successor to compare with: 2 * 1 = 2 commands.
  EXPECT_EQ(GetBE16(seq + 0xEC), 2u);
  EXPECT_EQ(CommandAt(seq + 0xF4 + 8), VmJumpTt(1));
}

// A title set's menu table that becomes the VMGM's: its chains' title-set jumps become title
// jumps, commands the VMGM cannot run become NOPs, the rest stays.
TEST(TitleSequencer, ModeBWritesTheChainsOfATitleSetsMenusInTheirVmgmForm) {
  // Three chains in two units, so the conversion has to go through the units and through the
  // chains in each of them.
  std::vector<uint8_t> table = MenuTable(2);  // chains: unit 0 one, unit 1 two
  const VmCommand before[] = {
      {0x30, 0x05, 0, 2, 0, 1, 0, 0},  // JumpVTS_PTT title 1, part 2
      {0x30, 0x03, 0, 0, 0, 3, 0, 0},  // JumpVTS_TT 3: the disc has two titles
      {0x20, 0x04, 0, 0, 0, 0, 0, 1},  // LinkPGCN 1
  };
  // The part number is dropped, as JumpTT names a title alone. The empty braces are eight zero
  // bytes, a NOP, for the jump to a title the disc does not have.
  const VmCommand after[] = {VmJumpTt(1), {}, {0x20, 0x04, 0, 0, 0, 0, 0, 1}};
  // Maps 0 to the chain of unit 0, and 1 and 2 to the two chains of unit 1. The const_cast is
  // allowed because the vector behind the pointer is not const.
  const auto commandOf = [&](int i) {
    const Unit u = UnitOf(table, i == 0 ? 0 : 1);
    return const_cast<uint8_t*>(FirstCommand(ChainOf(u, i == 0 ? 0 : i - 1)));
  };
  for (int i = 0; i < 3; ++i) std::memcpy(commandOf(i), before[i].data(), 8);
  MoveMenuChainsIntoVmgm(table, 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CommandAt(commandOf(i)), after[i]) << "command " << i;
}

// Each case breaks one field of an otherwise valid table of 820 bytes. The call must check the
// whole table before its first write, since a table refused halfway would be left with units
// already moved.
TEST(TitleSequencer, ATableThatDoesNotHoldTogetherIsRefusedUntouched) {
  std::vector<uint8_t> good = MenuTable(2);
  const size_t source = good.size();
  good.resize(size_t{GrownMenuTableSectors(good, 3).value()} * kSector);
  // `wide` tells a 32-bit address from a 16-bit count.
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool wide;
  };
  // With two units the entries take bytes 8 to 23, so a unit cannot start at 8. The second unit
  // starts at 16, before the first one at 24. 900 chains would need 7200 bytes of entries in a
  // unit of 268 bytes.
  const Case cases[] = {
      {"no units", 0, 0, false},
      {"end past the bytes read", 4, 0x7FFF, true},
      {"unit before the unit entries", 8 + 4, 8, true},
      {"units out of order", 16 + 4, 16, true},
      {"chains past the unit's end", GetBE32(good.data() + 12), 900, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> t = good;
    if (c.wide)
      PutBE32(t.data() + c.at, c.value);
    else
      PutBE16(t.data() + c.at, c.value);
    const std::vector<uint8_t> before = t;
    MenuChainNumbers numbers;
    EXPECT_FALSE(AddTitleSequencer(t, source, 3, StateFor(MenuImportMode::kTitleMenu), numbers));
    // Compares the whole buffer, including the free space behind the table.
    EXPECT_EQ(t, before);
  }
}

// One unit with one chain: 16 bytes of header and entry for the table, 16 for the unit and 0xF4 +
// 64 for the sequencer of four titles make 340 bytes, so the end address is 339. The 0xAA fill
// makes bytes that were not cleared visible.
TEST(TitleSequencer, AFreshTableHoldsOnlyTheSequencerAndCountMenuChainsReadsTheJaUnit) {
  std::vector<uint8_t> t(kSector, 0xAA);
  MenuChainNumbers numbers{5, 5};
  NewTitleMenuUnits(t, 4, numbers);
  // The sequencer is the one chain there is, so it also stands as the title menu chain.
  EXPECT_EQ(numbers.sequencer, 1);
  EXPECT_EQ(numbers.titleMenu, 1);
  EXPECT_EQ(GetBE32(t.data() + 4), 275u + 16 * 4);
  EXPECT_EQ(GetBE32(UnitOf(t, 0).at + 4), 259u + 16 * 4);
  EXPECT_EQ(t[276 + 16 * 4], 0);  // the rest of the sector is cleared
  EXPECT_EQ(CountMenuChains(t), 1);
  EXPECT_EQ(CountMenuChains(MenuTable(3)), 2);  // "en" has 1, "ja" 2, "fr" 3: the ja unit counts
  // Four bytes cannot hold even the table header; the answer is then 1 and not 0.
  EXPECT_EQ(CountMenuChains(std::vector<uint8_t>(4, 0)), 1);
}

// A VMGI image of two sectors with `titles` titles in TT_SRPT.
std::vector<uint8_t> Vmgi(int titles) {
  // Sector 0 holds the VMGI_MAT and sector 1 the title table. The sectors behind them stay zero,
  // and one test places a menu table at sector 2.
  std::vector<uint8_t> v(4 * kSector, 0);
  PutBE32(v.data() + kVmgiTtSrptSector, 1);
  PutBE16(v.data() + kSector, static_cast<uint32_t>(titles));
  return v;
}

// A new chain of one command starts at 0x400 and takes 252 bytes, so the VMGI_MAT then ends at
// 0x4FB. A kept chain stays at its own offset, here 0x500 to 0x5FB.
TEST(FirstPlay, EachSettingWritesItsChain) {
  std::vector<uint8_t> menu = Vmgi(5);
  const std::vector<uint8_t> own = ChainWith({0x30, 0x06, 0x00, 0x00, 0x00, 0x43, 0x00, 0x00});
  std::memcpy(menu.data() + 0x500, own.data(), own.size());
  PutBE32(menu.data() + kVmgiFirstPlayPgcStart, 0x500);
  PutBE32(menu.data() + kVmgiMatLastByte, 0x500 + static_cast<uint32_t>(own.size()) - 1);
  // The copy differs in the start address alone, so the fallback to JumpTT 1 is caused by the
  // address and not by the chain.
  std::vector<uint8_t> outside = menu;
  PutBE32(outside.data() + kVmgiFirstPlayPgcStart, 0x900);

  struct Case {
    const char* what;
    FirstPlaySetting setting;
    MenuImportMode mode;
    const std::vector<uint8_t>* menuSide;
    uint32_t start;
    uint32_t matEnd;
    VmCommand command;  // at the chain's first command
  };
  // The cases point at the two images above, which must live as long as the array.
  const Case cases[] = {
      {"keep: the menu side's chain",
       FirstPlaySetting::kKeepMenuSide,
       MenuImportMode::kTitleMenu,
       &menu,
       0x500,
       0x500 + static_cast<uint32_t>(own.size()) - 1,
       {0x30, 0x06, 0x00, 0x00, 0x00, 0x43, 0x00, 0x00}},
      {"keep, chain outside 0x400-0x7FF: JumpTT 1", FirstPlaySetting::kKeepMenuSide, MenuImportMode::kTitleMenu,
       &outside, 0x400, 0x4FB, VmJumpTt(1)},
      {"menu, mode A", FirstPlaySetting::kShowMenu, MenuImportMode::kTitleMenu, &menu, 0x400, 0x4FB,
       kVmJumpSsTitleMenu},
      {"menu, mode C", FirstPlaySetting::kShowMenu, MenuImportMode::kTitleAndSubMenu, &menu, 0x400, 0x4FB,
       kVmJumpSsRootMenu},
      {"title", FirstPlaySetting::kPlayTitle, MenuImportMode::kTitleMenu, &menu, 0x400, 0x4FB, VmJumpTt(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> out = Vmgi(5);
    // Fills the area of the first play chain with old bytes. The check that 0x7FF is zero then
    // shows that the area is cleared up to its end.
    std::memset(out.data() + 0x400, 0x77, 0x400);
    MenuImportState s = StateFor(c.mode);
    s.MI_FirstPlay = static_cast<int32_t>(c.setting);
    WriteFirstPlay(out, *c.menuSide, s);
    EXPECT_EQ(GetBE32(out.data() + kVmgiFirstPlayPgcStart), c.start);
    EXPECT_EQ(GetBE32(out.data() + kVmgiMatLastByte), c.matEnd);
    EXPECT_EQ(CommandAt(FirstCommand(out.data() + c.start)), c.command);
    EXPECT_EQ(out[0x7FF], 0);
  }
  std::vector<uint8_t> out = Vmgi(5);
  MenuImportState none = StateFor(MenuImportMode::kTitleMenu);
  none.MI_FirstPlay = static_cast<int32_t>(FirstPlaySetting::kNoAutoPlay);
  WriteFirstPlay(out, menu, none);
  // Without automatic play there is no chain: its address is 0 and the VMGI_MAT ends right before
  // 0x400.
  EXPECT_EQ(GetBE32(out.data() + kVmgiFirstPlayPgcStart), 0u);
  EXPECT_EQ(GetBE32(out.data() + kVmgiMatLastByte), 0x3FFu);
}

// MI_FirstTitle counts from zero, so 1 means title 2. 40 would be title 41 and is brought down to
// 3, the number of titles in the title table.
TEST(FirstTitle, JumpsOfTheFirstPlayAndWithTheFlagOfTheMenusTargetTheChosenTitleAtMostTheLast) {
  for (const auto& [chosen, expected] : {std::pair{1, 2}, std::pair{40, 3}}) {
    SCOPED_TRACE(chosen);
    std::vector<uint8_t> v = Vmgi(3);
    // JumpVTS_PTT keeps the title in byte 5 and the part in byte 3. The call replaces the title 7
    // and must leave part 2 alone.
    const std::vector<uint8_t> fp = ChainWith({0x30, 0x05, 0x00, 0x02, 0x00, 0x07, 0x00, 0x00});
    std::memcpy(v.data() + 0x400, fp.data(), fp.size());
    PutBE32(v.data() + kVmgiFirstPlayPgcStart, 0x400);
    const std::vector<uint8_t> menus = MenuTable(1);
    std::memcpy(v.data() + 2 * kSector, menus.data(), menus.size());
    PutBE32(v.data() + kVmgiVmgmPgciUtSector, 2);
    MenuImportState s = StateFor(MenuImportMode::kTitleAndSubMenu);
    s.MI_FirstTitle = chosen;
    // Copied before either call, so both runs start from the same image and differ in the flag
    // alone.
    std::vector<uint8_t> withoutMenus = v;
    RetargetFirstTitle(withoutMenus, s, false);
    RetargetFirstTitle(v, s, true);
    EXPECT_EQ(FirstCommand(v.data() + 0x400)[5], expected);
    EXPECT_EQ(FirstCommand(v.data() + 0x400)[3], 2) << "the part stays";
    // Cut at sector 2 because the offsets in a menu table count from its own start.
    const std::vector<uint8_t> grafted(v.begin() + 2 * kSector, v.end());
    const std::vector<uint8_t> kept(withoutMenus.begin() + 2 * kSector, withoutMenus.end());
    EXPECT_EQ(FirstCommand(ChainOf(UnitOf(grafted, 0), 0))[5], expected);
    EXPECT_EQ(FirstCommand(ChainOf(UnitOf(kept, 0), 0))[5], 1) << "menus untouched without the flag";
  }
  // JumpSS to a title set's menu gets the title and the title set.
  uint8_t jumpSs[8] = {0x30, 0x06, 0x00, 0x05, 0x05, 0x83, 0x00, 0x00};
  std::vector<uint8_t> v = Vmgi(2);
  const std::vector<uint8_t> fp = ChainWith(CommandAt(jumpSs));
  std::memcpy(v.data() + 0x400, fp.data(), fp.size());
  PutBE32(v.data() + kVmgiFirstPlayPgcStart, 0x400);
  MenuImportState s = StateFor(MenuImportMode::kTitleMenu);
  s.MI_FirstTitle = 1;
  RetargetFirstTitle(v, s, false);
  // The number 2 goes into both bytes, for the title and for the title set. The title entries of
  // this image are zero, so it cannot have been looked up there.
  EXPECT_EQ(CommandAt(FirstCommand(v.data() + 0x400)), (VmCommand{0x30, 0x06, 0x00, 0x02, 0x02, 0x83, 0x00, 0x00}));
}

// A VTSI image whose VTS_PGCIT (sector 2) holds one chain with one post command.
std::vector<uint8_t> Vtsi() {
  // The count of post commands is the second field of the command table header, and the pre count
  // stays 0. The post command therefore comes first, at 0xF4 of the chain.
  std::vector<uint8_t> v(3 * kSector, 0);
  PutBE32(v.data() + 0xCC, 2);
  uint8_t* pgcit = v.data() + 2 * kSector;
  PutBE16(pgcit, 1);
  // Chain addresses count from the start of the table: 0x10 is the first byte behind its header
  // and single entry.
  PutBE32(pgcit + 8 + 4, 0x10);
  uint8_t* pgc = pgcit + 0x10;
  PutBE16(pgc + 0xE4, 0xEC);
  PutBE16(pgc + 0xEC + 2, 1);
  std::memcpy(pgc + 0xF4, VmCallSsVmgmPgc(1).data(), 8);
  return v;
}

// The call gets 3 titles, chain 4 as the sequencer and chain 2 as the title menu, so the expected
// chain number tells which way was taken.
TEST(TitleEnd, ThePlayModeDecidesWhereEachTitleGoes) {
  struct Case {
    TitlePlayMode playMode;
    MenuImportMode mode;
    bool backToSub;
    int title;  // index of 3
    VmCommand expected;
  };
  // kNextTitle goes through the sequencer until the last title, which returns to the menu, while
  // kEndless sends the last title there too and so starts over. The return to the sub menu needs
  // both the switch and mode C; in mode A the switch is ignored and the title menu is called.
  const Case cases[] = {
      {TitlePlayMode::kNextTitle, MenuImportMode::kTitleMenu, false, 0, VmCallSsVmgmPgc(4)},
      {TitlePlayMode::kNextTitle, MenuImportMode::kTitleMenu, false, 2, VmCallSsVmgmPgc(2)},
      {TitlePlayMode::kEndless, MenuImportMode::kTitleMenu, false, 2, VmCallSsVmgmPgc(4)},
      {TitlePlayMode::kBackToMenu, MenuImportMode::kTitleMenu, false, 0, VmCallSsVmgmPgc(2)},
      {TitlePlayMode::kRepeat, MenuImportMode::kTitleMenu, false, 1, kVmRestartTitle},
      {TitlePlayMode::kNextTitle, MenuImportMode::kTitleAndSubMenu, true, 1, VmCallSsVmgmPgc(4)},
      {TitlePlayMode::kNextTitle, MenuImportMode::kTitleAndSubMenu, true, 2, kVmCallSsRootMenu},
      {TitlePlayMode::kBackToMenu, MenuImportMode::kTitleMenu, true, 0, VmCallSsVmgmPgc(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.playMode) << " mode " << static_cast<int>(c.mode) << " title "
                                    << c.title);
    std::vector<uint8_t> v = Vtsi();
    const std::optional<size_t> at = TitlePostCommandAt(v);
    // Sector 2 of the image, 0x10 into the table and 0xF4 into the chain: 4096 + 16 + 244 = 4356.
    // ASSERT is needed, as the optional is read below.
    ASSERT_EQ(at, 2 * kSector + 0x10 + 0xF4);
    MenuImportState s = StateFor(c.mode);
    s.MI_PlayMode = static_cast<int32_t>(c.playMode);
    s.MI_BackToSub = c.backToSub ? 1 : 0;
    SetTitleEndCommand(v, *at, c.title, 3, 4, 2, s);
    EXPECT_EQ(CommandAt(v.data() + *at), c.expected);
  }
  std::vector<uint8_t> noPost = Vtsi();
  // With the post count at 0 there is no command to replace, and the search gives no value instead
  // of the address where one would be.
  PutBE16(noPost.data() + 2 * kSector + 0x10 + 0xEC + 2, 0);
  EXPECT_FALSE(TitlePostCommandAt(noPost));
}

// Two places are covered: the forbidden user operations of the title chains, at byte 8 of each,
// and the menu flags of the language units.
TEST(MenuKeys, LocksAndFlagsFollowTheSwitches) {
  std::vector<uint8_t> v = Vtsi();
  MenuImportState s = StateFor(MenuImportMode::kTitleAndSubMenu);
  s.MI_NoTitleMenu = 1;
  s.MI_NoChapterMenu = 1;
  ASSERT_TRUE(SetMenuKeyLocks(v, true, s));
  // Bit 10 forbids the title menu key and bit 15 the chapter menu key: 0x0400 + 0x8000 = 0x8400.
  EXPECT_EQ(GetBE32(v.data() + 2 * kSector + 0x10 + 8), 0x00008400u);
  // Runs on the chain locked just before, so the zero shows that the locks are taken away and not
  // merely left out.
  ASSERT_TRUE(SetMenuKeyLocks(v, false, s));
  EXPECT_EQ(GetBE32(v.data() + 2 * kSector + 0x10 + 8), 0u);

  std::vector<uint8_t> table = MenuTable(2);
  table[8 + kPgciLuExists] = 0xF8;
  table[16 + kPgciLuExists] = 0x18;
  s.MI_NoAngleMenu = 1;
  s.MI_NoChapterMenu = 0;
  ClearMenuFlags(table, s);
  // Only the angle bit 0x10 goes: 0xF8 becomes 0xE8 and 0x18 becomes 0x08. MI_NoTitleMenu is still
  // set, yet bit 0x80 stays, and the chapter bit 0x08 stays because its switch is off again.
  EXPECT_EQ(table[8 + kPgciLuExists], 0xE8);
  EXPECT_EQ(table[16 + kPgciLuExists], 0x08);
}

}  // namespace
}  // namespace nemra
