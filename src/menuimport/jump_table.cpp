/*
 * Gathers the button commands of a menu VOB's NAV packs into records, keeps a jump target for
 * each, and writes the matching commands into the packs while the VOB is copied.
 * CollectMenuCommands and ApplyJumpTable walk the packs in the same order and by the same groups,
 * so the record index alone ties a button to its target. In between, the list functions reach the
 * records through MI_Shown, the indices that pass the filter, which has to be rebuilt after a
 * collection or a change of filter.
 */
#include "menuimport/jump_table.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "format/nav_pack.h"
#include "menuimport/jump_target.h"
#include "menuimport/vmgm_command.h"
#include "platform/file.h"
#include "platform/strings.h"
#include "ui/translate.h"

namespace nemra {

namespace {

constexpr uint16_t kMaxRepeat = 0xFFFF;
constexpr size_t kTargetFieldChars = 31;

// The buttons of a NAV pack the table takes, 0 for a pack without them. A count the button
// table has no room for is no highlight this system can read, and is skipped like a pack
// without buttons, by the collection and the rewrite alike.
int32_t ButtonCount(const uint8_t* sector) {
  if (!IsNavPack(sector)) return 0;
  const int32_t n = sector[kPciHliBtnNs];
  return n <= static_cast<int32_t>(kPciMaxButtons) ? n : 0;
}

uint8_t* ButtonCommand(uint8_t* sector, int32_t i) { return sector + kPciBtnIt + kPciBtnItSize * i + kPciBtnCmd; }
const uint8_t* ButtonCommand(const uint8_t* sector, int32_t i) {
  return sector + kPciBtnIt + kPciBtnItSize * i + kPciBtnCmd;
}

// Compares n commands only; the caller has already made sure that the group has n records.
bool SameGroup(const MenuCommandRecord* group, const uint8_t* sector, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (std::memcmp(group[i].command, ButtonCommand(sector, i), kPciBtnCmdSize) != 0) return false;
  return true;
}

}  // namespace

CollectResult CollectMenuCommands(MenuImportState& mi, int32_t table, const std::string& path, uint8_t* block,
                                  size_t blockSize) {
  File file = File::Open(path, FileMode::Read);
  // Cleared before the open is tested, so a file that cannot be opened leaves an empty table and
  // not the previous one.
  mi.MI_CmdCount[table] = 0;
  if (!file) return CollectResult::kCannotOpen;
  MenuCommandRecord* records = mi.MI_Cmd[table];
  int32_t& count = mi.MI_CmdCount[table];
  int32_t previous = -1;  // first record of the last group, -1 before the first
  uint32_t sectorNumber = 0;
  for (;;) {
    const size_t got = file.Read(block, blockSize);
    const size_t sectors = got / kSectorSize;
    for (size_t s = 0; s < sectors; ++s, ++sectorNumber) {
      const uint8_t* sector = block + s * kSectorSize;
      const int32_t n = ButtonCount(sector);
      if (n == 0 || count + n > kMaxMenuCommands) continue;
      // A repeat count that would overflow starts a new group of the same commands, so the
      // rewrite still meets every NAV pack with its own group.
      if (previous >= 0 && count - previous == n && records[previous].repeat < kMaxRepeat &&
          SameGroup(records + previous, sector, n)) {
        // Only the group's first record counts the repeats. Two equal packs of 3 buttons and then
        // one of 2 give records 0 to 2, with repeat 2 in record 0, and records 3 and 4.
        ++records[previous].repeat;
        continue;
      }
      for (int32_t i = 0; i < n; ++i) {
        MenuCommandRecord& r = records[count + i];
        r.sector = sectorNumber;
        r.repeat = 1;
        std::memcpy(r.command, ButtonCommand(sector, i), kPciBtnCmdSize);
      }
      previous = count;
      count += n;
    }
    if (got < blockSize || file.Failed()) break;
  }
  return CollectResult::kOk;
}

void EmptyJumpTables(MenuImportState& mi) {
  std::memset(mi.MI_Page, 0, sizeof mi.MI_Page);
  std::memset(mi.MI_CmdCount, 0, sizeof mi.MI_CmdCount);
  std::memset(mi.MI_Target, 0, sizeof mi.MI_Target);
  std::memset(mi.MI_Cmd, 0, sizeof mi.MI_Cmd);
  std::memset(mi.MI_Shown, 0, sizeof mi.MI_Shown);
  std::memset(mi.MI_ShownCount, 0, sizeof mi.MI_ShownCount);
}

// A filter value other than 0, 1 and 2 shows the commands from 0x20 up, the same bound below which
// ApplyJumpTable leaves a command alone.
bool PassesFilter(uint8_t b, int32_t filter) {
  switch (filter) {
    case 0:
      return b >= 0x30 && b <= 0x3F;
    case 1:
      return b >= 0x40 && b <= 0x5F;
    case 2:
      return b >= 0x60 && b <= 0x7F;
    default:
      return b >= 0x20;
  }
}

void RebuildShownLists(MenuImportState& mi) {
  for (int32_t t = 0; t < kJumpTables; ++t) {
    int32_t shown = 0;
    for (int32_t k = 0; k < mi.MI_CmdCount[t]; ++k)
      if (PassesFilter(mi.MI_Cmd[t][k].command[0], mi.MI_Filter)) mi.MI_Shown[t][shown++] = k;
    mi.MI_ShownCount[t] = shown;
  }
}

// The cursor carries the group and its remaining repeats from block to block, so a VOB needs one
// fresh cursor and its blocks in file order. A button gets the command of its target if there is
// one; failing that, its own command is converted when the menu moves into the VMGM, and otherwise
// it stays.
void ApplyJumpTable(const MenuImportState& mi, int32_t table, uint8_t* block, size_t length, JumpTableCursor& cursor,
                    int32_t discTitles) {
  const bool subMenuForm = IsSubMenuForm(table, mi.MI_Mode);
  const bool streamCodes = HasStreamCodes(mi.MI_Mode);
  const bool intoVmgm = MovesIntoVmgm(table, mi.MI_Mode);
  for (size_t off = 0; off + kSectorSize <= length; off += kSectorSize) {
    uint8_t* sector = block + off;
    const int32_t n = ButtonCount(sector);
    if (n == 0 || cursor.group + n > kMaxMenuCommands) continue;
    if (cursor.repeat == 0) cursor.repeat = mi.MI_Cmd[table][cursor.group].repeat;
    for (int32_t i = 0; i < n; ++i) {
      uint8_t* command = ButtonCommand(sector, i);
      const int32_t k = cursor.group + i;
      if (command[0] < 0x20) continue;
      // Commands past the collected ones have no target of their own.
      const std::optional<NavCommand> rewritten =
          k < mi.MI_CmdCount[table] ? TargetCommand(mi.MI_Target[table][k], subMenuForm, streamCodes) : std::nullopt;
      if (rewritten)
        std::memcpy(command, rewritten->data(), kPciBtnCmdSize);
      else if (intoVmgm)
        std::memcpy(command, VmgmFormOf(command, discTitles).data(), kPciBtnCmdSize);
    }
    // Each pack uses up one repeat and the last one moves on to the next group: with repeat 3 and
    // 4 buttons at group 0, the third pack sets the group to 4.
    if (cursor.repeat > 0 && --cursor.repeat == 0) cursor.group += n;
  }
}

std::vector<JumpTableRow> JumpTableRows(const MenuImportState& mi) {
  const int32_t t = mi.MI_Table;
  const int32_t first = kJumpTableRowsPerPage * mi.MI_Page[t];
  // The page has its full number of rows even at the end of the list, where the rest get
  // placeholder text and exists false.
  std::vector<JumpTableRow> rows(kJumpTableRowsPerPage);
  for (int32_t i = 0; i < kJumpTableRowsPerPage; ++i) {
    JumpTableRow& row = rows[i];
    char label[16];
    std::snprintf(label, sizeof label, ui::Translate("%02d："), first + i + 1);
    row.label = label;
    row.exists = first + i < mi.MI_ShownCount[t];
    if (row.exists) {
      const int32_t k = mi.MI_Shown[t][first + i];
      row.target = TargetText(mi.MI_Target[t][k]);
      row.command = CommandText(mi.MI_Cmd[t][k].command);
    } else {
      row.target = "0";
      row.command = "-------- --------";
    }
  }
  return rows;
}

JumpTableHeadings HeadingsOf(const MenuImportState& mi) {
  if (IsSubMenuForm(mi.MI_Table, mi.MI_Mode)) return {"<ｼﾞｬﾝﾌﾟ先の設定：ｻﾌﾞﾒﾆｭｰ>", "ﾁｬﾌﾟﾀｰNo."};
  return {"<ｼﾞｬﾝﾌﾟ先の設定：ﾀｲﾄﾙﾒﾆｭｰ>", "ﾀｲﾄﾙNo."};
}

// The fields belong to the page on display, so this has to run before the page, table or filter
// changes; otherwise the texts would land on other records.
void CommitJumpTable(MenuImportState& mi, const std::vector<std::string>& fields) {
  const int32_t t = mi.MI_Table;
  const int32_t first = kJumpTableRowsPerPage * mi.MI_Page[t];
  for (int32_t i = 0; i < kJumpTableRowsPerPage && i < static_cast<int32_t>(fields.size()); ++i) {
    if (first + i >= mi.MI_ShownCount[t]) continue;
    std::string text = fields[i].substr(0, kTargetFieldChars);
    RemoveSpaces(text);
    mi.MI_Target[t][mi.MI_Shown[t][first + i]] = ParseTarget(text);
  }
}

void JumpTablePageUp(MenuImportState& mi) {
  if (mi.MI_Page[mi.MI_Table] >= 1) --mi.MI_Page[mi.MI_Table];
}

// The limit is a fixed last page, not the length of the list, so pages of empty rows can be
// reached.
void JumpTablePageDown(MenuImportState& mi) {
  if (mi.MI_Page[mi.MI_Table] < kJumpTableLastPage) ++mi.MI_Page[mi.MI_Table];
}

void SwitchJumpTable(MenuImportState& mi) { mi.MI_Table = 1 - mi.MI_Table; }

// Targets run from 1 to 99 in list order, and from the hundredth entry on they are 0. Records
// hidden by the filter keep theirs.
void SetAscendingTargets(MenuImportState& mi) {
  const int32_t t = mi.MI_Table;
  for (int32_t k = 0; k < mi.MI_ShownCount[t]; ++k)
    mi.MI_Target[t][mi.MI_Shown[t][k]] = static_cast<int16_t>(k < 99 ? k + 1 : 0);
}

void SetShownTargets(MenuImportState& mi, int16_t target) {
  const int32_t t = mi.MI_Table;
  for (int32_t k = 0; k < mi.MI_ShownCount[t]; ++k) mi.MI_Target[t][mi.MI_Shown[t][k]] = target;
}

void SetJumpTableFilter(MenuImportState& mi, int32_t filter) {
  mi.MI_Filter = filter;
  RebuildShownLists(mi);
  // Both lists were rebuilt and may now end before the page they were on.
  mi.MI_Page[0] = 0;
  mi.MI_Page[1] = 0;
}

}  // namespace nemra
