/*
 * Lets the user edit the options in a SettingsRecord through a modal dialog. The constructor
 * builds the controls and binds the handlers, SetUp fills the controls from the record, and Set
 * checks the player path and writes the other options back. The path travels separately:
 * playerPath_ carries it from the record through Browse and Set, and OpenOptions copies it into
 * ST_Player after an OK. The record stays untouched until both path checks in Set have passed.
 */
#include "app/setting_dialog.h"

#include "app/path_select_dialogs.h"
#include "platform/fs.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::app {
namespace {

using ui::ControlKind;
using ui::Notify;

constexpr int kLabelId = -1;

// The record stores the position in this list, not the seconds: index 0 is "0.5", index 16 is
// "30". Reordering or inserting entries would change the meaning of indexes already saved.
constexpr const char* kPlayTimeTexts[kPlayTimeEntryCount] = {"0.5", "1",  "2",   "3",   "4",   "5",  "6",  "7",
                                                             "8",   "9",  "10",  "11",  "12",  "13", "14", "15",
                                                             "30",  "60", "120", "180", "240", "300"};
constexpr int kDefaultPlayTime = 10;  // "10": shown when the stored index is out of range

constexpr char kResourceTitle[] = "設定";
constexpr char kOptionsCaption[] = "オプション設定";
constexpr char kPlayerChooserCaption[] = "VOB再生プログラム選択";
constexpr char kPlayerMissingMessage[] = "指定したVOB再生プログラムは存在しません.";

}  // namespace

// Keeps a reference to the record, which must outlive the dialog. The caption set here is only a
// default that an opener may replace before running the dialog, as OpenOptions does.
SettingDialog::SettingDialog(SettingsRecord& settings, ui::Host& host)
    : settings_(settings), host_(host), playerPath_(FieldText(settings.ST_Player)) {
  caption = kResourceTitle;
  Layout();
  onInit = [this] { SetUp(); };
  On(kSettingBrowseId, Notify::Clicked, [this] { Browse(); });
  On(ui::kIdOk, Notify::Clicked, [this] { Set(); });
  On(ui::kIdCancel, Notify::Clicked, [this] { EndDialog(ui::kIdCancel); });
}

void SettingDialog::Layout() {
  width = 230;
  height = 131;
  Add({.id = kLabelId, .kind = ControlKind::Static, .text = "《VOB再生ﾌﾟﾛｸﾞﾗﾑ》", .rect = {7, 7, 100, 8}});
  Add({.id = kSettingPlayerId, .kind = ControlKind::Edit, .rect = {7, 18, 160, 14}});
  Add({.id = kSettingBrowseId, .kind = ControlKind::PushButton, .text = "参照(&R)...", .rect = {173, 18, 50, 14}});
  Add({.id = kLabelId, .kind = ControlKind::Static, .text = "再生時間：", .rect = {7, 43, 44, 8}});
  ui::Control& playTime = Add({.id = kSettingPlayTimeId, .kind = ControlKind::ComboBox, .rect = {53, 40, 40, 14}});
  playTime.items.assign(std::begin(kPlayTimeTexts), std::end(kPlayTimeTexts));
  Add({.id = kLabelId, .kind = ControlKind::Static, .text = "秒", .rect = {97, 43, 10, 8}});
  Add({.id = kSettingMpgWorkId,
       .kind = ControlKind::CheckBox,
       .text = "作業用ﾌｧｲﾙの拡張子を*.MPGにする(WMP9対応)",
       .rect = {7, 62, 216, 10}});
  Add({.id = kSettingPreviewId,
       .kind = ControlKind::CheckBox,
       .text = "ﾌﾟﾚﾋﾞｭｰｳｨﾝﾄﾞｳを有効にする",
       .rect = {7, 76, 216, 10}});
  Add({.id = kSettingIsoImageId,
       .kind = ControlKind::CheckBox,
       .text = "ISOｲﾒｰｼﾞ(出力先ﾌｫﾙﾀﾞ名.iso)も作成する",
       .rect = {7, 90, 216, 10}});
  Add({.id = ui::kIdOk, .kind = ControlKind::DefPushButton, .text = "設定(&S)", .rect = {117, 110, 50, 14}});
  Add({.id = ui::kIdCancel, .kind = ControlKind::PushButton, .text = "ｷｬﾝｾﾙ(&C)", .rect = {173, 110, 50, 14}});
}

void SettingDialog::SetUp() {
  Get(kSettingPlayerId).text = playerPath_;
  // The index comes from the history file: one outside the list shows the default entry.
  const int32_t index = settings_.ST_PlayTime;
  // A stored 25, for example, shows entry 10, and pressing OK then saves 10 over it.
  Get(kSettingPlayTimeId).selection = index >= 0 && index < kPlayTimeEntryCount ? index : kDefaultPlayTime;
  // Only an exact 1 counts as on; a stored 2 shows as unchecked and becomes 0 on OK.
  Get(kSettingMpgWorkId).checked = settings_.ST_MpgWork == 1 ? 1 : 0;
  Get(kSettingPreviewId).checked = settings_.ST_Preview == 1 ? 1 : 0;
  Get(kSettingIsoImageId).checked = settings_.ST_IsoImage == 1 ? 1 : 0;
}

// Starts at the stored or last browsed player, not at text typed since: the edit only feeds
// the buffer on Set.
void SettingDialog::Browse() {
  ViewerSelectDialog chooser(playerPath_, "*", {.executablesOnly = true});
  chooser.caption = kPlayerChooserCaption;
  if (host_.RunModal(chooser) != ui::kIdOk) return;
  // Tested before playerPath_ is assigned, so a refused choice leaves both the buffer and the edit
  // as they were. The longest accepted path is kPathFieldSize - 1 bytes.
  if (chooser.result().size() >= kPathFieldSize) {
    ui::ShowError(host_, kPathTooLongMessage);
    return;
  }
  playerPath_ = chooser.result();
  Get(kSettingPlayerId).text = playerPath_;
}

void SettingDialog::Set() {
  // The buffer takes the typed text before the checks, so after a refusal the next Browse starts
  // from that text.
  playerPath_ = Get(kSettingPlayerId).text;
  if (playerPath_.size() >= kPathFieldSize) {
    ui::ShowError(host_, kPathTooLongMessage);
    return;
  }
  // Any entry of that name will do; whether it runs is the player's business.
  if (!Stat(playerPath_)) {
    ui::ShowError(host_, kPlayerMissingMessage);
    return;
  }
  const int index = Get(kSettingPlayTimeId).selection;
  // With no valid selection the stored index is kept.
  if (index >= 0 && index < kPlayTimeEntryCount) settings_.ST_PlayTime = index;
  settings_.ST_MpgWork = Get(kSettingMpgWorkId).checked != 0 ? 1 : 0;
  settings_.ST_Preview = Get(kSettingPreviewId).checked != 0 ? 1 : 0;
  settings_.ST_IsoImage = Get(kSettingIsoImageId).checked != 0 ? 1 : 0;
  EndDialog(ui::kIdOk);
}

void OpenOptions(Session& session, ui::Host& host, const std::function<void()>& updatePreview) {
  if (session.Busy == 1) return;
  SettingsRecord& st = session.settings();
  // Taken before the dialog runs, because Set writes ST_Preview straight into this record.
  const int32_t previewBefore = st.ST_Preview;
  SettingDialog dialog(st, host);
  dialog.caption = kOptionsCaption;
  if (host.RunModal(dialog) != ui::kIdOk) return;
  // Set refused any path that does not fit, so this cannot fail.
  SetFieldText(st.ST_Player, dialog.playerPath());
  // Comes after ST_Player is stored, so the callback sees the complete new settings. The raw
  // values are compared: a stored 2 that OK turns into 0 also counts as a change.
  if (st.ST_Preview != previewBefore && updatePreview) updatePreview();
}

}  // namespace nemra::app
