#include "workspace/menu_import_state.h"

namespace nemra {

namespace {

bool InRange(int32_t value, int32_t low, int32_t high) { return low <= value && value <= high; }

}  // namespace

bool IsSoundMenuImportState(const MenuImportState& mi) {
  if (!InRange(mi.MI_Mode, 0, 3) || !InRange(mi.MI_SubOption, 0, kMenuImportTitleSets)) return false;
  if (!InRange(mi.MI_MenuVts, 0, kMenuImportTitleSets - 1) || !InRange(mi.MI_Table, 0, kJumpTables - 1)) return false;
  if (!InRange(mi.MI_FirstPlay, 0, 3) || !InRange(mi.MI_PlayMode, 0, 3)) return false;
  if (!InRange(mi.MI_FirstTitle, 0, kMenuImportTitleSets - 1) || !InRange(mi.MI_Filter, 0, 3)) return false;
  for (int32_t t = 0; t < kJumpTables; ++t) {
    if (!InRange(mi.MI_Page[t], 0, kJumpTableLastPage)) return false;
    if (!InRange(mi.MI_CmdCount[t], 0, kMaxMenuCommands)) return false;
    if (!InRange(mi.MI_ShownCount[t], 0, mi.MI_CmdCount[t])) return false;
    for (int32_t k = 0; k < mi.MI_ShownCount[t]; ++k)
      if (!InRange(mi.MI_Shown[t][k], 0, mi.MI_CmdCount[t] - 1)) return false;
  }
  return true;
}

}  // namespace nemra
