/*
 * Fills both jump tables from the title menu's and the sub menu's VOB in the menu folder and
 * reports when the one the mode depends on cannot be opened.
 */
#include "menuimport/menu_fetch.h"

#include <cstdio>

#include "menuimport/jump_table.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "ui/translate.h"
#include "workspace/path_field.h"

namespace nemra {

std::string MenuVobName(const MenuImportState& mi, int32_t table) {
  if (table == 0) return "VIDEO_TS.VOB";
  char name[32];
  // MI_MenuVts counts from 0, so 0 names VTS_01_0.VOB.
  std::snprintf(name, sizeof name, "VTS_%02d_0.VOB", mi.MI_MenuVts + 1);
  return name;
}

std::string MenuSideVob(const MenuImportState& mi, int32_t table) {
  std::string dir = FieldText(mi.MI_MenuDir);
  EnsureTrailingSeparator(dir);
  const std::string name = MenuVobName(mi, table);
  return ResolveNoCase(dir, name).value_or(dir + name);
}

MenuFetch FetchMenuCommands(MenuImportState& mi, uint8_t* block) {
  EmptyJumpTables(mi);
  MenuFetch fetch;
  // The collection stands before the mode test so that it runs in every mode; the test decides
  // just whether a failure is reported.
  if (CollectMenuCommands(mi, 0, MenuSideVob(mi, 0), block, kMenuVobBlockSize) == CollectResult::kCannotOpen &&
      mi.MI_Mode == 0)
    fetch = {MenuFetchResult::kMenuVobMissing, MenuVobName(mi, 0)};
  if (CollectMenuCommands(mi, 1, MenuSideVob(mi, 1), block, kMenuVobBlockSize) == CollectResult::kCannotOpen &&
      mi.MI_Mode != 0)
    fetch = {MenuFetchResult::kMenuVobMissing, MenuVobName(mi, 1)};
  // Must follow both collections, as EmptyJumpTables cleared the shown lists.
  RebuildShownLists(mi);
  return fetch;
}

std::string MenuFetchMessage(const MenuFetch& fetch) {
  if (fetch.result == MenuFetchResult::kFetched) return "情報取得完了.";
  return ui::Translate("情報取得完了（メニュー側の") + fetch.missing + ui::Translate("は存在しません）.");
}

}  // namespace nemra
