/*
 * Edits DVD information-file images in memory so that grafted menus, the first-play chain and the
 * titles call one another. Menu chain tables pass through ReadUnits first, and the command walkers
 * and AddTitleSequencer build on the offsets it has checked. AddTitleSequencer needs a buffer
 * already enlarged to the size GrownMenuTableSectors works out, and it yields the chain numbers
 * that SetTitleEndCommand takes. That function writes at the offset TitlePostCommandAt finds.
 * Retargeting and the move into the VMGM share one walker and differ in what they do to each
 * command.
 */
#include "menuimport/menu_chains.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "format/byte_order.h"
#include "format/first_play_pgc.h"
#include "format/pgc.h"
#include "format/pgci_ut.h"
#include "format/pgcit.h"
#include "format/title_sequencer.h"
#include "format/vm_command.h"
#include "format/vmgi_mat.h"
#include "format/vtsi_mat.h"
#include "menuimport/menu_import.h"
#include "menuimport/vmgm_command.h"
#include "workspace/menu_import_state.h"

namespace nemra {
namespace {

constexpr size_t kSector = 2048;
constexpr uint8_t kEntryChain = 0x80;       // category byte: bit 7 = entry chain
constexpr uint8_t kTitleMenuEntry = 0x82;   // entry chain of the title menu
constexpr uint8_t kTitleMenuExists = 0x80;  // menu-existence byte of a VMGM unit
constexpr uint8_t kAngleMenuExists = 0x10;
constexpr uint8_t kChapterMenuExists = 0x08;
// The three masks are bits 10, 14 and 15 of the chain's prohibited-operations word; a set bit
// makes the player refuse that menu key.
constexpr uint32_t kUopTitleMenuCall = 0x00000400;
constexpr uint32_t kUopAngleMenuCall = 0x00004000;
constexpr uint32_t kUopChapterMenuCall = 0x00008000;
constexpr size_t kFirstPlayEnd = 0x7FF;  // the first-play chain lies in 0x400-0x7FF
// The top two bits of the last byte carry the frame rate, 11 meaning 30 fps; the time itself is
// zero.
constexpr TimeCode kZeroTime30 = {0x00, 0x00, 0x00, 0xC0};

MenuImportMode ModeOf(const MenuImportState& s) { return static_cast<MenuImportMode>(s.MI_Mode); }
bool SubMenuMode(const MenuImportState& s) { return GraftsSubMenus(s.MI_Mode); }

// A language unit of a menu chain table as found: where it lies, its room up to the next unit,
// its chains and its end address.
struct LanguageUnit {
  // Counted from the start of the table, whereas bytes is counted from the start of the unit and
  // may be smaller than room.
  size_t offset = 0;
  size_t room = 0;
  uint32_t chains = 0;
  size_t bytes = 0;  // end address + 1
  bool ja = false;
};

// The units of a PGCI_UT whose first `bytes` bytes are given, in order; nullopt when they do
// not hold together (a unit outside the table, units out of order, chain entries past a
// unit's end, a unit larger than its room).
std::optional<std::vector<LanguageUnit>> ReadUnits(const uint8_t* t, size_t bytes) {
  if (bytes < kPgciUtHeaderSize) return std::nullopt;
  const uint32_t count = GetBE16(t + kPgciUtNrOfLus);
  // Widened before adding 1, so that a last address of 0xFFFFFFFF does not wrap to 0 where size_t
  // has 64 bits.
  const size_t end = size_t{GetBE32(t + kPgciUtLastByte)} + 1;
  const size_t header = kPgciUtHeaderSize + size_t{count} * kPgciLuSize;
  if (count == 0 || end > bytes || header > end) return std::nullopt;
  std::vector<LanguageUnit> units(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* lu = t + kPgciUtHeaderSize + size_t{i} * kPgciLuSize;
    units[i].offset = GetBE32(lu + kPgciLuStartByte);
    units[i].ja = lu[kPgciLuLangCode] == 'j' && lu[kPgciLuLangCode + 1] == 'a';
    // Keeps the unit's own header inside the table, which the second loop relies on when it reads
    // the chain count and end address.
    if (units[i].offset < header || units[i].offset + kPgcitHeaderSize > end) return std::nullopt;
    if (i > 0 && units[i].offset <= units[i - 1].offset) return std::nullopt;
  }
  // A second pass, because a unit's room depends on the next unit's offset; the first pass has
  // shown the offsets to rise, so the subtraction cannot go below zero.
  for (uint32_t i = 0; i < count; ++i) {
    LanguageUnit& u = units[i];
    u.room = (i + 1 < count ? units[i + 1].offset : end) - u.offset;
    u.chains = GetBE16(t + u.offset + kPgcitNrOfPgci);
    u.bytes = size_t{GetBE32(t + u.offset + kPgcitLastByte)} + 1;
    if (u.bytes > u.room || kPgcitHeaderSize + size_t{u.chains} * kPgciSrpSize > u.bytes) return std::nullopt;
    // AddTitleSequencer stores the count plus one in 16 bits, so a full count is refused here.
    if (u.chains >= 0xFFFF) return std::nullopt;
  }
  return units;
}

void PutCommand(uint8_t* at, const VmCommand& c) { std::memcpy(at, c.data(), c.size()); }

// Points one command at title m when it jumps to a title or a title set's menu.
void RetargetCommand(uint8_t* c, uint8_t m) {
  if (c[0] != kVmJumpGroup) return;
  const uint8_t kind = c[kVmJumpKind] & 0x0F;
  if (kind == kVmJumpTt || kind == kVmJumpVtsTt || kind == kVmJumpVtsPtt) {
    c[kVmJumpTitle] = m;
  } else if (kind == kVmJumpSs && c[kVmJumpSsTarget] >= kVmJumpSsVtsmFirst && c[kVmJumpSsTarget] <= kVmJumpSsVtsmLast) {
    // Title and title set get the same number, which takes title m to be in title set m.
    c[kVmJumpSsTitle] = m;
    c[kVmJumpSsTitleSet] = m;
  }
}

// Calls f on every command of the chain at `pgc` (`room` bytes up to the end of what holds it).
template <typename F>
void ForEachChainCommand(uint8_t* pgc, size_t room, F f) {
  if (room < kPgcGeneralInfoSize) return;
  const size_t table = GetBE16(pgc + kPgcCommandTableOffset);
  // Offset 0 means the chain has no commands.
  if (table == 0 || table + kPgcCmdHeaderSize > room) return;
  const size_t last = GetBE16(pgc + table + kPgcCmdLastByte);
  // The last address is counted from the command table's start and cut to room, so a damaged value
  // cannot lead outside; an incomplete command at the end is not passed to f.
  const size_t end = std::min(table + last + 1, room);
  for (size_t at = table + kPgcCmdHeaderSize; at + kVmCommandSize <= end; at += kVmCommandSize) f(pgc + at);
}

void RetargetChain(uint8_t* pgc, size_t room, uint8_t m) {
  ForEachChainCommand(pgc, room, [m](uint8_t* c) { RetargetCommand(c, m); });
}

// Calls f on every command of every chain of the menu table at `t` (`bytes` bytes).
template <typename F>
void ForEachMenuCommand(uint8_t* t, size_t bytes, F f) {
  const std::optional<std::vector<LanguageUnit>> units = ReadUnits(t, bytes);
  if (!units) return;
  for (const LanguageUnit& u : *units)
    for (uint32_t c = 0; c < u.chains; ++c) {
      const size_t pgc = GetBE32(t + u.offset + PgciSrpPosition(c + 1) + kPgciSrpPgcStartByte);
      // Chain addresses count from the unit's start. An entry pointing past the unit's end is
      // skipped and the other chains are still walked.
      if (pgc < u.bytes) ForEachChainCommand(t + u.offset + pgc, u.bytes - pgc, f);
    }
}

}  // namespace

std::optional<uint32_t> GrownMenuTableSectors(std::span<const uint8_t> table, int titles) {
  if (table.size() < kPgciUtHeaderSize) return std::nullopt;
  const uint64_t units = GetBE16(table.data() + kPgciUtNrOfLus);
  const uint64_t end = GetBE32(table.data() + kPgciUtLastByte);
  // Adding a full sector to a last address before dividing gives the number of sectors that hold
  // it. With 10 titles, 2 units and end address 5000: 5000 + 412 × 2 + 2048 = 7872, which makes 3
  // sectors.
  const uint64_t grown = end + (16 * static_cast<uint64_t>(titles) + 252) * units + kSector;
  return static_cast<uint32_t>(std::min<uint64_t>(grown / kSector, UINT32_MAX));
}

bool AddTitleSequencer(std::span<uint8_t> table, size_t sourceBytes, int titles, const MenuImportState& state,
                       MenuChainNumbers& numbers) {
  uint8_t* t = table.data();
  const std::optional<std::vector<LanguageUnit>> read = ReadUnits(t, std::min(sourceBytes, table.size()));
  if (!read) return false;
  const std::vector<LanguageUnit>& units = *read;
  const size_t r = TitleSequencerSize(titles);
  const size_t step = r + kPgciSrpSize;
  const size_t end = size_t{GetBE32(t + kPgciUtLastByte)} + 1;
  // The last check before the first write; a refusal placed after this point would leave the table
  // half changed.
  if (end + step * units.size() > table.size()) return false;

  for (size_t i = 0; i < units.size(); ++i) {
    uint8_t* lu = t + kPgciUtHeaderSize + i * kPgciLuSize;
    if (ModeOf(state) == MenuImportMode::kSubMenuAsTitleMenu) lu[kPgciLuExists] = kTitleMenuExists;
    if (SubMenuMode(state) && state.MI_NoTitleMenu == 1) lu[kPgciLuExists] = 0;
  }
  // Room for one chain entry and one sequencer per unit: unit i moves (r + 8) × i further on.
  for (size_t i = units.size(); i-- > 1;) {
    // The last unit goes first, since each moves to a higher address and would otherwise overwrite
    // a successor not yet moved. Unit 0 stays where it is.
    std::memmove(t + units[i].offset + step * i, t + units[i].offset, units[i].room);
    PutBE32(t + kPgciUtHeaderSize + i * kPgciLuSize + kPgciLuStartByte,
            static_cast<uint32_t>(units[i].offset + step * i));
  }
  PutBE32(t + kPgciUtLastByte, static_cast<uint32_t>(end + step * units.size() - 1));

  for (size_t i = 0; i < units.size(); ++i) {
    const LanguageUnit& u = units[i];
    // units still holds the offsets from before the move, so the shift is added again here.
    uint8_t* unit = t + u.offset + step * i;
    const uint32_t chains = u.chains;
    const size_t entriesEnd = kPgcitHeaderSize + size_t{chains} * kPgciSrpSize;
    // The first unit sets the numbers and a later "ja" unit replaces them. The sequencer is
    // appended, so after 4 chains it is number 5; the title menu gets that number too unless an
    // entry chain is found.
    if (i == 0 || u.ja) {
      numbers.sequencer = static_cast<int>(chains) + 1;
      numbers.titleMenu = static_cast<int>(chains) + 1;
      for (uint32_t c = 0; c < chains; ++c)
        if (unit[PgciSrpPosition(c + 1) + kPgciSrpCategory] & kEntryChain) {
          numbers.titleMenu = static_cast<int>(c) + 1;
          break;
        }
    }
    // Opens a slot of one entry behind the entry list by pushing the chain data back. Every chain
    // address in the unit grows by the same amount, which the loop below makes good.
    std::memmove(unit + entriesEnd + kPgciSrpSize, unit + entriesEnd, u.bytes - entriesEnd);
    uint8_t* entry = unit + entriesEnd;
    std::memset(entry, 0, kPgciSrpSize);
    PutBE32(entry + kPgciSrpPgcStartByte, static_cast<uint32_t>(u.bytes + kPgciSrpSize));
    if (ModeOf(state) == MenuImportMode::kSubMenuAsTitleMenu) {
      // In a unit without chains, position 1 is the sequencer's entry just written.
      unit[PgciSrpPosition(1) + kPgciSrpCategory] = kTitleMenuEntry;
      numbers.titleMenu = 1;
    }
    std::memset(unit + PgciSrpPosition(1) + 1, 0, 3);
    // Covers the old entries alone; the new entry already holds its shifted address and must not
    // be moved twice.
    for (uint32_t c = 0; c < chains; ++c) {
      uint8_t* start = unit + PgciSrpPosition(c + 1) + kPgciSrpPgcStartByte;
      PutBE32(start, GetBE32(start) + static_cast<uint32_t>(kPgciSrpSize));
    }
    // step is the entry plus the sequencer: a unit of 1000 bytes with a 400-byte sequencer ends at
    // address 1407, and the sequencer starts at 1008.
    PutBE32(unit + kPgcitLastByte, static_cast<uint32_t>(u.bytes + step - 1));
    PutBE16(unit + kPgcitNrOfPgci, chains + 1);
    // This fits because the next unit moved one step further than this one, leaving exactly that
    // much extra room.
    uint8_t* sequencer = unit + u.bytes + kPgciSrpSize;
    std::memset(sequencer, 0, r);
    PutTitleSequencer(sequencer, titles, kZeroTime30);
  }
  return true;
}

void NewTitleMenuUnits(std::span<uint8_t> table, int titles, MenuChainNumbers& numbers) {
  std::memset(table.data(), 0, std::min(table.size(), kSector));
  PutSequencerMenuTable(table.data(), titles, kZeroTime30);
  // The sequencer is the sole chain, so it also serves as the title menu.
  numbers = {1, 1};
}

// Has to pick the same unit as AddTitleSequencer, the last "ja" one winning. On a table already
// grown, the count includes the sequencer.
int CountMenuChains(std::span<const uint8_t> table) {
  const std::optional<std::vector<LanguageUnit>> units = ReadUnits(table.data(), table.size());
  if (!units) return 1;
  int chains = static_cast<int>((*units)[0].chains);
  for (size_t i = 1; i < units->size(); ++i)
    if ((*units)[i].ja) chains = static_cast<int>((*units)[i].chains);
  return chains;
}

void WriteFirstPlay(std::span<uint8_t> vmgi, std::span<const uint8_t> menuVmgi, const MenuImportState& state) {
  if (vmgi.size() < kSector) return;
  uint8_t* v = vmgi.data();
  std::memset(v + kVmgiFirstPlayPgc, 0, kFirstPlayEnd + 1 - kVmgiFirstPlayPgc);
  switch (static_cast<FirstPlaySetting>(state.MI_FirstPlay)) {
    case FirstPlaySetting::kKeepMenuSide:
      // The copy below reads up to 0x7FF, so the menu image must hold that whole sector.
      if (menuVmgi.size() > kFirstPlayEnd) {
        const uint32_t start = GetBE32(menuVmgi.data() + kVmgiFirstPlayPgcStart);
        const uint32_t matEnd = GetBE32(menuVmgi.data() + kVmgiMatLastByte);
        // The chain must lie within the sector after VMGI_MAT, as it is copied from there.
        if (start >= kVmgiFirstPlayPgc && start <= kFirstPlayEnd && matEnd >= start && matEnd <= kFirstPlayEnd) {
          // The chain keeps its offset in the output, so both addresses are taken over unchanged.
          PutBE32(v + kVmgiMatLastByte, matEnd);
          PutBE32(v + kVmgiFirstPlayPgcStart, start);
          std::memcpy(v + start, menuVmgi.data() + start, kFirstPlayEnd + 1 - start);
          return;
        }
      }
      // Without a usable chain this falls back to playing title 1, a jump RetargetFirstTitle can
      // later point elsewhere.
      PutFirstPlayPgc(v, VmJumpTt(1));
      return;
    case FirstPlaySetting::kShowMenu:
      PutFirstPlayPgc(v, SubMenuMode(state) ? kVmJumpSsRootMenu : kVmJumpSsTitleMenu);
      return;
    case FirstPlaySetting::kNoAutoPlay:
      // Start address 0 means no first-play chain, and the table's end moves back to just before
      // the cleared area.
      PutBE32(v + kVmgiFirstPlayPgcStart, 0);
      PutBE32(v + kVmgiMatLastByte, kVmgiFirstPlayPgc - 1);
      return;
    case FirstPlaySetting::kPlayTitle:
    default:
      PutFirstPlayPgc(v, VmJumpTt(1));
      return;
  }
}

void RetargetFirstTitle(std::span<uint8_t> vmgi, const MenuImportState& state, bool menusToo) {
  uint8_t* v = vmgi.data();
  // The title count is read from the start of the second sector, so two sectors are needed.
  if (vmgi.size() < 2 * kSector) return;
  const int titles = static_cast<int>(GetBE16(v + kSector));
  const int chosen = std::max(state.MI_FirstTitle, 0) + 1;
  // With 3 titles and MI_FirstTitle 7 this is min(3, 8) = 3; a count of 0 still gives title 1.
  const auto m = static_cast<uint8_t>(std::clamp(std::min(titles, chosen), 1, 99));
  const uint32_t first = GetBE32(v + kVmgiFirstPlayPgcStart);
  if (first >= kVmgiFirstPlayPgc && first <= kFirstPlayEnd) RetargetChain(v + first, kFirstPlayEnd + 1 - first, m);
  if (!menusToo) return;
  const size_t at = size_t{GetBE32(v + kVmgiVmgmPgciUtSector)} * kSector;
  if (at == 0 || at >= vmgi.size()) return;
  ForEachMenuCommand(v + at, vmgi.size() - at, [m](uint8_t* c) { RetargetCommand(c, m); });
}

void MoveMenuChainsIntoVmgm(std::span<uint8_t> table, int titles) {
  ForEachMenuCommand(table.data(), table.size(), [titles](uint8_t* c) {
    // The new form is built in a separate array before it overwrites its source. Its length is the
    // same, so no address in the table changes.
    const NavCommand legal = VmgmFormOf(c, titles);
    std::memcpy(c, legal.data(), legal.size());
  });
}

std::optional<size_t> TitlePostCommandAt(std::span<const uint8_t> vtsi) {
  const uint8_t* v = vtsi.data();
  if (vtsi.size() < kSector) return std::nullopt;
  const size_t pgcit = size_t{GetBE32(v + kVtsiVtsPgcitSector)} * kSector;
  // Position 2 is where the first chain's entry ends, so this makes sure the entry can be read.
  if (pgcit == 0 || pgcit + PgciSrpPosition(2) > vtsi.size() || GetBE16(v + pgcit + kPgcitNrOfPgci) < 1)
    return std::nullopt;
  const size_t pgc = pgcit + GetBE32(v + pgcit + PgciSrpPosition(1) + kPgciSrpPgcStartByte);
  if (pgc + kPgcGeneralInfoSize > vtsi.size()) return std::nullopt;
  const size_t table = GetBE16(v + pgc + kPgcCommandTableOffset);
  if (table == 0 || pgc + table + kPgcCmdHeaderSize > vtsi.size()) return std::nullopt;
  if (GetBE16(v + pgc + table + kPgcCmdNrOfPost) < 1) return std::nullopt;
  // Post commands follow the pre commands directly: with 2 pre commands the first post command
  // lies 16 bytes behind the command table's header.
  const size_t at = pgc + table + kPgcCmdHeaderSize + GetBE16(v + pgc + table + kPgcCmdNrOfPre) * kVmCommandSize;
  if (at + kVmCommandSize > vtsi.size()) return std::nullopt;
  return at;
}

void SetTitleEndCommand(std::span<uint8_t> vtsi, size_t at, int titleIndex, int titleCount, int sequencer,
                        int titleMenu, const MenuImportState& state) {
  uint8_t* c = vtsi.data() + at;
  const auto mode = static_cast<TitlePlayMode>(state.MI_PlayMode);
  if (mode == TitlePlayMode::kRepeat) {
    PutCommand(c, kVmRestartTitle);
  } else if (mode == TitlePlayMode::kEndless || (mode == TitlePlayMode::kNextTitle && titleIndex < titleCount - 1)) {
    PutCommand(c, VmCallSsVmgmPgc(static_cast<uint8_t>(sequencer)));
  } else if (SubMenuMode(state) && state.MI_BackToSub == 1) {
    PutCommand(c, kVmCallSsRootMenu);
  } else {
    PutCommand(c, VmCallSsVmgmPgc(static_cast<uint8_t>(titleMenu)));
  }
}

bool SetMenuKeyLocks(std::span<uint8_t> vtsi, bool on, const MenuImportState& state) {
  uint8_t* v = vtsi.data();
  if (vtsi.size() < kSector) return false;
  const size_t pgcit = size_t{GetBE32(v + kVtsiVtsPgcitSector)} * kSector;
  if (pgcit == 0 || pgcit + PgciSrpPosition(2) > vtsi.size() || GetBE16(v + pgcit + kPgcitNrOfPgci) < 1) return false;
  const size_t pgc = pgcit + GetBE32(v + pgcit + PgciSrpPosition(1) + kPgciSrpPgcStartByte);
  if (pgc + kPgcProhibitedOps + 4 > vtsi.size()) return false;
  uint32_t uops = 0;
  if (on) {
    if (state.MI_NoTitleMenu == 1) uops |= kUopTitleMenuCall;
    if (state.MI_NoAngleMenu == 1) uops |= kUopAngleMenuCall;
    if (state.MI_NoChapterMenu == 1) uops |= kUopChapterMenuCall;
  }
  // The whole word is replaced, so prohibitions the title chain had before are dropped, not
  // merged.
  PutBE32(v + pgc + kPgcProhibitedOps, uops);
  return true;
}

void ClearMenuFlags(std::span<uint8_t> table, const MenuImportState& state) {
  if (table.size() < kPgciUtHeaderSize) return;
  const size_t units = GetBE16(table.data() + kPgciUtNrOfLus);
  // Bounded by both the unit count and the bytes given, so a table cut short is edited as far as
  // its entries reach.
  for (size_t i = 0; i < units && kPgciUtHeaderSize + (i + 1) * kPgciLuSize <= table.size(); ++i) {
    uint8_t& exists = table[kPgciUtHeaderSize + i * kPgciLuSize + kPgciLuExists];
    // The other flags stay: 0xB8 with both menus removed becomes 0xA0.
    if (state.MI_NoAngleMenu == 1) exists &= static_cast<uint8_t>(~kAngleMenuExists);
    if (state.MI_NoChapterMenu == 1) exists &= static_cast<uint8_t>(~kChapterMenuExists);
  }
}

}  // namespace nemra
