// The information-file images of a menu import, built from the images read: a title set's
// VTSI without menus or with grafted ones, and the video manager with grafted menus. Pure:
// no file is read or written. Both sides' images are outside input; every table is checked
// against the bytes read before it is moved.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "menuimport/menu_chains.h"

namespace nemra {

struct MenuImportState;

// Which image did not hold together.
enum class ImageFault { kNone, kOutput, kSource };

// The main side's VTSI `in` without its menus into `out`: the menu tables dropped, the others
// moved up from sector 1, the title chain's key locks cleared, the menu attributes reset.
// titleVobSectors are the sectors of the title set's VOBs. The VTSI's sector count L, or
// nullopt when `in` does not hold together or the result does not fit `out`.
std::optional<uint32_t> BuildVtsiWithoutMenus(std::span<const uint8_t> in, std::span<uint8_t> out,
                                              uint32_t titleVobSectors, const MenuImportState& state);

// The output's VTSI with the menu tables and attributes of the menu side's VTSI, the key locks
// and menu flags of the state. The post command is left to the caller.
struct VtsiGraft {
  ImageFault fault = ImageFault::kNone;
  uint32_t sectors = 0;  // L
};
VtsiGraft BuildVtsiWithMenus(std::span<const uint8_t> outVtsi, std::span<const uint8_t> menuVtsi,
                             std::span<uint8_t> out, uint32_t menuVobSectors, uint32_t titleVobSectors,
                             const MenuImportState& state);

// The sources of a grafted video manager.
struct VmgiGraftInput {
  std::span<const uint8_t> outVmgi;  // the output's VIDEO_TS.IFO as read
  std::span<const uint8_t> source;   // the menu side's VIDEO_TS.IFO (A, C) or VTS_xx_0.IFO (B)
  bool sourceIsVtsi = false;
  std::span<const uint8_t> menuVmgi;  // the menu side's VIDEO_TS.IFO for its first play; may be empty
  uint32_t menuVobSectors = 0;
  bool menuVob = false;  // a menu VOB is grafted
};
struct VmgiGraft {
  ImageFault fault = ImageFault::kNone;
  uint32_t sectors = 0;  // f
  int titles = 0;        // N
  MenuChainNumbers numbers;
};
VmgiGraft BuildGraftedVmgi(const VmgiGraftInput& in, std::span<uint8_t> out, const MenuImportState& state);

// The titles of a VMGI image (TT_SRPT at sector 1): 1 … 99 with their entries inside the
// image, else nullopt.
std::optional<int> VmgiTitleCount(std::span<const uint8_t> vmgi);

// Sets TT_SRPT's title-set start sectors: title set j starts where the ones before it end,
// the first at `first`; sectors[j - 1] is title set j's size. False when TT_SRPT is unreadable.
bool SetTitleSetStarts(std::span<uint8_t> vmgi, uint32_t first, std::span<const uint64_t> sectors);

}  // namespace nemra
