/*
 * Resolves a jump table row to its command record, clears the old work files, copies the sectors
 * out of the menu VOB and then either shows the error or starts the player on the copy. The
 * session supplies the menu state, the settings and the I/O buffer, whose former contents are
 * overwritten.
 */
#include "menuimport/menu_page_preview.h"

#include "format/nav_pack.h"
#include "input/playback_files.h"
#include "menuimport/menu_fetch.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "ui/host.h"
#include "ui/translate.h"
#include "workspace/session.h"

namespace nemra {

namespace {

constexpr size_t kPreviewRead = size_t{1} << 20;

// The source is read and checked before the work file is created, so a bad position creates none.
// Both File objects go out of scope on return, before the player starts.
MenuPreviewResult Copy(Session& session, const std::string& path, int64_t offset, const WorkFilePair& work,
                       std::string& created) {
  File menu = File::Open(path, FileMode::Read);
  if (!menu) return MenuPreviewResult::kCannotOpen;
  if (!menu.Seek(offset, 0)) return MenuPreviewResult::kSeekError;
  uint8_t* buffer = session.ioBuffer();
  // A short read near the end of the file is accepted; the division drops a partial last sector,
  // and less than one whole sector counts as a read error.
  const size_t sectors = menu.Read(buffer, kPreviewRead) / kSectorSize;
  if (sectors == 0) return MenuPreviewResult::kReadError;
  if (!IsNavPack(buffer)) return MenuPreviewResult::kNotVobuStart;
  // Sector 0 is the page's own NAV pack, so the search starts at 1. Without another pack in the
  // data read, next ends equal to sectors.
  size_t next = 1;
  while (next < sectors && !IsNavPack(buffer + next * kSectorSize)) ++next;
  File out = CreateWorkFile(work, created);
  if (!out) return MenuPreviewResult::kCannotCreateWork;
  // One sector fewer than the VOBU holds, as the page has always been played.
  if (!out.Write(buffer, (next - 1) * kSectorSize)) return MenuPreviewResult::kWriteError;
  return MenuPreviewResult::kPlayed;
}

}  // namespace

std::string MenuPreviewMessage(MenuPreviewResult result, const std::string& workFile) {
  switch (result) {
    case MenuPreviewResult::kPlayed:
    case MenuPreviewResult::kNoRow:
      return {};
    case MenuPreviewResult::kCannotOpen:
      return "再生できません（ファイルが開けません）.";
    case MenuPreviewResult::kSeekError:
      return "再生できません（シークエラー）.";
    case MenuPreviewResult::kReadError:
      return "再生できません（リードエラー）.";
    case MenuPreviewResult::kNotVobuStart:
      return "再生できません（VOBU境界でない）.";
    case MenuPreviewResult::kCannotCreateWork:
      return ui::Translate("再生できません（作業用ファイル作成エラー(") + workFile + ui::Translate(")）.");
    case MenuPreviewResult::kWriteError:
      return "再生できません（作業用ファイルの書き込みでエラー）.";
  }
  return {};
}

MenuPreviewResult PlayMenuPage(Session& session, ui::Host& host, int32_t row) {
  const MenuImportState& mi = session.menuImport();
  const int32_t t = mi.MI_Table;
  // Position in the whole filtered list: with ten rows a page, row 3 of page 2 (counted from 0) is
  // 23. MI_Shown then maps it to the index in MI_Cmd.
  const int32_t shown = kJumpTableRowsPerPage * mi.MI_Page[t] + row;
  if (row < 0 || row >= kJumpTableRowsPerPage || shown >= mi.MI_ShownCount[t]) return MenuPreviewResult::kNoRow;
  const MenuCommandRecord& record = mi.MI_Cmd[t][mi.MI_Shown[t][shown]];
  const WorkFilePair work = PlaybackWorkFiles(session.programDir, session.settings());
  RemoveFile(work.first);
  RemoveFile(work.second);
  std::string created;
  const MenuPreviewResult result =
      Copy(session, MenuSideVob(mi, t), int64_t{record.sector} * int64_t{kSectorSize}, work, created);
  if (result != MenuPreviewResult::kPlayed) {
    ui::ShowError(host, MenuPreviewMessage(result, work.second));
    return result;
  }
  StartPlayer(host, session.settings(), created);
  return result;
}

}  // namespace nemra
