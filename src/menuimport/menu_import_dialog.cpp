/*
 * Shows the session's menu-import state as a dialog and writes the user's input back to it. Layout
 * creates the controls, SetUp fills them from the state and the constructor ties their events to
 * handlers. Most handlers first call ReadImportDialog, which stores the controls and the typed
 * targets, then change the state and redraw what depends on it. That order matters because typed
 * targets belong to the table, page and filter still on screen. The folder check and the import
 * itself come in as callbacks, so the dialog works on the state alone.
 */
#include "menuimport/menu_import_dialog.h"

#include <cstdio>
#include <utility>

#include "menuimport/jump_table.h"
#include "menuimport/jump_target.h"
#include "menuimport/menu_fetch.h"
#include "menuimport/menu_file.h"
#include "menuimport/menu_import.h"
#include "menuimport/menu_page_preview.h"
#include "platform/strings.h"
#include "ui/host.h"
#include "ui/path_chooser.h"
#include "ui/translate.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {

namespace {

using ui::ControlKind;
using ui::Notify;
namespace id = menu_import_ids;

// Shared by the fixed texts, which are not looked up by id.
constexpr int kLabelId = -1;
// The position in this array is the MI_Mode value, both when a button is checked and when it is
// read.
constexpr int kModes[4] = {id::kModeA, id::kModeB, id::kModeC, id::kModeD};
// The jump table controls that mode D disables. The table switch is left out because it has a rule
// of its own.
constexpr int kJumpTableControls[] = {id::kPageUp,   id::kPageDown, id::kAscending, id::kAllOne,
                                      id::kNoChange, id::kFilter,   id::kSaveFile,  id::kLoadFile};
constexpr int kRows = kJumpTableRowsPerPage;

// Labels and commands step by 10 per row but targets by 1: row 2 uses kRowLabel0 + 20, kRowTarget0
// + 2 and kRowCommand0 + 20.
int RowLabelId(int row) { return id::kRowLabel0 + 10 * row; }
int RowTargetId(int row) { return id::kRowTarget0 + row; }
int RowCommandId(int row) { return id::kRowCommand0 + 10 * row; }

std::vector<std::string> Numbered(const char* format, int count) {
  std::vector<std::string> items;
  for (int n = 1; n <= count; ++n) {
    char text[128];
    // The number is passed twice because some formats show it twice; a format with one %02d
    // ignores the second. For n = 3 the sub-menu format yields "ｻﾌﾞﾒﾆｭｰ03（VTS_03_0.*）".
    std::snprintf(text, sizeof text, ui::Translate(format), n, n);
    items.push_back(text);
  }
  return items;
}

// The first checked of the group, else the last.
int32_t CheckedIndex(ui::Dialog& dialog, const int* ids, int count) {
  for (int i = 0; i < count - 1; ++i)
    if (dialog.Get(ids[i]).checked) return i;
  // The last button is not tested, so a group with nothing checked also gives this: mode D for the
  // mode buttons.
  return count - 1;
}

}  // namespace

// The position in the list is the MI_SubOption value. In modes C and D the title sets follow the
// first entry, so position n stands for title set n.
std::vector<std::string> SubOptionItems(int32_t mode) {
  if (mode <= 1) return {"通常（対象以外のﾒﾆｭｰはすべて削除）", "ﾀｲﾄﾙﾒﾆｭｰのみ変更"};
  std::vector<std::string> items = {"通常（対象以外のﾒﾆｭｰはすべて削除，単一ﾀｲﾄﾙ用）"};
  for (std::string& item : Numbered("ｻﾌﾞﾒﾆｭｰ%02d（VTS_%02d_0.*）のみ変更（複数ﾀｲﾄﾙ用）", kMenuImportTitleSets))
    items.push_back(std::move(item));
  return items;
}

MenuImportDialog::MenuImportDialog(Session& session, ui::Host& host, ui::PathChooser& chooser, MenuImportCalls calls)
    : session_(session), host_(host), chooser_(chooser), calls_(std::move(calls)) {
  caption = kMenuImportCaption;
  // SetUp looks controls up by id, so they have to be created first.
  Layout();
  SetUp();
  // The four mode buttons share one handler, which finds out from the controls which of them is
  // checked.
  for (int mode : kModes) On(mode, Notify::Clicked, [this] { OnMode(); });
  On(id::kSubOption, Notify::SelChange, [this] { OnSubOption(); });
  On(id::kOtherMaker, Notify::Clicked, [this] { OnOtherMaker(); });
  On(id::kFollowMain, Notify::Clicked, [this] { OnFollowMain(); });
  On(id::kOverwrite, Notify::Clicked, [this] { OnOverwrite(); });
  On(id::kMenuDirBrowse, Notify::Clicked, [this] { OnBrowse(id::kMenuDir); });
  On(id::kMainDirBrowse, Notify::Clicked, [this] { OnBrowse(id::kMainDir); });
  On(id::kOutDirBrowse, Notify::Clicked, [this] { OnBrowse(id::kOutDir); });
  On(id::kFetch, Notify::Clicked, [this] { OnFetch(); });
  On(id::kPageUp, Notify::Clicked, [this] { OnJumpTableButton(JumpTablePageUp); });
  On(id::kPageDown, Notify::Clicked, [this] { OnJumpTableButton(JumpTablePageDown); });
  On(id::kSwitchTable, Notify::Clicked, [this] { OnJumpTableButton(SwitchJumpTable); });
  On(id::kAscending, Notify::Clicked, [this] { OnJumpTableButton(SetAscendingTargets); });
  // SetShownTargets needs a value, so it is wrapped to fit the one-argument action of
  // OnJumpTableButton.
  On(id::kAllOne, Notify::Clicked, [this] { OnJumpTableButton([](MenuImportState& mi) { SetShownTargets(mi, 1); }); });
  On(id::kNoChange, Notify::Clicked,
     [this] { OnJumpTableButton([](MenuImportState& mi) { SetShownTargets(mi, kTargetNoChange); }); });
  On(id::kFilter, Notify::SelChange, [this] { OnFilter(); });
  On(id::kSaveFile, Notify::Clicked, [this] { OnSaveFile(); });
  On(id::kLoadFile, Notify::Clicked, [this] { OnLoadFile(); });
  // The row is captured by value, since the loop variable is gone by the time a label is clicked.
  for (int row = 0; row < kRows; ++row) On(RowLabelId(row), Notify::Clicked, [this, row] { OnRowLabel(row); });
  On(id::kExecute, Notify::Clicked, [this] { OnExecute(); });
  On(id::kBack, Notify::Clicked, [this] { OnBack(); });
}

void MenuImportDialog::Layout() {
  width = 470;
  height = 292;
  auto add = [this](int cid, ControlKind kind, std::string text, ui::DialogRect rect, bool groupStart = false) {
    Add({.id = cid, .kind = kind, .text = std::move(text), .rect = rect, .groupStart = groupStart});
  };
  const char* modeTexts[4] = {"A:ﾀｲﾄﾙﾒﾆｭｰをｲﾝﾎﾟｰﾄ", "B:ｻﾌﾞﾒﾆｭｰをﾀｲﾄﾙﾒﾆｭｰとしてｲﾝﾎﾟｰﾄ",
                              "C:ﾀｲﾄﾙﾒﾆｭｰとｻﾌﾞﾒﾆｭｰをｲﾝﾎﾟｰﾄ(個別)", "D:一括ｲﾝﾎﾟｰﾄ"};
  // Only the first button starts a group, which makes the four exclude one another without
  // touching the other radio groups.
  for (int i = 0; i < 4; ++i) add(kModes[i], ControlKind::RadioButton, modeTexts[i], {7, 7 + 11 * i, 165, 10}, i == 0);
  add(id::kOtherMaker, ControlKind::CheckBox, "他社製本編", {180, 40, 70, 10});
  add(id::kSubOption, ControlKind::ComboBox, "", {7, 54, 243, 120});

  add(kLabelId, ControlKind::Static, "<入力元ﾌｫﾙﾀﾞ(ﾒﾆｭｰ側)>", {7, 73, 95, 8});
  add(id::kMenuVts, ControlKind::ComboBox, "", {104, 71, 92, 120});
  add(id::kFetch, ControlKind::PushButton, "情報取得", {200, 70, 50, 12});
  add(id::kMenuDir, ControlKind::Edit, "", {7, 85, 205, 12});
  add(id::kMenuDirBrowse, ControlKind::PushButton, "参照...", {216, 85, 34, 12});

  add(kLabelId, ControlKind::Static, "<入力元ﾌｫﾙﾀﾞ(本編側)>", {7, 103, 90, 8});
  add(id::kFollowMain, ControlKind::CheckBox, "ﾒｲﾝ画面の出力先ﾌｫﾙﾀﾞに合わせる", {100, 102, 150, 10});
  add(id::kMainDir, ControlKind::Edit, "", {7, 114, 205, 12});
  add(id::kMainDirBrowse, ControlKind::PushButton, "参照...", {216, 114, 34, 12});

  add(kLabelId, ControlKind::Static, "<出力先ﾌｫﾙﾀﾞ>", {7, 132, 90, 8});
  add(id::kOverwrite, ControlKind::CheckBox, "入力元ﾌｫﾙﾀﾞ(本編側)に上書き", {100, 131, 150, 10});
  add(id::kOutDir, ControlKind::Edit, "", {7, 143, 205, 12});
  add(id::kOutDirBrowse, ControlKind::PushButton, "参照...", {216, 143, 34, 12});

  add(kLabelId, ControlKind::Static, "<First Play設定>", {7, 162, 90, 8});
  const char* firstPlayTexts[4] = {"元のﾒﾆｭｰ設定利用", "最初にﾒﾆｭｰを表示", "最初に本編を再生", "自動再生なし"};
  for (int i = 0; i < 4; ++i)
    add(id::kFirstPlay[i], ControlKind::RadioButton, firstPlayTexts[i], {12, 173 + 11 * i, 95, 10}, i == 0);
  add(id::kFirstTitle, ControlKind::ComboBox, "", {120, 194, 110, 120});

  add(kLabelId, ControlKind::Static, "<本編の再生方法>", {7, 221, 90, 8});
  const char* playTexts[4] = {"次のﾀｲﾄﾙを連続再生(最後はﾒﾆｭｰ)", "ｴﾝﾄﾞﾚｽ再生(ﾒﾆｭｰには戻らない)", "ﾀｲﾄﾙ毎にﾒﾆｭｰに戻る",
                              "ﾀｲﾄﾙ内ﾘﾋﾟｰﾄ(ﾒﾆｭｰには戻らない)"};
  for (int i = 0; i < 4; ++i)
    add(id::kPlayMode[i], ControlKind::RadioButton, playTexts[i], {12, 232 + 11 * i, 140, 10}, i == 0);
  add(id::kBackToSub, ControlKind::CheckBox, "最後はｻﾌﾞﾒﾆｭｰに戻る", {158, 232, 92, 10});
  add(kLabelId, ControlKind::Static, "【", {7, 279, 8, 8});
  add(id::kNoTitleMenu, ControlKind::CheckBox, "ﾀｲﾄﾙ", {15, 278, 32, 10});
  add(id::kNoAngleMenu, ControlKind::CheckBox, "ｱﾝｸﾞﾙ", {48, 278, 34, 10});
  add(id::kNoChapterMenu, ControlKind::CheckBox, "ﾁｬﾌﾟﾀｰ", {83, 278, 38, 10});
  add(kLabelId, ControlKind::Static, "】ﾒﾆｭｰを無効にする", {122, 279, 80, 8});

  // The jump table.
  add(id::kTableHeading, ControlKind::Static, "", {268, 9, 195, 8});
  add(id::kSwitchTable, ControlKind::PushButton, "ﾀｲﾄﾙﾒﾆｭｰ／ｻﾌﾞﾒﾆｭｰ切替", {268, 232, 110, 14});
  add(id::kTargetHeading, ControlKind::Static, "", {290, 24, 48, 8});
  add(kLabelId, ControlKind::Static, "元のｺﾏﾝﾄﾞ", {342, 24, 70, 8});
  add(id::kPageUp, ControlKind::PushButton, "↑", {437, 34, 26, 14});
  add(id::kPageDown, ControlKind::PushButton, "↓", {437, 150, 26, 14});
  for (int row = 0; row < kRows; ++row) {
    // Rows are 13 units apart, so row 2 is at 62. The texts sit one unit lower to line up with the
    // edit field.
    const int y = 36 + 13 * row;
    add(RowLabelId(row), ControlKind::Static, "", {268, y + 1, 20, 8});
    add(RowTargetId(row), ControlKind::Edit, "", {290, y, 44, 12});
    add(RowCommandId(row), ControlKind::Static, "", {342, y + 1, 90, 8});
  }
  add(id::kAscending, ControlKind::PushButton, "昇順", {268, 172, 44, 14});
  add(id::kAllOne, ControlKind::PushButton, "ALL 1", {316, 172, 44, 14});
  add(id::kNoChange, ControlKind::PushButton, "変更なし", {364, 172, 44, 14});
  add(kLabelId, ControlKind::Static, "表示限定：", {268, 195, 40, 8});
  add(id::kFilter, ControlKind::ComboBox, "", {310, 193, 98, 80});
  add(id::kSaveFile, ControlKind::PushButton, "ﾌｧｲﾙへ保存", {268, 212, 68, 14});
  add(id::kLoadFile, ControlKind::PushButton, "ﾌｧｲﾙから設定", {340, 212, 68, 14});
  add(id::kExecute, ControlKind::DefPushButton, "実行(&G)", {348, 272, 56, 14});
  add(id::kBack, ControlKind::PushButton, "戻る(&X)", {407, 272, 56, 14});
}

void MenuImportDialog::SetUp() {
  MenuImportState& mi = session_.menuImport();
  // Indexes the array directly, so MI_Mode must be 0 to 3 when the dialog opens.
  CheckRadio(kModes[mi.MI_Mode]);
  // Modes A and B each work on one table and have the switch button disabled, so the table is
  // fixed here. C and D keep the one last shown.
  if (mi.MI_Mode == 0) mi.MI_Table = 0;
  if (mi.MI_Mode == 1) mi.MI_Table = 1;
  ApplyModeRules();
  FillSubOptions();
  // FillSubOptions has just reset the selection, so the stored one is put back afterwards. A
  // stored 5 does not fit the two entries of mode A and shows as 0.
  Get(id::kSubOption).selection =
      mi.MI_SubOption < static_cast<int32_t>(Get(id::kSubOption).items.size()) ? mi.MI_SubOption : 0;
  // Looks at the selection of the option list, so it has to come after that has been set.
  ApplyFirstPlayRule();
  ApplyBackToSubRule();
  Get(id::kOtherMaker).checked = mi.MI_OtherMaker;
  ApplyPlayModeRule();
  Get(id::kMenuVts).items = Numbered("VTS_%02d_0.* 参照", kMenuImportTitleSets);
  Get(id::kMenuVts).selection = mi.MI_MenuVts;
  Get(id::kFirstTitle).items = Numbered("最初にﾀｲﾄﾙ%02dを再生", kMenuImportTitleSets);
  Get(id::kFirstTitle).selection = mi.MI_FirstTitle;
  Get(id::kFilter).items = {"Jump", "Audio/Caption", "Set register", "すべて表示"};
  Get(id::kFilter).selection = mi.MI_Filter;
  // The follow switches take the folders they follow; a text too long for a field leaves it.
  if (mi.MI_FollowMain == 1) SetFieldText(mi.MI_MainDir, FieldText(session_.settings().ST_OutputDir));
  // Comes after the main folder has been updated, so with both switches on the output folder also
  // ends up as the main screen's.
  if (mi.MI_Overwrite == 1) SetFieldText(mi.MI_OutDir, FieldText(mi.MI_MainDir));
  // The folder fields take their text from the state, so this follows the two updates above.
  ShowState();
  ShowJumpTable();
}

void MenuImportDialog::ShowState() {
  const MenuImportState& mi = session_.menuImport();
  ShowFolders();
  CheckRadio(id::kFirstPlay[mi.MI_FirstPlay]);
  CheckRadio(id::kPlayMode[mi.MI_PlayMode]);
  Get(id::kNoTitleMenu).checked = mi.MI_NoTitleMenu;
  Get(id::kNoAngleMenu).checked = mi.MI_NoAngleMenu;
  Get(id::kNoChapterMenu).checked = mi.MI_NoChapterMenu;
  Get(id::kBackToSub).checked = mi.MI_BackToSub;
  Get(id::kFollowMain).checked = mi.MI_FollowMain;
  Get(id::kOverwrite).checked = mi.MI_Overwrite;
  ApplyFolderRules();
}

void MenuImportDialog::ShowFolders() {
  const MenuImportState& mi = session_.menuImport();
  Get(id::kMenuDir).text = FieldText(mi.MI_MenuDir);
  Get(id::kMainDir).text = FieldText(mi.MI_MainDir);
  Get(id::kOutDir).text = FieldText(mi.MI_OutDir);
}

// Drops any earlier selection, because the same position means something else in another mode. The
// caller sets the selection or MI_SubOption to match.
void MenuImportDialog::FillSubOptions() {
  ui::Control& list = Get(id::kSubOption);
  list.items = SubOptionItems(session_.menuImport().MI_Mode);
  list.selection = 0;
  list.topIndex = 0;
}

void MenuImportDialog::ApplyModeRules() {
  const int32_t mode = session_.menuImport().MI_Mode;
  const bool notBulk = mode != 3;
  Get(id::kSubOption).enabled = notBulk;
  Get(id::kFetch).enabled = notBulk;
  // These three apply to the menus of title sets, so only C and D offer them.
  for (int cid : {id::kNoTitleMenu, id::kNoAngleMenu, id::kNoChapterMenu}) Get(cid).enabled = mode >= 2;
  // B and C take the menus of one chosen menu-side title set. A needs none, and D goes through
  // them all.
  Get(id::kMenuVts).enabled = mode == 1 || mode == 2;
  // Mode C is the one that works with both tables; A and B are fixed to one.
  Get(id::kSwitchTable).enabled = mode == 2;
  for (int cid : kJumpTableControls) Get(cid).enabled = notBulk;
  for (int row = 0; row < kRows; ++row) Get(RowTargetId(row)).enabled = notBulk;
}

void MenuImportDialog::ApplyFirstPlayRule() {
  // With one title set chosen in C or D, first play cannot be set. The list is asked rather than
  // MI_SubOption, which may still hold a value that the list could not show.
  const bool on = session_.menuImport().MI_Mode <= 1 || Get(id::kSubOption).selection <= 0;
  for (int cid : id::kFirstPlay) Get(cid).enabled = on;
  Get(id::kFirstTitle).enabled = on;
}

void MenuImportDialog::ApplyBackToSubRule() {
  const MenuImportState& mi = session_.menuImport();
  // Needs both a mode that grafts sub-menus and kOtherMaker off, so it is applied again when
  // either changes.
  Get(id::kBackToSub).enabled = mi.MI_Mode >= 2 && mi.MI_OtherMaker == 0;
}

void MenuImportDialog::ApplyPlayModeRule() {
  for (int cid : id::kPlayMode) Get(cid).enabled = session_.menuImport().MI_OtherMaker == 0;
}

// A folder that follows another cannot be typed or browsed; its path changes through the one it
// follows.
void MenuImportDialog::ApplyFolderRules() {
  const MenuImportState& mi = session_.menuImport();
  Get(id::kMainDir).enabled = Get(id::kMainDirBrowse).enabled = mi.MI_FollowMain != 1;
  Get(id::kOutDir).enabled = Get(id::kOutDirBrowse).enabled = mi.MI_Overwrite != 1;
}

// Stores every input even when a path is too long, then shows the message and returns false.
// Handlers that go on to use the folders stop on false; the others carry on.
bool MenuImportDialog::ReadImportDialog() {
  MenuImportState& mi = session_.menuImport();
  mi.MI_Mode = CheckedIndex(*this, kModes, 4);
  // A list without a selection gives a negative index, which is stored as 0.
  mi.MI_SubOption = std::max(Get(id::kSubOption).selection, 0);
  mi.MI_MenuVts = std::max(Get(id::kMenuVts).selection, 0);
  mi.MI_FirstTitle = std::max(Get(id::kFirstTitle).selection, 0);
  mi.MI_OtherMaker = Get(id::kOtherMaker).checked ? 1 : 0;
  mi.MI_FollowMain = Get(id::kFollowMain).checked ? 1 : 0;
  mi.MI_Overwrite = Get(id::kOverwrite).checked ? 1 : 0;
  mi.MI_BackToSub = Get(id::kBackToSub).checked ? 1 : 0;
  mi.MI_NoTitleMenu = Get(id::kNoTitleMenu).checked ? 1 : 0;
  mi.MI_NoAngleMenu = Get(id::kNoAngleMenu).checked ? 1 : 0;
  mi.MI_NoChapterMenu = Get(id::kNoChapterMenu).checked ? 1 : 0;
  // Done on the text before the fields are stored, so typing a new main folder also moves the
  // output folder.
  if (mi.MI_Overwrite == 1) Get(id::kOutDir).text = Get(id::kMainDir).text;
  bool fits = SetFieldText(mi.MI_MenuDir, Get(id::kMenuDir).text);
  // SetFieldText stands before `&& fits` so that it still runs after an earlier path failed;
  // swapped, the remaining paths would not be stored.
  fits = SetFieldText(mi.MI_MainDir, Get(id::kMainDir).text) && fits;
  fits = SetFieldText(mi.MI_OutDir, Get(id::kOutDir).text) && fits;
  mi.MI_FirstPlay = CheckedIndex(*this, id::kFirstPlay, 4);
  mi.MI_PlayMode = CheckedIndex(*this, id::kPlayMode, 4);
  std::vector<std::string> fields;
  for (int row = 0; row < kRows; ++row) fields.push_back(Get(RowTargetId(row)).text);
  // Writes the typed targets to the rows that MI_Table, MI_Page and the filter select now. These
  // must therefore still be the ones on screen, so a handler changes them only after this call.
  CommitJumpTable(mi, fields);
  if (!fits) ui::ShowError(host_, kPathTooLongMessage);
  return fits;
}

void MenuImportDialog::ShowJumpTable() {
  const MenuImportState& mi = session_.menuImport();
  const std::vector<JumpTableRow> rows = JumpTableRows(mi);
  // Each row is read without a bounds check, so JumpTableRows has to deliver kRows entries, blank
  // ones included.
  for (int row = 0; row < kRows; ++row) {
    Get(RowLabelId(row)).text = rows[row].label;
    Get(RowTargetId(row)).text = rows[row].target;
    Get(RowCommandId(row)).text = rows[row].command;
  }
  const JumpTableHeadings headings = HeadingsOf(mi);
  Get(id::kTableHeading).text = headings.table;
  Get(id::kTargetHeading).text = headings.target;
  ++revision;
}

void MenuImportDialog::OnMode() {
  // Stores the targets typed for the old table before MI_Table changes below. It also sets the new
  // MI_Mode, which all the following steps use.
  ReadImportDialog();
  MenuImportState& mi = session_.menuImport();
  ApplyModeRules();
  if (mi.MI_Mode == 0) mi.MI_Table = 0;
  if (mi.MI_Mode == 1) mi.MI_Table = 1;
  FillSubOptions();
  // The read above took this from the list of the previous mode, while the new list starts at its
  // first entry. Without the reset, title set 7 of mode C would linger as option 7 in mode A.
  mi.MI_SubOption = 0;
  ApplyFirstPlayRule();
  ApplyBackToSubRule();
  ShowJumpTable();
}

void MenuImportDialog::OnSubOption() {
  ReadImportDialog();
  // First play depends on whether one title set is chosen, so it is worked out again after each
  // change of the list.
  ApplyFirstPlayRule();
}

void MenuImportDialog::OnOtherMaker() {
  MenuImportState& mi = session_.menuImport();
  // Flips the stored value and then sets the check mark from it, so the state leads and not the
  // control.
  mi.MI_OtherMaker = 1 - mi.MI_OtherMaker;
  Get(id::kOtherMaker).checked = mi.MI_OtherMaker;
  ApplyBackToSubRule();
  ApplyPlayModeRule();
}

void MenuImportDialog::OnFollowMain() {
  MenuImportState& mi = session_.menuImport();
  if (Get(id::kFollowMain).checked) {
    mi.MI_FollowMain = 1;
    const std::string output = FieldText(session_.settings().ST_OutputDir);
    SetFieldText(mi.MI_MainDir, output);
    Get(id::kMainDir).text = output;
    // The output folder follows the main folder, which has just changed, so it is updated in the
    // same step.
    if (mi.MI_Overwrite == 1) {
      SetFieldText(mi.MI_OutDir, output);
      Get(id::kOutDir).text = output;
    }
  } else {
    // Switching off leaves the path as it was and, through ApplyFolderRules, makes it editable
    // again.
    mi.MI_FollowMain = 0;
  }
  ApplyFolderRules();
}

void MenuImportDialog::OnOverwrite() {
  MenuImportState& mi = session_.menuImport();
  if (Get(id::kOverwrite).checked) {
    mi.MI_Overwrite = 1;
    // Takes the text on screen, not the stored main folder, because the user may have typed a path
    // that has not been stored yet.
    Get(id::kOutDir).text = Get(id::kMainDir).text;
    if (!SetFieldText(mi.MI_OutDir, Get(id::kOutDir).text)) ui::ShowError(host_, kPathTooLongMessage);
  } else {
    mi.MI_Overwrite = 0;
  }
  ApplyFolderRules();
}

void MenuImportDialog::OnBrowse(int field) {
  MenuImportState& mi = session_.menuImport();
  ui::Control& edit = Get(field);
  std::optional<std::string> chosen;
  if (field == id::kMenuDir)
    chosen = chooser_.ChooseDiscFolder("入力元フォルダ（メニュー側）選択", edit.text);
  else
    chosen =
        chooser_.ChooseFolder(field == id::kMainDir ? "入力元フォルダ（本編側）選択" : "出力先フォルダ選択", edit.text);
  // Nothing was chosen, so the field and the state stay as they were.
  if (!chosen) return;
  PathField& target = field == id::kMenuDir ? mi.MI_MenuDir : field == id::kMainDir ? mi.MI_MainDir : mi.MI_OutDir;
  // Stored first and shown afterwards, so a path that is too long leaves the old text in place.
  if (!SetFieldText(target, *chosen)) {
    ui::ShowError(host_, kPathTooLongMessage);
    return;
  }
  // If this was the main folder and overwriting is on, the output text catches up at the next
  // ReadImportDialog.
  edit.text = *chosen;
}

void MenuImportDialog::OnFetch() {
  // The fetch reads from the menu folder, so it does not start while a path could not be stored.
  if (!ReadImportDialog()) return;
  MenuImportState& mi = session_.menuImport();
  // An empty callback skips the check. A callback that refuses ends the fetch before the tables
  // are emptied.
  if (calls_.checkMenuFolder && !calls_.checkMenuFolder(host_, FieldText(mi.MI_MenuDir))) return;
  host_.SetWaitCursor(true);
  const MenuFetch fetch = FetchMenuCommands(mi, session_.ioBuffer());
  // Redrawn for both results, because the old tables are gone even when a menu VOB was missing.
  ShowJumpTable();
  if (fetch.result == MenuFetchResult::kMenuVobMissing)
    host_.MessageBox(MenuFetchMessage(fetch), ui::kCaptionWarning, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok);
  else
    ui::ShowInfo(host_, MenuFetchMessage(fetch));
  host_.SetWaitCursor(false);
}

// Common path of the table buttons: store the typed targets, let the action change the state,
// redraw. Paging or switching without the first step would lose what was typed on the page being
// left.
void MenuImportDialog::OnJumpTableButton(const std::function<void(MenuImportState&)>& action) {
  ReadImportDialog();
  action(session_.menuImport());
  ShowJumpTable();
}

void MenuImportDialog::OnFilter() {
  ReadImportDialog();
  // Another filter puts other commands on the same rows, so the read above has to store the typed
  // targets under the old one.
  SetJumpTableFilter(session_.menuImport(), std::max(Get(id::kFilter).selection, 0));
  ShowJumpTable();
}

void MenuImportDialog::OnSaveFile() {
  // Brings targets still being typed into the table, so that they are saved too.
  ReadImportDialog();
  const MenuImportState& mi = session_.menuImport();
  // The two parts are joined without adding a separator, so the file lands in the program folder
  // only if programDir ends with one.
  const std::string path = session_.programDir + MenuFileName(mi.MI_Table);
  const MenuFileResult result = SaveMenuFile(mi, mi.MI_Table, path);
  if (result == MenuFileResult::kSaved)
    ui::ShowInfo(host_, MenuFileMessage(result, path));
  else
    ui::ShowError(host_, MenuFileMessage(result, path));
}

void MenuImportDialog::OnLoadFile() {
  ReadImportDialog();
  MenuImportState& mi = session_.menuImport();
  // Both tables go back to their first page, whether or not the file is found, which is why the
  // table is redrawn before the result is checked.
  mi.MI_Page[0] = mi.MI_Page[1] = 0;
  const std::string path = session_.programDir + MenuFileName(mi.MI_Table);
  const MenuFileResult result = LoadMenuFile(mi, mi.MI_Table, path);
  ShowJumpTable();
  if (result == MenuFileResult::kLoaded)
    ui::ShowInfo(host_, MenuFileMessage(result, path));
  else
    ui::ShowError(host_, MenuFileMessage(result, path));
}

void MenuImportDialog::OnRowLabel(int row) { PlayMenuPage(session_, host_, row); }

void MenuImportDialog::OnExecute() {
  // A path that does not fit has already been reported, and the import must not run with the
  // folder stored earlier.
  if (!ReadImportDialog()) return;
  if (calls_.execute) calls_.execute(session_, host_);
  // The import may have switched "他社製本編" on, and a bulk import empties the tables.
  const MenuImportState& mi = session_.menuImport();
  Get(id::kOtherMaker).checked = mi.MI_OtherMaker;
  // The two rules depend on MI_OtherMaker, so they follow the refreshed check box.
  ApplyBackToSubRule();
  ApplyPlayModeRule();
  ShowJumpTable();
}

void MenuImportDialog::OnBack() {
  // Going back keeps the input: everything is in the session's state and shows again the next
  // time. The dialog closes even if a path was too long to store.
  ReadImportDialog();
  EndDialog(ui::kIdCancel);
}

MenuImportCalls MenuImportEngineCalls() {
  return {[](ui::Host& host, const std::string& menuDir) {
            return CheckImportFolder(host, menuDir, ImportFolderKind::kMenuSide) == ImportFolderResult::kOk;
          },
          [](Session& session, ui::Host& host) { ExecuteMenuImport(session, host); }};
}

void OpenMenuImport(Session& session, ui::Host& host, ui::PathChooser& chooser, const std::string& mainOutputDir,
                    const MenuImportCalls& calls) {
  // While the session is busy the request is ignored without a message.
  if (session.Busy == 1) return;
  // Has to happen before the dialog is constructed, because SetUp copies this folder into the main
  // folder when the follow switch is on. A path that does not fit keeps the dialog from opening.
  if (!SetFieldText(session.settings().ST_OutputDir, mainOutputDir)) {
    ui::ShowError(host, kPathTooLongMessage);
    return;
  }
  MenuImportDialog dialog(session, host, chooser, calls);
  host.RunModal(dialog);
}

}  // namespace nemra
