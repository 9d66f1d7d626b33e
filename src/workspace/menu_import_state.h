// The menu import's settings and jump tables, kept in projects as one 80,876-byte image
// (little-endian, as the host's structs are).
#pragma once

#include <cstddef>
#include <cstdint>

#include "workspace/path_field.h"

namespace nemra {

constexpr size_t kMenuImportStateSize = 80876;
constexpr int kJumpTables = 2;          // 0 = title menu, 1 = sub menu
constexpr int kMaxMenuCommands = 2000;  // per jump table
constexpr size_t kMenuCommandBytes = 8;
constexpr int32_t kJumpTableRowsPerPage = 10;
constexpr int32_t kJumpTableLastPage = 199;   // pages 0 ... 199
constexpr int32_t kMenuImportTitleSets = 99;  // menu-side and target title sets 1 ... 99

#pragma pack(push, 1)
// One collected button command: where its button group was first met, how many NAV packs in a
// row carry the same group (only the group's first record counts), and the command itself.
struct MenuCommandRecord {
  uint32_t sector;  // NAV pack sector, counted from 0 in the menu VOB
  uint16_t repeat;
  uint8_t command[kMenuCommandBytes];
};

struct MenuImportState {
  int32_t MI_Mode;  // 0 = A, 1 = B, 2 = C, 3 = D
  int32_t MI_SubOption;
  int32_t MI_OtherMaker;
  int32_t reserved[3];
  int32_t MI_MenuVts;  // 0-based menu-side title set (B, C)
  int32_t MI_Table;    // jump table shown: 0 = title menu, 1 = sub menu
  PathField MI_MenuDir;
  PathField MI_MainDir;
  PathField MI_OutDir;
  int32_t MI_FollowMain;
  int32_t MI_Overwrite;
  int32_t MI_FirstPlay;   // 0 keep, 1 menu, 2 title, 3 none
  int32_t MI_PlayMode;    // 0 next, 1 endless, 2 menu, 3 repeat
  int32_t MI_FirstTitle;  // 0-based
  int32_t MI_NoTitleMenu;
  int32_t MI_NoAngleMenu;
  int32_t MI_NoChapterMenu;
  int32_t MI_BackToSub;
  int32_t MI_Page[kJumpTables];
  int32_t MI_CmdCount[kJumpTables];
  int16_t MI_Target[kJumpTables][kMaxMenuCommands];
  MenuCommandRecord MI_Cmd[kJumpTables][kMaxMenuCommands];
  int32_t MI_Filter;
  int32_t MI_Shown[kJumpTables][kMaxMenuCommands];
  int32_t MI_ShownCount[kJumpTables];
};
#pragma pack(pop)

static_assert(sizeof(MenuCommandRecord) == 14);
static_assert(sizeof(MenuImportState) == kMenuImportStateSize);
static_assert(offsetof(MenuImportState, MI_Mode) == 0);
static_assert(offsetof(MenuImportState, MI_SubOption) == 4);
static_assert(offsetof(MenuImportState, MI_OtherMaker) == 8);
static_assert(offsetof(MenuImportState, reserved) == 12);
static_assert(offsetof(MenuImportState, MI_MenuVts) == 24);
static_assert(offsetof(MenuImportState, MI_Table) == 28);
static_assert(offsetof(MenuImportState, MI_MenuDir) == 32);
static_assert(offsetof(MenuImportState, MI_MainDir) == 292);
static_assert(offsetof(MenuImportState, MI_OutDir) == 552);
static_assert(offsetof(MenuImportState, MI_FollowMain) == 812);
static_assert(offsetof(MenuImportState, MI_Overwrite) == 816);
static_assert(offsetof(MenuImportState, MI_FirstPlay) == 820);
static_assert(offsetof(MenuImportState, MI_PlayMode) == 824);
static_assert(offsetof(MenuImportState, MI_FirstTitle) == 828);
static_assert(offsetof(MenuImportState, MI_NoTitleMenu) == 832);
static_assert(offsetof(MenuImportState, MI_NoAngleMenu) == 836);
static_assert(offsetof(MenuImportState, MI_NoChapterMenu) == 840);
static_assert(offsetof(MenuImportState, MI_BackToSub) == 844);
static_assert(offsetof(MenuImportState, MI_Page) == 848);
static_assert(offsetof(MenuImportState, MI_CmdCount) == 856);
static_assert(offsetof(MenuImportState, MI_Target) == 864);
static_assert(offsetof(MenuImportState, MI_Cmd) == 8864);
static_assert(offsetof(MenuImportState, MI_Filter) == 64864);
static_assert(offsetof(MenuImportState, MI_Shown) == 64868);
static_assert(offsetof(MenuImportState, MI_ShownCount) == 80868);

// True when every mode, choice, page, count and shown index lies in its range, so that a
// state read from a project can be used without further checks.
bool IsSoundMenuImportState(const MenuImportState& mi);

}  // namespace nemra
