// The controls of the main window's client and its menu bar.
//
// The client is 740 x 500 pixels, 493 x 308 dialog units. Three columns share the top: the
// input (4 … 184), the edit buttons (188 … 264) and the DVD Contents (268 … 489), all ending at
// 246; below them the output folder across the whole width and the row of main commands.
#include "app/main_window.h"
#include "workspace/session.h"

namespace nemra::app {
namespace {

using ui::ControlKind;
using ui::DialogRect;

ui::Control Button(int id, const char* text, DialogRect rect) {
  return {.id = id, .kind = ControlKind::PushButton, .text = text, .rect = rect};
}
ui::Control Label(int id, const char* text, DialogRect rect) {
  return {.id = id, .kind = ControlKind::Static, .text = text, .rect = rect};
}
ui::Control Group(int id, const char* text, DialogRect rect) {
  return {.id = id, .kind = ControlKind::GroupBox, .text = text, .rect = rect};
}

constexpr int kButtonH = 14;
constexpr int kLabelH = 10;

}  // namespace

void MyDialog::AddControls() {
  width = 493;
  height = 308;

  // 《入力ﾃﾞｰﾀ表示》: load and playback on top, the marks and cell steps, the list, the size
  // and chapter steps.
  Add(Group(kIdInputGroup, "《入力ﾃﾞｰﾀ表示》", {4, 4, 180, 242}));
  Add(Button(kIdLoad, "入力ﾌｧｲﾙ...", {10, 14, 52, kButtonH}));
  Add(Button(kIdPlaySelection, "A-B間", {66, 14, 30, kButtonH}));
  Add(Button(kIdPlayOn, "≫", {98, 14, 18, kButtonH}));
  Add(Button(kIdPlayFromCaret, "ｶｰｿﾙ位置再生", {118, 14, 60, kButtonH}));
  Add(Label(kIdStartLabel, "S:", {10, 34, 50, kLabelH}));
  Add(Label(kIdEndLabel, "E:", {62, 34, 40, kLabelH}));
  Add(Label(kIdCellNavCaption, "ｾﾙ", {128, 34, 10, kLabelH}));
  Add(Button(kIdPrevCell, "∧", {140, 32, 18, kButtonH}));
  Add(Button(kIdNextCell, "∨", {160, 32, 18, kButtonH}));
  ui::Control timeList{.id = kIdTimeList,
                       .kind = ControlKind::ListBox,
                       .rect = {10, 50, 168, 172},
                       .multiSelect = true,
                       .fixedPitch = true};
  timeList.source = &session_.lines;  // the lines are shown where they live, never copied
  Add(timeList);
  Add(Label(kIdInputSize, "ｻｲｽﾞ:", {10, 228, 90, kLabelH}));
  Add(Label(kIdChapterNavCaption, "ﾁｬﾌﾟﾀｰ", {114, 228, 24, kLabelH}));
  Add(Button(kIdPrevChapter, "↑", {140, 226, 18, kButtonH}));
  Add(Button(kIdNextChapter, "↓", {160, 226, 18, kButtonH}));

  // 《編集》: marks, chapter flags, then the four ways to append to the DVD Contents.
  Add(Group(kIdEditGroup, "《編集》", {188, 4, 76, 204}));
  Add(Button(kIdSetStart, "開始位置設定", {194, 18, 64, kButtonH}));
  Add(Button(kIdSetEnd, "終了位置設定", {194, 36, 64, kButtonH}));
  Add(Button(kIdChapterToggle, "ﾁｬﾌﾟﾀｰON/OFF", {194, 68, 64, kButtonH}));
  Add(Button(kIdChapterClear, "ﾁｬﾌﾟﾀｰ全削除", {194, 86, 64, kButtonH}));
  Add(Button(kIdAppendRange, "⇒ 追加 ⇒", {194, 124, 64, kButtonH}));
  Add(Button(kIdAppendCell, "⇒   ｾﾙ   ⇒", {194, 142, 64, kButtonH}));
  Add(Button(kIdAppendChapter, "⇒ ﾁｬﾌﾟﾀｰ ⇒", {194, 160, 64, kButtonH}));
  Add(Button(kIdAppendSelection, "⇒ A-B間  ⇒", {194, 178, 64, kButtonH}));

  Add(Group(kIdOptionGroup, "《ｵﾌﾟｼｮﾝ》", {188, 212, 76, 34}));
  Add(Button(kIdOptions, "設定...", {194, 226, 64, kButtonH}));

  // 《DVD Contents》: title and playback on top, the entries, the clipboard row, the size and
  // the title commands.
  Add(Group(kIdContentsGroup, "《DVD Contents》", {268, 4, 221, 242}));
  Add(Label(kIdTitleLabel, "ﾀｲﾄﾙ: 01 / 01", {274, 16, 60, kLabelH}));
  Add(Button(kIdPrevTitle, "←", {338, 14, 18, kButtonH}));
  Add(Button(kIdNextTitle, "→", {358, 14, 18, kButtonH}));
  Add(Button(kIdPlayEntryMax, "MAX", {415, 14, 32, kButtonH}));
  Add(Button(kIdPlayEntry, "再生", {451, 14, 32, kButtonH}));
  Add({.id = kIdContents, .kind = ControlKind::ListBox, .rect = {274, 32, 209, 168}});
  Add(Button(kIdCut, "切取", {274, 204, 38, kButtonH}));
  Add(Button(kIdCopy, "ｺﾋﾟｰ", {315, 204, 38, kButtonH}));
  Add(Button(kIdPasteBefore, "挿入", {356, 204, 38, kButtonH}));
  Add(Button(kIdPasteAfter, "追加", {397, 204, 38, kButtonH}));
  Add(Button(kIdPasteTitle, "ﾀｲﾄﾙ挿入", {438, 204, 45, kButtonH}));
  Add(Label(kIdContentsSize, "ｻｲｽﾞ:", {274, 228, 90, kLabelH}));
  Add(Button(kIdTitleAttributes, "属性...", {395, 226, 40, kButtonH}));
  Add(Button(kIdDeleteTitle, "ﾀｲﾄﾙ削除", {439, 226, 44, kButtonH}));

  // 《出力先ﾌｫﾙﾀﾞ》 and the main commands.
  Add(Group(kIdOutputGroup, "《出力先ﾌｫﾙﾀﾞ》", {4, 250, 485, 30}));
  Add({.id = kIdOutputDir, .kind = ControlKind::Edit, .rect = {10, 263, 429, 12}});
  Add(Button(kIdBrowseOutput, "参照...", {443, 262, 40, kButtonH}));

  Add(Button(kIdHelp, "ﾍﾙﾌﾟ(&H)", {4, 287, 52, kButtonH}));
  Add(Button(kIdCreateImage, "DVDｲﾒｰｼﾞ作成(&G)", {297, 287, 84, kButtonH}));
  Add(Button(kIdMenuImport, "ﾒﾆｭｰ(&M)...", {385, 287, 52, kButtonH}));
  Add(Button(kIdQuit, "終了(&X)", {441, 287, 48, kButtonH}));
}

ui::Menu MainMenu() {
  using ui::MenuItem;
  ui::Menu menu;
  menu.items = {
      MenuItem::Popup("ﾌｧｲﾙ(&F)", {MenuItem::Command(kMenuOpenInput, "入力ﾌｧｲﾙを開く(&O)..."), MenuItem::Separator(),
                                   MenuItem::Command(kMenuOpenTimeList, "ﾀｲﾑﾘｽﾄを開く(&L)..."),
                                   MenuItem::Command(kMenuSaveTimeList, "ﾀｲﾑﾘｽﾄを保存(&S)..."), MenuItem::Separator(),
                                   MenuItem::Command(kMenuQuit, "終了(&X)")}),
      MenuItem::Popup("ﾌﾟﾛｼﾞｪｸﾄ(&P)", {MenuItem::Command(kMenuOpenProject, "ﾌﾟﾛｼﾞｪｸﾄを開く(&L)..."),
                                       MenuItem::Command(kMenuSaveProject, "ﾌﾟﾛｼﾞｪｸﾄを保存(&S)...")}),
      MenuItem::Popup("&ﾁｬﾌﾟﾀｰ(&C)", {MenuItem::Command(kMenuChaptersByInterval, "&一定時間間隔に設定(&C)..."),
                                      MenuItem::Command(kMenuChaptersFromListNew, "ﾁｬﾌﾟﾀｰﾘｽﾄから新規設定(&N)"),
                                      MenuItem::Command(kMenuChaptersFromListAdd, "ﾁｬﾌﾟﾀｰﾘｽﾄから追加設定(&A)")}),
      MenuItem::Popup("特殊機能(&S)",
                      {MenuItem::Command(kMenuMenuImport, "ﾒﾆｭｰのｲﾝﾎﾟｰﾄ(&M)..."),
                       MenuItem::Command(kMenuVroConvert, "VRO→VOB変換(&V)..."), MenuItem::Separator(),
                       MenuItem::Command(kMenuAppendChosenTitle, "選択ﾀｲﾄﾙを再生順に追加(&T)"), MenuItem::Separator(),
                       MenuItem::Command(kMenuSavePreview43, "ﾌﾟﾚﾋﾞｭｰ画像保存(4：3) (&1)"),
                       MenuItem::Command(kMenuSavePreview169, "ﾌﾟﾚﾋﾞｭｰ画像保存(16：9) (&2)"),
                       MenuItem::Command(kMenuSavePreviewRaw, "ﾌﾟﾚﾋﾞｭｰ画像保存(無変換) (&3)")}),
      MenuItem::Popup("ﾍﾙﾌﾟ(&H)", {MenuItem::Command(kMenuHelp, "ﾍﾙﾌﾟ(&H)"), MenuItem::Separator(),
                                   MenuItem::Command(kMenuVersion, "ﾊﾞｰｼﾞｮﾝ情報(&A)...")}),
  };
  return menu;
}

}  // namespace nemra::app
