/*
 * Edits the session's settings record through a modal dialog and starts the conversion from that
 * record. A click on a check box reaches the record at once, while text typed into the path and
 * sector fields stays in the controls until a handler takes it, so Run takes those fields before
 * it converts. A chosen path or picked range travels the other way, from the record or chooser
 * into the controls, and bumps revision. Run does not end the dialog, so the same record serves
 * the next conversion.
 */
#include "dvdvr/vro_to_vob_dialog.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "dvdvr/trim_dialog.h"
#include "dvdvr/vro_conversion_run.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using ui::ControlKind;
using ui::Notify;
using D = VroToVobDialog;

constexpr char kCaption[] = "VRO→VOB変換";
constexpr char kImageChooserCaption[] = "イメージファイル（*.I01～*.I09）選択";
constexpr char kImageMask[] = "*.I0?";
constexpr char kVroChooserCaption[] = "VROファイル（*.VRO）選択";
constexpr char kVroMask[] = "*.VRO";
constexpr char kOutputChooserCaption[] = "出力先フォルダ選択";
constexpr char kNoInputForRange[] = "入力ファイルが見つかりません.";

// Geometry in dialog units.
constexpr int kWidth = 316, kHeight = 160;
constexpr int kMargin = 7;
constexpr int kIndent = 12;
constexpr int kButtonH = 14;
constexpr int kEditH = 12;
constexpr int kRowH = 10;
// 316 - 7 - 50 = 259, so the 50-unit buttons end at the right margin. A path edit is 259 - 7 - 5 =
// 247 wide and stops 5 units short of its button.
constexpr int kBrowseX = kWidth - kMargin - 50;

// Each check box with the setting it stands for.
struct CheckSetting {
  int id;
  int32_t SettingsRecord::*setting;
};
// kIdCutOn is left out because its click must also enable the sector fields and drop chapter
// inheritance, which ApplyCutOn does.
constexpr CheckSetting kChecks[] = {{D::kIdFollowing, &SettingsRecord::ST_Following},
                                    {D::kIdDiscImage, &SettingsRecord::ST_DiscImage},
                                    {D::kIdMakeTimeList, &SettingsRecord::ST_MakeTimeList},
                                    {D::kIdInheritChapters, &SettingsRecord::ST_InheritChapters}};

// A sector field read as atoi reads it: text that is no number gives 0.
int32_t SectorField(const std::string& text) {
  // Clamping in 64 bits before the cast keeps a large number from wrapping: 3000000000 becomes
  // 2147483647, not a negative sector.
  return static_cast<int32_t>(std::clamp<int64_t>(LeadingNumber(text), INT32_MIN, INT32_MAX));
}

}  // namespace

void OpenVroConversion(Session& session, ui::Host& host, ui::PathChooser& chooser,
                       std::function<void()> afterTimeList) {
  if (session.Busy == 1) return;
  VroToVobDialog dialog(session, host, chooser, std::move(afterTimeList));
  host.RunModal(dialog);
}

VroToVobDialog::VroToVobDialog(Session& session, ui::Host& host, ui::PathChooser& chooser,
                               std::function<void()> afterTimeList)
    : session_(session), host_(host), chooser_(chooser), afterTimeList_(std::move(afterTimeList)) {
  caption = kCaption;
  // Layout must come first, since SetUp looks up by id the controls that Layout adds.
  Layout();
  SetUp();

  On(kIdInputBrowse, Notify::Clicked, [this] { ChooseInput(); });
  On(kIdCutOn, Notify::Clicked, [this] { ApplyCutOn(Get(kIdCutOn).checked == 1); });
  On(kIdCutRange, Notify::Clicked, [this] { PickRange(); });
  On(kIdOutputBrowse, Notify::Clicked, [this] { ChooseOutput(); });
  for (const CheckSetting& check : kChecks)
    On(check.id, Notify::Clicked,
       [this, check] { session_.settings().*check.setting = Get(check.id).checked == 1 ? 1 : 0; });
  On(ui::kIdOk, Notify::Clicked, [this] { Run(); });
  // Nothing is rolled back here: clicked checks and chosen paths are already in the record, and
  // only typed text not yet taken is lost.
  On(ui::kIdCancel, Notify::Clicked, [this] { EndDialog(ui::kIdCancel); });
}

void VroToVobDialog::Layout() {
  width = kWidth;
  height = kHeight;
  auto text = [this](int id, const char* s, ui::DialogRect r) {
    Add({.id = id, .kind = ControlKind::Static, .text = s, .rect = r});
  };
  auto edit = [this](int id, ui::DialogRect r) { Add({.id = id, .kind = ControlKind::Edit, .rect = r}); };
  auto check = [this](int id, const char* s, ui::DialogRect r) {
    Add({.id = id, .kind = ControlKind::CheckBox, .text = s, .rect = r});
  };
  auto button = [this](int id, const char* s, ui::DialogRect r, ControlKind kind = ControlKind::PushButton) {
    Add({.id = id, .kind = kind, .text = s, .rect = r});
  };

  text(kIdTextInput, "<入力ﾌｧｲﾙ(*.VRO, *.VRO01, *.I01)>", {kMargin, 7, 200, 8});
  edit(kIdInput, {kMargin, 18, kBrowseX - kMargin - 5, kEditH});
  button(kIdInputBrowse, "参照(&S)...", {kBrowseX, 17, 50, kButtonH});

  check(kIdCutOn, "切り出し有効", {kIndent, 37, 64, kRowH});
  text(kIdTextCutStart, "開始ｾｸﾀ：", {80, 38, 36, 8});
  edit(kIdCutStart, {116, 36, 44, kEditH});
  text(kIdTextCutEnd, "終了ｾｸﾀ：", {166, 38, 36, 8});
  edit(kIdCutEnd, {202, 36, 44, kEditH});
  button(kIdCutRange, "範囲指定...", {kBrowseX, 35, 50, kButtonH});

  check(kIdFollowing, "後続のﾌｧｲﾙ(*.VRO02, *.VRO03,…／*.I02, *.I03,…)も読み込む", {kIndent, 54, 290, kRowH});
  check(kIdDiscImage, "ﾃﾞｨｽｸｲﾒｰｼﾞからVROを抽出してVOB変換(-RW方式4GB超対策)", {kIndent, 66, 290, kRowH});
  check(kIdMakeTimeList, "変換しながらタイムリストも作成", {kIndent, 78, 290, kRowH});
  check(kIdInheritChapters, "ﾁｬﾌﾟﾀｰを継承する(VR_MANGR.IFO参照)", {kIndent, 90, 290, kRowH});

  text(kIdTextOutput, "<出力先ﾌｫﾙﾀﾞ>", {kMargin, 107, 100, 8});
  edit(kIdOutput, {kMargin, 118, kBrowseX - kMargin - 5, kEditH});
  button(kIdOutputBrowse, "参照(&D)...", {kBrowseX, 117, 50, kButtonH});

  button(ui::kIdOk, "実行(&G)", {kBrowseX - 56, 139, 50, kButtonH}, ControlKind::DefPushButton);
  button(ui::kIdCancel, "戻る(&X)", {kBrowseX, 139, 50, kButtonH});
}

void VroToVobDialog::SetUp() {
  SettingsRecord& st = session_.settings();
  Get(kIdInput).text = FieldText(st.ST_VroInput);
  Get(kIdOutput).text = FieldText(st.ST_VroOutput);
  Get(kIdCutStart).text = std::to_string(st.ST_CutStart);
  Get(kIdCutEnd).text = std::to_string(st.ST_CutEnd);
  // Only a stored 1 counts as on; another nonzero value shows as unchecked.
  for (const CheckSetting& check : kChecks) Get(check.id).checked = st.*check.setting == 1 ? 1 : 0;
  Get(kIdCutOn).checked = st.ST_CutOn == 1 ? 1 : 0;
  // Has to follow the loop above: a record with both ST_CutOn and ST_InheritChapters at 1 would
  // otherwise show both checked. Here the cut-out wins and inheritance is cleared in the control
  // and the record.
  ApplyCutOn(st.ST_CutOn == 1);
}

// Keeps the cut-out and chapter inheritance from being on together. Switching the cut-out off
// makes the inheritance box usable again but leaves it unchecked, as its earlier state is not
// remembered.
void VroToVobDialog::ApplyCutOn(bool on) {
  SettingsRecord& st = session_.settings();
  st.ST_CutOn = on ? 1 : 0;
  for (int id : {kIdCutStart, kIdCutEnd, kIdCutRange}) Get(id).enabled = on;
  ui::Control& inherit = Get(kIdInheritChapters);
  if (on) {
    inherit.checked = 0;
    st.ST_InheritChapters = 0;
  }
  inherit.enabled = !on;
  ++revision;
}

// Callers must stop on false, because the text in the control has not become the setting they are
// about to use.
bool VroToVobDialog::TakePath(int id, PathField& field) {
  if (SetFieldText(field, Get(id).text)) return true;
  ui::ShowError(host_, kPathTooLongMessage);
  return false;
}

void VroToVobDialog::TakeCutOut() {
  SettingsRecord& st = session_.settings();
  st.ST_CutOn = Get(kIdCutOn).checked == 1 ? 1 : 0;
  // With the cut-out off the stored sectors stay as they were, whatever the disabled fields
  // contain.
  if (st.ST_CutOn != 1) return;
  st.ST_CutStart = SectorField(Get(kIdCutStart).text);
  st.ST_CutEnd = SectorField(Get(kIdCutEnd).text);
}

void VroToVobDialog::ChooseInput() {
  SettingsRecord& st = session_.settings();
  // The check box handler keeps ST_DiscImage current, so the mask matches the box as it stands
  // now.
  const bool image = st.ST_DiscImage == 1;
  TakeChosen(kIdInput, st.ST_VroInput,
             chooser_.ChooseFile(image ? kImageChooserCaption : kVroChooserCaption, FieldText(st.ST_VroInput),
                                 image ? kImageMask : kVroMask));
}

void VroToVobDialog::PickRange() {
  SettingsRecord& st = session_.settings();
  if (!TakePath(kIdInput, st.ST_VroInput)) return;
  if (!FileExists(FieldText(st.ST_VroInput))) {
    ui::ShowError(host_, kNoInputForRange);
    return;
  }
  // PickCutRange gets the session, not the fields, so the typed sectors must be in the record
  // before the call. When it returns false the fields keep their text.
  TakeCutOut();
  if (!PickCutRange(session_, host_)) return;
  Get(kIdCutStart).text = std::to_string(st.ST_CutStart);
  Get(kIdCutEnd).text = std::to_string(st.ST_CutEnd);
  ++revision;
}

void VroToVobDialog::ChooseOutput() {
  SettingsRecord& st = session_.settings();
  // Taking the typed folder first lets the chooser open there; one that is too long ends the step
  // before the chooser appears.
  if (!TakePath(kIdOutput, st.ST_VroOutput)) return;
  TakeChosen(kIdOutput, st.ST_VroOutput, chooser_.ChooseFolder(kOutputChooserCaption, FieldText(st.ST_VroOutput)));
}

void VroToVobDialog::TakeChosen(int id, PathField& field, const std::optional<std::string>& chosen) {
  if (!chosen) return;
  // The setting is tried before the control is touched, so a refused path leaves the field's text
  // as it was. An empty optional changes nothing.
  if (!SetFieldText(field, *chosen)) {
    ui::ShowError(host_, kPathTooLongMessage);
    return;
  }
  Get(id).text = *chosen;
  ++revision;
}

void VroToVobDialog::Run() {
  SettingsRecord& st = session_.settings();
  TakeCutOut();
  // The || stops at the first failure, so two overlong paths give one message and the output is
  // not taken. The cut-out values taken above stay in the record even then.
  if (!TakePath(kIdInput, st.ST_VroInput) || !TakePath(kIdOutput, st.ST_VroOutput)) return;
  const VroRunOutcome outcome = RunVroConversion(session_, host_);
  // The callback may be empty, hence the last test; an outcome other than kRan skips it too.
  if (outcome.result == VroRunResult::kRan && st.ST_MakeTimeList == 1 && afterTimeList_) afterTimeList_();
}

}  // namespace nemra
