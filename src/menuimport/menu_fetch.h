// "情報取得": both jump tables collected afresh from the menu side's menu VOBs.
#pragma once

#include <cstdint>
#include <string>

#include "workspace/menu_import_state.h"

namespace nemra {

// The menu VOB a jump table is collected from: the menu side's VIDEO_TS.VOB (table 0) or
// VTS_nn_0.VOB with nn = MI_MenuVts + 1 (table 1). A disc mounted with lower-case names is
// found all the same.
std::string MenuSideVob(const MenuImportState& mi, int32_t table);
// "VIDEO_TS.VOB" or "VTS_%02u_0.VOB".
std::string MenuVobName(const MenuImportState& mi, int32_t table);

enum class MenuFetchResult {
  kFetched,
  kMenuVobMissing,  // the mode's menu VOB could not be opened; the tables hold what was found
};

struct MenuFetch {
  MenuFetchResult result = MenuFetchResult::kFetched;
  std::string missing;  // the name of the menu VOB that was not there
};

// Empties both tables, collects table 0 and table 1 through `block` (kMenuVobBlockSize bytes)
// and rebuilds the shown lists. A missing VIDEO_TS.VOB counts in mode A only, a missing
// VTS_nn_0.VOB in the other modes (and then it is the one named).
MenuFetch FetchMenuCommands(MenuImportState& mi, uint8_t* block);

// "情報取得完了." or "情報取得完了（メニュー側の%sは存在しません）.".
std::string MenuFetchMessage(const MenuFetch& fetch);

}  // namespace nemra
