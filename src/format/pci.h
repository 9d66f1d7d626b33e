// The presentation control information (PCI) packet of a NAV pack, at its offsets within the
// 2048-byte pack (PCI data from 0x2D). All multi-byte fields are big-endian.
#pragma once

#include <cstddef>

namespace nemra {

// PCI_GI and the non-seamless angle table.
constexpr size_t kPciNvPckLbn = 0x2D;    // 4: sector of this pack in the title
constexpr size_t kPciVobuUopCtl = 0x35;  // 4: prohibited user operations
constexpr size_t kPciVobuSPtm = 0x39;    // 4: VOBU_S_PTM, first video presentation time (90 kHz)
constexpr size_t kPciVobuEPtm = 0x3D;    // 4: VOBU_E_PTM, end of the VOBU's presentation (90 kHz)
constexpr size_t kPciCEltm = 0x45;       // 4: C_ELTM, cell elapsed time code; zero at a cell's first VOBU
constexpr size_t kPciNsmlAgli = 0x69;    // NSML_AGLI: 9 angle cell addresses
constexpr size_t kPciNsmlAgliLen = 36;

// HLI, the highlight information of a menu page: HLI_GI, three button colour entries, then the
// button table of BTN_NS entries, each ending in the button's navigation command.
constexpr size_t kPciHliBtnNs = 0x9E;  // 1: number of buttons
constexpr size_t kPciBtnIt = 0xBB;     // BTNIT, the first button entry
constexpr size_t kPciBtnItSize = 18;   // bytes per button entry
constexpr size_t kPciBtnCmd = 10;      // 8: the button's command, within its entry
constexpr size_t kPciBtnCmdSize = 8;
constexpr size_t kPciMaxButtons = 36;  // entries the table has room for

}  // namespace nemra
