// Menu VOBs for tests: NAV packs carrying a chosen button group, with a video pack after each.
#pragma once

#include <cstring>
#include <vector>

#include "format/nav_pack.h"
#include "menuimport/jump_target.h"
#include "support/stream_builder.h"

namespace nemra {

// One NAV pack's button commands, repeated in `packs` NAV packs in a row.
struct MenuPage {
  std::vector<NavCommand> buttons;
  int packs = 1;
};

inline void SetButtons(uint8_t* sector, const std::vector<NavCommand>& buttons) {
  sector[kPciHliBtnNs] = static_cast<uint8_t>(buttons.size());
  for (size_t i = 0; i < buttons.size() && i < kPciMaxButtons; ++i)
    std::memcpy(sector + kPciBtnIt + kPciBtnItSize * i + kPciBtnCmd, buttons[i].data(), kPciBtnCmdSize);
}

// The commands of every NAV pack of a stream, in order (buttons as the pack counts them).
inline std::vector<std::vector<NavCommand>> ButtonsOf(const uint8_t* bytes, size_t size) {
  std::vector<std::vector<NavCommand>> packs;
  for (size_t off = 0; off + kSectorSize <= size; off += kSectorSize) {
    const uint8_t* sector = bytes + off;
    if (!IsNavPack(sector)) continue;
    std::vector<NavCommand> buttons(sector[kPciHliBtnNs]);
    for (size_t i = 0; i < buttons.size() && i < kPciMaxButtons; ++i)
      std::memcpy(buttons[i].data(), sector + kPciBtnIt + kPciBtnItSize * i + kPciBtnCmd, kPciBtnCmdSize);
    packs.push_back(buttons);
  }
  return packs;
}

inline StreamBuilder BuildMenuVob(const std::vector<MenuPage>& pages) {
  StreamBuilder vob;
  uint32_t scr = 0;
  for (const MenuPage& page : pages)
    for (int p = 0; p < page.packs; ++p) {
      SetButtons(vob.sector(vob.AppendNavPack({.scr = scr})), page.buttons);
      vob.AppendVideoPack(scr + 100);
      scr += 45000;
    }
  return vob;
}

// Commands as the discs carry them.
inline NavCommand JumpTT(int n) { return {0x30, 0x02, 0, 0, 0, static_cast<uint8_t>(n), 0, 0}; }
inline NavCommand SetStn(uint8_t audio) { return {0x51, 0x01, 0, audio, 0, 0, 0, 0x01}; }
inline NavCommand SetGprm(uint8_t value) { return {0x71, 0x00, 0, 0x01, 0, value, 0, 0}; }
inline NavCommand Nop() { return {0, 0, 0, 0, 0, 0, 0, 0}; }

}  // namespace nemra
