// The menu jump table: the distinct button commands of a menu VOB with their repeat counts,
// collected into the menu-import state, the filtered lists the dialog pages through, the bulk
// target buttons, and the rewrite of the buttons while a menu VOB is copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workspace/menu_import_state.h"

namespace nemra {

constexpr size_t kMenuVobBlockSize = size_t{8} << 20;  // menu VOBs are read and copied in 8 MiB blocks

enum class CollectResult {
  kOk,
  kCannotOpen,  // the table is left empty; the caller decides what to say
};

// Rebuilds jump table `table` from the NAV packs of the menu VOB at `path`, reading it in
// blocks of `blockSize` bytes (a multiple of 2048) through `block`. Targets are left as they
// are; callers empty the tables first. A read error ends the collection where it happened.
CollectResult CollectMenuCommands(MenuImportState& mi, int32_t table, const std::string& path, uint8_t* block,
                                  size_t blockSize);

// Pages, counts, targets, records and shown lists of both tables back to zero; the filter stays.
void EmptyJumpTables(MenuImportState& mi);

// Whether a command whose first byte is b passes display filter `filter`.
bool PassesFilter(uint8_t b, int32_t filter);
// MI_Shown and MI_ShownCount of both tables from MI_Filter.
void RebuildShownLists(MenuImportState& mi);

// Where ApplyJumpTable stands in the table between blocks of one file; zero before the first.
struct JumpTableCursor {
  int32_t group = 0;   // first record of the group that applies to the next NAV pack
  int32_t repeat = 0;  // NAV packs the group still applies to
};

// Rewrites the button commands of the NAV packs in `length` bytes of a menu VOB by the targets
// of `table` in the state's mode, advancing `cursor` group by group as the collection counted them.
// Where the menus move from a title set into the VMGM (mode B's sub menu), a command left as it
// is takes its VMGM form on a disc of `discTitles` titles (VmgmFormOf).
void ApplyJumpTable(const MenuImportState& mi, int32_t table, uint8_t* block, size_t length, JumpTableCursor& cursor,
                    int32_t discTitles);

// The dialog's view of the current table (MI_Table, page MI_Page).
struct JumpTableRow {
  std::string label;    // "%02u："
  bool exists = false;  // a shown command lies on this row
  std::string target;   // the target's text form, "0" on an empty row
  std::string command;  // the command bytes, "-------- --------" on an empty row
};
std::vector<JumpTableRow> JumpTableRows(const MenuImportState& mi);

struct JumpTableHeadings {
  std::string table;  // "<ｼﾞｬﾝﾌﾟ先の設定：ﾀｲﾄﾙﾒﾆｭｰ>" or "<ｼﾞｬﾝﾌﾟ先の設定：ｻﾌﾞﾒﾆｭｰ>"
  std::string target;  // "ﾀｲﾄﾙNo." or "ﾁｬﾌﾟﾀｰNo."
};
JumpTableHeadings HeadingsOf(const MenuImportState& mi);

// Reads the ten rows' target fields back (spaces removed, at most 31 characters each) into
// the targets of the commands on the rows that exist.
void CommitJumpTable(MenuImportState& mi, const std::vector<std::string>& fields);

// The buttons, on the current table; each expects the rows committed before.
void JumpTablePageUp(MenuImportState& mi);                  // "↑"
void JumpTablePageDown(MenuImportState& mi);                // "↓"
void SwitchJumpTable(MenuImportState& mi);                  // "ﾀｲﾄﾙﾒﾆｭｰ／ｻﾌﾞﾒﾆｭｰ切替"
void SetAscendingTargets(MenuImportState& mi);              // "昇順": shown row k gets k + 1, from the 100th on 0
void SetShownTargets(MenuImportState& mi, int16_t target);  // "ALL 1" (1), "変更なし" (0)
void SetJumpTableFilter(MenuImportState& mi, int32_t filter);  // the filter list: both pages 0

}  // namespace nemra
