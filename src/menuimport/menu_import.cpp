/*
 * Runs a menu import from the checks of the request to the closing message. ExecuteMenuImport
 * validates the choices and folders, creates one ImportRun, prepares it and calls the graft that
 * fits the mode. The bulk mode instead steps the shared menu-import state through the title menu
 * and each title set, collecting the jump tables anew before each graft, and puts the user's
 * choices back at the end. A failure is reported in one place, where the list of changed files
 * decides between not started and failed.
 */
#include "menuimport/menu_import.h"

#include <optional>

#include "menuimport/import_run.h"
#include "menuimport/jump_table.h"
#include "menuimport/menu_fetch.h"
#include "menuimport/menu_import_messages.h"
#include "platform/file_id.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "ui/host.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr int kMaxTitleSets = 99;

class WaitCursor {
 public:
  explicit WaitCursor(ui::Host& host) : host_(host) { host_.SetWaitCursor(true); }
  ~WaitCursor() { Restore(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  // Called before a message is shown, so the user gets the normal cursor back. The flag keeps the
  // destructor from switching it off a second time.
  void Restore() {
    if (on_) host_.SetWaitCursor(false);
    on_ = false;
  }

 private:
  ui::Host& host_;
  bool on_ = true;
};

// The choices an import acts on, as the dialog's lists allow them.
bool ChoicesInRange(const MenuImportState& mi) {
  if (mi.MI_Mode < 0 || mi.MI_Mode > 3 || mi.MI_MenuVts < 0 || mi.MI_MenuVts >= kMaxTitleSets) return false;
  // The option is a title set number up to 99 in modes C and D, but only 0 or 1 in A and B. Option
  // 5 is thus valid in C and refused in A.
  const int32_t lastOption = GraftsSubMenus(mi.MI_Mode) ? kMaxTitleSetOption : kSubOptionTitleMenuOnly;
  return mi.MI_SubOption >= 0 && mi.MI_SubOption <= lastOption;
}

struct Folders {
  std::string menu, main, out;
};

// The three folder checks and the same-folder test, by identity: the menu side must not be the
// output folder however the two paths are written.
std::optional<Folders> CheckFolders(ui::Host& host, const MenuImportState& mi) {
  Folders f{FieldText(mi.MI_MenuDir), FieldText(mi.MI_MainDir), FieldText(mi.MI_OutDir)};
  if (CheckImportFolder(host, f.menu, ImportFolderKind::kMenuSide) != ImportFolderResult::kOk) return std::nullopt;
  if (CheckImportFolder(host, f.main, ImportFolderKind::kMainSide) != ImportFolderResult::kOk) return std::nullopt;
  // The output folder comes last because its check may create it; a refused input folder then
  // leaves no new folder behind.
  if (CheckImportFolder(host, f.out, ImportFolderKind::kOutput) != ImportFolderResult::kOk) return std::nullopt;
  EnsureTrailingSeparator(f.menu);
  EnsureTrailingSeparator(f.main);
  EnsureTrailingSeparator(f.out);
  const std::optional<FileId> menuId = GetFileId(f.menu);
  // The first test matters: two folders without an id would both be empty optionals and compare
  // equal.
  if (menuId && menuId == GetFileId(f.out)) {
    ui::ShowError(host, ImportStopText({ImportStop::kSameFolder}));
    return std::nullopt;
  }
  return f;
}

MenuImportResult Report(ui::Host& host, const ImportRun& run) {
  const ImportFailure& f = run.failure();
  // A declined question gets no message, since the user made that choice.
  if (f.stop != ImportStop::kDeclined) ui::ShowError(host, ImportFailureMessage(f, run.changed()));
  return run.changed().empty() ? MenuImportResult::kNotStarted : MenuImportResult::kFailed;
}

bool MenuSideHas(const std::string& menuDir, const std::string& name) {
  const std::optional<std::string> path = ResolveNoCase(menuDir, name);
  return path && FileExists(*path);
}

MenuImportResult RunBulkImport(Session& session, ui::Host& host) {
  MenuImportState& mi = session.project().menuImport;
  const std::optional<Folders> folders = CheckFolders(host, mi);
  if (!folders) return MenuImportResult::kNotStarted;
  // The loop below overwrites these three in the session's state, so they are kept for the end.
  const int32_t mode = mi.MI_Mode, subOption = mi.MI_SubOption, menuVts = mi.MI_MenuVts;

  // Collected afresh with every target 0, the tables leave every button command as it is.
  mi.MI_Mode = static_cast<int32_t>(MenuImportMode::kTitleMenu);
  mi.MI_SubOption = 0;
  mi.MI_MenuVts = 0;
  FetchMenuCommands(mi, session.ioBuffer());
  ImportRun run(session, host, folders->menu, folders->main, folders->out);
  WaitCursor cursor(host);
  // A menu side without VIDEO_TS.VOB is no failure: the title menu is skipped and the title sets
  // still follow. Prepare has to succeed before the graft runs.
  bool ok = !MenuSideHas(folders->menu, MenuVobName(mi, 0)) || (run.Prepare(0) && run.GraftTitleMenu());
  // For n = 3 the option is 3 and MI_MenuVts is 2, which names VTS_03_0.VOB. Numbers without a
  // menu VOB are skipped, and the first failure ends the loop.
  for (int n = 1; ok && n <= kMaxTitleSets; ++n) {
    mi.MI_Mode = static_cast<int32_t>(MenuImportMode::kBulk);
    mi.MI_SubOption = n;
    mi.MI_MenuVts = n - 1;
    FetchMenuCommands(mi, session.ioBuffer());
    if (MenuSideHas(folders->menu, MenuVobName(mi, 1))) ok = run.Prepare(n - 1) && run.GraftSubMenu(n - 1);
  }
  cursor.Restore();
  MenuImportResult result = MenuImportResult::kCompleted;
  if (ok)
    ui::ShowInfo(host, kImportCompleted);
  else
    result = Report(host, run);
  mi.MI_Mode = mode;
  mi.MI_SubOption = subOption;
  mi.MI_MenuVts = menuVts;
  // The tables still hold the commands of the last title set visited, which no longer match the
  // restored choices.
  EmptyJumpTables(mi);
  RebuildShownLists(mi);
  return result;
}

}  // namespace

ImportFolderResult CheckImportFolder(ui::Host& host, const std::string& path, ImportFolderKind kind) {
  static constexpr ImportStop kNotFull[] = {ImportStop::kMenuDirNotFullPath, ImportStop::kMainDirNotFullPath,
                                            ImportStop::kOutDirNotFullPath};
  static constexpr ImportStop kMissing[] = {ImportStop::kMenuDirMissing, ImportStop::kMainDirMissing,
                                            ImportStop::kOutDirCannotCreate};
  const auto k = static_cast<size_t>(kind);
  if (path.empty() || path[0] != '/') {
    ui::ShowError(host, ImportStopText({kNotFull[k]}));
    return ImportFolderResult::kNotFullPath;
  }
  // Trailing slashes are removed for the directory calls, but a lone "/" stays as it is.
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The outcome of the creation is not looked at here; the test that follows decides for all three
  // kinds of folder.
  if (!DirectoryExists(folder) && kind == ImportFolderKind::kOutput) MakeAllDirectories(folder);
  if (!DirectoryExists(folder)) {
    ui::ShowError(host, ImportStopText({kMissing[k]}));
    return ImportFolderResult::kMissing;
  }
  return ImportFolderResult::kOk;
}

MenuImportResult ExecuteMenuImport(Session& session, ui::Host& host) {
  MenuImportState& mi = session.project().menuImport;
  if (!ChoicesInRange(mi)) return MenuImportResult::kNotStarted;
  if (mi.MI_Mode == static_cast<int32_t>(MenuImportMode::kBulk)) return RunBulkImport(session, host);
  // Zero-based title set: option 5 gives 4. Option 0, and modes A and B, give 0.
  const int target = GraftsSubMenus(mi.MI_Mode) && mi.MI_SubOption > 0 ? mi.MI_SubOption - 1 : 0;
  const std::optional<Folders> folders = CheckFolders(host, mi);
  if (!folders) return MenuImportResult::kNotStarted;

  ImportRun run(session, host, folders->menu, folders->main, folders->out);
  // Runs before the wait cursor goes on, and no graft is started unless it succeeds.
  if (!run.Prepare(target)) return Report(host, run);
  WaitCursor cursor(host);
  bool ok = false;
  switch (static_cast<MenuImportMode>(mi.MI_Mode)) {
    case MenuImportMode::kTitleMenu:
      ok = run.GraftTitleMenu();
      break;
    case MenuImportMode::kSubMenuAsTitleMenu:
      ok = run.GraftSubMenuAsTitleMenu();
      break;
    case MenuImportMode::kTitleAndSubMenu:
    // Mode D has already gone to RunBulkImport, so only mode C arrives here.
    case MenuImportMode::kBulk:
      ok = run.GraftSubMenu(target);
      break;
  }
  cursor.Restore();
  if (!ok) return Report(host, run);
  ui::ShowInfo(host, kImportCompleted);
  return MenuImportResult::kCompleted;
}

}  // namespace nemra
