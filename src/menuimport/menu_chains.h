// The program chains and navigation commands that tie grafted menus, the first-play chain and
// the titles together. Every operation edits information-file images in place and reads no
// file; images from the menu side are outside input, so each walk is bounded by the bytes
// given and a table that does not hold together is refused before anything is changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace nemra {

struct MenuImportState;

// The chain numbers (1-based, within a language unit) that the titles' end commands call:
// the title sequencer and the title menu. Both start at 1 for every import.
struct MenuChainNumbers {
  int sequencer = 1;
  int titleMenu = 1;
};

// Bytes a menu chain table from the menu side needs once AddTitleSequencer has grown it, in
// whole sectors: ⌊(end address + (16N + 252) × language units + 2048) / 2048⌋. nullopt when
// the header does not lie in `table`.
std::optional<uint32_t> GrownMenuTableSectors(std::span<const uint8_t> table, int titles);

// Adds the title sequencer to every language unit of a VMGM_PGCI_UT copied from the menu side.
// `table` spans the room GrownMenuTableSectors gives; `sourceBytes` is how many of its bytes
// came from the menu side. Mode B makes every unit's first chain the title menu's entry; modes
// C and D with MI_NoTitleMenu clear the units' menu-existence bytes. Sets both numbers. False
// (table untouched) when the table's units or chains do not hold together.
bool AddTitleSequencer(std::span<uint8_t> table, size_t sourceBytes, int titles, const MenuImportState& state,
                       MenuChainNumbers& numbers);

// A fresh VMGM_PGCI_UT holding only the sequencer, for a menu side without one: clears one
// sector at `table` (at least one sector long) and sets both numbers to 1.
void NewTitleMenuUnits(std::span<uint8_t> table, int titles, MenuChainNumbers& numbers);

// The chains of the unit the two operations above treat as the main one: the first unit's,
// replaced by that of any later unit in "ja". 1 when the table cannot be read.
int CountMenuChains(std::span<const uint8_t> table);

// The first-play chain of the output VMGI by MI_FirstPlay; menuVmgi is the menu side's VMGI
// (empty when there is none). Bytes 0x400-0x7FF are cleared first. An image shorter than its
// first sector is left alone.
void WriteFirstPlay(std::span<uint8_t> vmgi, std::span<const uint8_t> menuVmgi, const MenuImportState& state);

// Points every jump of the first-play chain (and with menusToo of every chain of the
// VMGM_PGCI_UT) at title min(titles, MI_FirstTitle + 1).
void RetargetFirstTitle(std::span<uint8_t> vmgi, const MenuImportState& state, bool menusToo);

// Where the first post command of the title chain (VTS_PGCIT's first chain) lies in a VTSI
// image; nullopt when the chain has none or its tables lie outside the image.
std::optional<size_t> TitlePostCommandAt(std::span<const uint8_t> vtsi);

// The command that ends title titleIndex (0-based) of titleCount, by MI_PlayMode, written over
// the post command at `at`.
void SetTitleEndCommand(std::span<uint8_t> vtsi, size_t at, int titleIndex, int titleCount, int sequencer,
                        int titleMenu, const MenuImportState& state);

// The title chain's prohibited user operations: 0, or with `on` the menu keys the state locks.
// False when the VTSI has no readable title chain.
bool SetMenuKeyLocks(std::span<uint8_t> vtsi, bool on, const MenuImportState& state);

// Writes every command of the chains of a title set's menu table that becomes the VMGM's in
// its VMGM form (VmgmFormOf) for a disc of `titles` titles. A table whose units do not hold
// together is left as it is.
void MoveMenuChainsIntoVmgm(std::span<uint8_t> table, int titles);

// Clears the angle and chapter menu flags of every language unit of a VTSM_PGCI_UT as
// MI_NoAngleMenu and MI_NoChapterMenu say.
void ClearMenuFlags(std::span<uint8_t> table, const MenuImportState& state);

}  // namespace nemra
