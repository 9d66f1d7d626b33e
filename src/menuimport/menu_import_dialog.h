// MenuImportDialog: sets up and runs a menu import and edits the jump tables. The dialog keeps
// nothing of its own: every control reads from and writes to the menu-import state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/dialog.h"

namespace nemra {

class Session;
struct MenuImportState;
namespace ui {
class Host;
class PathChooser;
}  // namespace ui

// Control ids of the dialog.
namespace menu_import_ids {
inline constexpr int kModeA = 101, kModeB = 102, kModeC = 103, kModeD = 148;
inline constexpr int kOtherMaker = 147;
inline constexpr int kSubOption = 145;
inline constexpr int kMenuVts = 139;
inline constexpr int kFetch = 137;
inline constexpr int kMenuDir = 110, kMenuDirBrowse = 113;
inline constexpr int kFollowMain = 107;
inline constexpr int kMainDir = 109, kMainDirBrowse = 112;
inline constexpr int kOverwrite = 108;
inline constexpr int kOutDir = 111, kOutDirBrowse = 114;
inline constexpr int kFirstPlay[4] = {140, 134, 135, 136};
inline constexpr int kFirstTitle = 146;
inline constexpr int kPlayMode[4] = {115, 116, 117, 118};
inline constexpr int kBackToSub = 138;
inline constexpr int kNoTitleMenu = 104, kNoAngleMenu = 143, kNoChapterMenu = 144;
inline constexpr int kTableHeading = 2020, kTargetHeading = 2010;
inline constexpr int kSwitchTable = 141;
inline constexpr int kPageUp = 119, kPageDown = 120;
inline constexpr int kRowLabel0 = 1010;    // 1010, 1020, ... 1100
inline constexpr int kRowTarget0 = 121;    // 121 ... 130
inline constexpr int kRowCommand0 = 3010;  // 3010, 3020, ... 3100
inline constexpr int kAscending = 131, kAllOne = 142, kNoChange = 133;
inline constexpr int kFilter = 105;
inline constexpr int kSaveFile = 106, kLoadFile = 132;
inline constexpr int kExecute = 1, kBack = 2;
}  // namespace menu_import_ids

inline constexpr char kMenuImportCaption[] = "メニューのインポート（作成したDVDイメージに外部のメニューを追加します）";

// The import engine's two entry points the dialog calls: the folder check of "情報取得" (false
// after its message) and the import of "実行(&G)" (every message shown by then).
struct MenuImportCalls {
  std::function<bool(ui::Host&, const std::string& menuDir)> checkMenuFolder;
  std::function<void(Session&, ui::Host&)> execute;
};

// The engine's own folder check and import, for the dialog the main window opens.
MenuImportCalls MenuImportEngineCalls();

// The items of the option list (145) for a mode.
std::vector<std::string> SubOptionItems(int32_t mode);

class MenuImportDialog : public ui::Dialog {
 public:
  // The opener has taken the main window's output folder into ST_OutputDir.
  MenuImportDialog(Session& session, ui::Host& host, ui::PathChooser& chooser, MenuImportCalls calls);

  // Every control into the state (ReadImportDialog), the jump table rows committed last.
  // False, after the message, when a folder does not fit its field; the state keeps the old one.
  bool ReadImportDialog();
  // The ten rows and both headings from the state (ShowJumpTable).
  void ShowJumpTable();

 private:
  void Layout();
  void SetUp();
  void FillSubOptions();
  void ApplyModeRules();
  void ApplyFirstPlayRule();
  void ApplyBackToSubRule();
  void ApplyPlayModeRule();
  void ApplyFolderRules();
  void ShowFolders();
  void ShowState();

  void OnMode();
  void OnSubOption();
  void OnOtherMaker();
  void OnFollowMain();
  void OnOverwrite();
  void OnBrowse(int field);
  void OnFetch();
  void OnJumpTableButton(const std::function<void(MenuImportState&)>& action);
  void OnFilter();
  void OnSaveFile();
  void OnLoadFile();
  void OnRowLabel(int row);
  void OnExecute();
  void OnBack();

  Session& session_;
  ui::Host& host_;
  ui::PathChooser& chooser_;
  MenuImportCalls calls_;
};

// Opens the dialog modally (ignored while Busy is 1), the main window's output folder first
// taken into ST_OutputDir.
void OpenMenuImport(Session& session, ui::Host& host, ui::PathChooser& chooser, const std::string& mainOutputDir,
                    const MenuImportCalls& calls);

}  // namespace nemra
