/*
 * Moves the attribute settings of one title, and the disc-wide ones, from the session's tables
 * into dialog controls and back. The constructor lays out the controls, fills them and applies the
 * enabling rule before it attaches the handlers; each of these steps needs the controls of the
 * first. Browsing and the chain information only change control text, so what the controls show
 * reaches the tables through Confirm alone. Confirm does its one fallible read before the first
 * store, and a refused VTSI leaves both the dialog and the tables as they were.
 */
#include "contents/att_set_dialog.h"

#include <climits>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "contents/pgc_inf_dialog.h"
#include "contents/select_ac_dialog.h"
#include "contents/source_vtsi.h"
#include "contents/title_slots.h"
#include "contents/vtsi_attributes.h"
#include "input/stream_set.h"
#include "platform/strings.h"
#include "ui/translate.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using ui::ControlKind;
using ui::Notify;
using D = AttSetDialog;

constexpr char kChooserCaption[] = "VTSIファイル（VTS_##_0.IFO）選択";
constexpr char kChooserMask[] = "VTS_??_0.IFO";

// DC_AudioData: bit 7 enabled, bits 6-4 coding, bits 3-0 language.
constexpr int kAudioEnabled = 0x80;
constexpr int kCodingShift = 4;
constexpr int kLanguageEnglish = 1;
// DC_VobCellId: bit 2 renumber, bits 1-0 the mode.
constexpr int kVobCellRenumber = 4;

// Lengths of the two priority lists. A stored priority is the zero-based list index, so 0 is the
// entry numbered 1 and these are the exclusive upper bounds in Load and Confirm.
constexpr int kAudioPriorities = 8;
constexpr int kSubpPriorities = 32;

// Geometry in dialog units. Sections run down the dialog: manual settings, the VTSI, the NAV
// pack options, the disc-wide settings and the buttons. Hidden controls stand in a column to
// the right of the dialog, outside its area.
constexpr int kWidth = 316, kHeight = 261;
constexpr int kMargin = 7;
constexpr int kIndent = 12;
constexpr int kRowH = 10;  // checks and radios
constexpr int kButtonH = 14;
constexpr int kHiddenX = kWidth + 8;

// Coding radios of one stream in the order of their coding numbers 0-4.
struct AudioIds {
  int enable, coding[5], japanese, english;
};

// Gathers the control ids of one stream so that `coding[k]` is the radio of coding number k,
// whatever order the radios have on screen. `i` must be 0 to 2.
AudioIds StreamIds(int i) {
  return {D::kIdAudioEnable[i],
          {D::kIdAudioPcm[i], D::kIdAudioDolby2[i], D::kIdAudioDolby51[i], D::kIdAudioDts51[i], D::kIdAudioMpeg1[i]},
          D::kIdAudioJapanese[i],
          D::kIdAudioEnglish[i]};
}

// Builds the entries 1 to `count`; the first one is marked as the usual choice. In Japanese the
// numbers up to 9 are full-width and later ones plain: entry 1 for "音声" is "第１音声優先(通常)" and entry
// 10 for "字幕" is "第10字幕優先".
std::vector<std::string> PriorityItems(const char* kind, int count) {
  static const char* const kFullWidthDigits[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};
  std::vector<std::string> items;
  for (int n = 1; n <= count; ++n) {
    const std::string number = n <= 9 ? kFullWidthDigits[n - 1] : std::to_string(n);
    const std::string usual = n == 1 ? ui::Translate("(通常)") : "";
    // English puts the number after the kind: "Audio 2 first".
    if (ui::CurrentLanguage() == Language::English) {
      items.push_back(ui::Translate(std::string(kind)) + " " + std::to_string(n) + ui::Translate("優先") + usual);
    } else {
      items.push_back("第" + number + kind + "優先" + usual);
    }
  }
  return items;
}

// Narrows without wrapping: 4294967297 becomes INT_MAX, where a plain cast would turn it into 1
// and so into a valid chain number.
int ClampToInt(int64_t v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v); }

}  // namespace

bool OpenTitleAttributes(Session& session, ui::Host& host, ui::PathChooser& chooser) {
  if (session.Busy != 0) return false;
  const int title = session.contents().DC_CurTitle;
  // Has to come before the dialog is built, because its constructor already indexes the per-title
  // tables with this number.
  if (title < 0 || title >= kTitleSlots) return false;
  AttSetDialog dialog(session, host, chooser);
  return host.RunModal(dialog) == ui::kIdOk;
}

// The title number is taken once, so Load and Confirm work on the same slot for the whole life of
// the dialog.
AttSetDialog::AttSetDialog(Session& session, ui::Host& host, ui::PathChooser& chooser)
    : session_(session), chooser_(chooser), host_(host), title_(session.contents().DC_CurTitle) {
  caption = "属性設定";
  Layout();
  Load();
  // Follows Load, which may have checked the VTSI box from the tables or from the title's source.
  ApplyEnabling();

  for (const ui::Control& c : controls)
    if (c.kind == ControlKind::RadioButton) {
      // The handler captures a copy of the number, so it does not depend on the loop's reference
      // after the constructor ends.
      const int id = c.id;
      On(id, Notify::Clicked, [this, id] { CheckRadio(id); });
    }
  On(kIdVtsiEnable, Notify::Clicked, [this] { ApplyEnabling(); });
  On(kIdVtsiBrowse, Notify::Clicked, [this] { Browse(); });
  On(kIdPgcInfo, Notify::Clicked, [this] { ShowChainInfo(); });
  On(kIdSelectStreams, Notify::Clicked, [this] { SelectStreams(); });
  On(ui::kIdOk, Notify::Clicked, [this] { Confirm(); });
  On(ui::kIdCancel, Notify::Clicked, [this] { EndDialog(ui::kIdCancel); });
}

void AttSetDialog::Layout() {
  width = kWidth;
  height = kHeight;
  auto text = [this](int id, const char* s, ui::DialogRect r) {
    Add({.id = id, .kind = ControlKind::Static, .text = s, .rect = r});
  };
  auto check = [this](int id, const char* s, ui::DialogRect r, bool visible = true) {
    Add({.id = id, .kind = ControlKind::CheckBox, .text = s, .rect = r, .visible = visible});
  };
  // `first` opens a radio group, and the radios added after it belong to that group until the next
  // one that sets it. The order of the calls therefore decides which buttons exclude each other.
  auto radio = [this](int id, const char* s, ui::DialogRect r, bool first, bool visible = true) {
    Add({.id = id, .kind = ControlKind::RadioButton, .text = s, .rect = r, .visible = visible, .groupStart = first});
  };

  text(kIdTextManual, "< ﾏﾆｭｱﾙ設定 > ", {kMargin, 7, 64, 8});
  text(kIdTextAspect, "<ｱｽﾍﾟｸﾄ比>", {kIndent, 21, 44, 8});
  radio(kIdAspect43, "4:3", {60, 20, 30, kRowH}, true);
  radio(kIdAspect169, "16:9", {94, 20, 34, kRowH}, false);
  text(kIdTextResolution, "<解像度>", {kIndent, 33, 36, 8});
  radio(kIdResD1, "D1", {60, 32, 26, kRowH}, true);
  radio(kIdResHalfD1, "Half D1", {90, 32, 44, kRowH}, false);
  radio(kIdResAuto, "自動検出", {138, 32, 48, kRowH}, false);
  text(kIdTextAudio, "<音声>", {kIndent, 45, 28, 8});
  static const char* const kEnableTexts[3] = {"音声１有効", "音声２有効", "音声３有効"};
  for (int i = 0; i < 3; ++i) {
    const AudioIds ids = StreamIds(i);
    // The three rows stand at y 56, 68 and 80, clear of the VTSI section that starts at 96.
    const int y = 56 + 12 * i;
    check(ids.enable, kEnableTexts[i], {20, y, 56, kRowH});
    // One radio group per stream: the hidden Dolby 5.1 and DTS buttons belong to it too.
    radio(ids.coding[0], "ﾘﾆｱPCM", {80, y, 48, kRowH}, true);
    radio(ids.coding[1], "Dolby 2Ch", {130, y, 54, kRowH}, false);
    radio(ids.coding[4], "MPEG1", {186, y, 42, kRowH}, false);
    radio(ids.coding[2], "Dolby 5.1Ch", {kHiddenX, 7 + 24 * i, 60, kRowH}, false, false);
    radio(ids.coding[3], "DTS 5.1Ch", {kHiddenX, 19 + 24 * i, 60, kRowH}, false, false);
    radio(ids.japanese, "日本語", {234, y, 40, kRowH}, true);
    radio(ids.english, "英語", {276, y, 32, kRowH}, false);
  }

  text(kIdTextIfo, "< IFO流用(通常) >", {kMargin, 96, 72, 8});
  check(kIdVtsiEnable, "VTSI情報(VTS_##_0.IFO)に合わせる（ｱｽﾍﾟｸﾄ比＋音声＋字幕）", {kIndent, 108, 240, kRowH});
  Add({.id = kIdVtsiPath, .kind = ControlKind::Edit, .rect = {kIndent, 121, 228, 12}});
  Add({.id = kIdVtsiBrowse, .kind = ControlKind::PushButton, .text = "参照(&R)...", .rect = {246, 120, 56, kButtonH}});
  Add({.id = kIdChainNo, .kind = ControlKind::Edit, .rect = {kIndent, 138, 24, 12}});
  text(kIdTextChain, "番目のﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝに合わせる（通常１）", {40, 140, 152, 8});
  Add({.id = kIdPgcInfo, .kind = ControlKind::PushButton, .text = "PGC情報(&P)...", .rect = {238, 137, 64, kButtonH}});
  check(kIdFirstAudioOnly, "音声情報を１個に限定", {kHiddenX, 84, 88, kRowH}, false);
  check(kIdFirstSubpOnly, "字幕情報を１個に限定", {kHiddenX, 96, 88, kRowH}, false);
  Add({.id = kIdAudioPriority,
       .kind = ControlKind::ComboBox,
       .rect = {kHiddenX, 140, 88, 100},
       .visible = false,
       .items = PriorityItems("音声", kAudioPriorities)});
  Add({.id = kIdSubpPriority,
       .kind = ControlKind::ComboBox,
       .rect = {kHiddenX + 92, 140, 88, 100},
       .visible = false,
       .items = PriorityItems("字幕", kSubpPriorities)});
  Add({.id = kIdSelectStreams,
       .kind = ControlKind::PushButton,
       .text = "間引き...",
       .rect = {kHiddenX, 120, 48, kButtonH},
       .visible = false});

  check(kIdFreeOp, "禁止操作を解除", {kIndent, 156, 72, kRowH});
  check(kIdSkipIlv, "ｲﾝﾀｰﾘｰﾌﾞを排除", {kHiddenX, 108, 72, kRowH}, false);
  check(kIdVobCellRenumber, "VOB/ｾﾙIDを更新", {88, 156, 72, kRowH});
  radio(kIdVobFirst, "VOB優先", {164, 156, 44, kRowH}, true);
  radio(kIdCellFirst, "ｾﾙ優先", {210, 156, 40, kRowH}, false);
  radio(kIdVobCellAuto, "自動", {252, 156, 32, kRowH}, false);
  check(kIdVobuPointer, "VOBUﾎﾟｲﾝﾀ更新", {kIndent, 168, 72, kRowH});
  check(kIdSeamless, "ｼｰﾑﾚｽで強行(危険)", {88, 168, 84, kRowH});

  text(kIdTextDisc, "<全ﾀｲﾄﾙに影響>", {kMargin, 184, 60, 8});
  check(kIdFirstPlay, "ﾃﾞｨｽｸを自動的に再生", {kIndent, 196, 92, kRowH});
  check(kIdBrokenLink, "画像の乱れを軽減", {108, 196, 80, kRowH});
  check(kIdRegionAll, "ﾘｰｼﾞｮﾝNo. ALL", {192, 196, 68, kRowH});
  check(kIdAllSet, "全ﾀｲﾄﾙ共通", {kIndent, 208, 56, kRowH});
  radio(kIdSeriesNext, "次のﾀｲﾄﾙを連続再生", {kIndent, 222, 88, kRowH}, true);
  radio(kIdSeriesEndless, "ｴﾝﾄﾞﾚｽ再生", {104, 222, 56, kRowH}, false);
  radio(kIdSeriesStop, "ﾀｲﾄﾙ毎に再生終了", {164, 222, 80, kRowH}, false);
  radio(kIdSeriesRepeat, "ﾀｲﾄﾙ内ﾘﾋﾟｰﾄ", {248, 222, 60, kRowH}, false);

  // 261 - 7 - 14 puts the buttons at y 240, below the last row of radios at 222.
  const int buttonY = kHeight - kMargin - kButtonH;
  Add({.id = ui::kIdOk, .kind = ControlKind::DefPushButton, .text = "設定(&S)", .rect = {198, buttonY, 50, kButtonH}});
  Add({.id = ui::kIdCancel,
       .kind = ControlKind::PushButton,
       .text = "ｷｬﾝｾﾙ(&C)",
       .rect = {254, buttonY, 50, kButtonH}});
}

// Any stored value has to end up as some state of the controls, so each radio choice has a branch
// that takes the values not named. Confirm then writes the value of the radio shown: a resolution
// of 7 appears as automatic and is stored as 2.
void AttSetDialog::Load() {
  const ContentsTables& dc = session_.contents();
  const int t = title_;
  auto setCheck = [this](int id, int32_t value) { Get(id).checked = value != 0 ? 1 : 0; };

  CheckRadio(dc.DC_Aspect[t] == 1 ? kIdAspect169 : kIdAspect43);
  CheckRadio(dc.DC_Resolution[t] == 0 ? kIdResD1 : dc.DC_Resolution[t] == 1 ? kIdResHalfD1 : kIdResAuto);
  for (int i = 0; i < 3; ++i) {
    const AudioIds ids = StreamIds(i);
    const int32_t v = dc.DC_AudioData[t][i];
    setCheck(ids.enable, v & kAudioEnabled);
    // 0x91 splits into enabled, coding 1 and language 1, which shows as Dolby 2Ch in English. The
    // three coding bits can hold up to 7; 4 to 7 all select the MPEG1 radio, which keeps the index
    // inside the five ids.
    const int coding = (v >> kCodingShift) & 7;
    CheckRadio(ids.coding[coding <= 3 ? coding : 4]);
    CheckRadio((v & 0x0F) == 0 ? ids.japanese : ids.english);
  }

  setCheck(kIdVtsiEnable, dc.DC_VtsiEnable[t]);
  Get(kIdVtsiPath).text = FieldText(dc.DC_VtsiFName[t]);
  Get(kIdChainNo).text = std::to_string(dc.DC_PrgChainNo[t]);
  setCheck(kIdFirstAudioOnly, dc.DC_First_A[t]);
  setCheck(kIdFirstSubpOnly, dc.DC_First_C[t]);
  // A value the list does not have leaves it without a selection.
  const int32_t a = dc.DC_A_Priority[t], c = dc.DC_C_Priority[t];
  Get(kIdAudioPriority).selection = a >= 0 && a < kAudioPriorities ? a : -1;
  Get(kIdSubpPriority).selection = c >= 0 && c < kSubpPriorities ? c : -1;

  setCheck(kIdFreeOp, dc.DC_FreeOp[t]);
  setCheck(kIdSkipIlv, dc.DC_SkipIlv[t]);
  setCheck(kIdVobCellRenumber, dc.DC_VobCellId[t] & kVobCellRenumber);
  // A value of 6 is renumbering (4) plus mode 2, automatic. Mode 3 is shown as automatic too and
  // is stored as 2 on confirming.
  const int mode = dc.DC_VobCellId[t] & 3;
  CheckRadio(mode == 0 ? kIdVobFirst : mode == 1 ? kIdCellFirst : kIdVobCellAuto);
  setCheck(kIdVobuPointer, dc.DC_VobuPointer[t]);
  setCheck(kIdSeamless, dc.DC_Seamless[t]);

  setCheck(kIdFirstPlay, dc.DC_FirstPlayPgc);
  setCheck(kIdBrokenLink, dc.DC_BrokenLink);
  setCheck(kIdRegionAll, dc.DC_Region);
  setCheck(kIdAllSet, dc.DC_AllSet);
  const int32_t series = dc.DC_TitleSeries;
  CheckRadio(series == 0   ? kIdSeriesNext
             : series == 1 ? kIdSeriesEndless
             : series == 2 ? kIdSeriesStop
                           : kIdSeriesRepeat);
  // Comes last because it overrides controls set above. Confirm sets DC_AttCheck, so a title
  // confirmed once shows its stored settings from then on, and a title already set to follow a
  // VTSI is left alone as well.
  if (dc.DC_AttCheck[t] == 0 && dc.DC_VtsiEnable[t] != 1) LoadSourceAttributes();
}

// A title never set starts from what its source says, as the disc would be written: the VTSI
// it was loaded by, else the aspect and the first three audio streams of its first VOBUs.
void AttSetDialog::LoadSourceAttributes() {
  const ContentsTables& dc = session_.contents();
  if (!SourceVtsiOf(dc, title_).empty()) {
    // Only the box changes here; the path and the chain number keep what Load read from the
    // tables.
    Get(kIdVtsiEnable).checked = 1;
    return;
  }
  StreamSet streams;
  // When the scan fails, the controls stay as Load filled them from the tables.
  if (!ScanTitleStart(dc, title_, streams)) return;
  if (streams.haveSequence) CheckRadio(streams.sequence.aspect == kSeqAspect169 ? kIdAspect169 : kIdAspect43);
  // The dialog's codings for AC-3, DTS, LPCM and MPEG audio, in the order the writer lists them.
  static constexpr int kDialogCoding[kAudioCodings] = {1, 3, 0, 4};
  int i = 0;
  // `i` counts dialog rows, not stream numbers: the streams found fill the rows without gaps. Two
  // AC-3 streams and one LPCM stream give Dolby 2Ch, Dolby 2Ch and PCM; a fourth stream has no row
  // and is passed over. The language radios keep their loaded state.
  for (int c = 0; c < kAudioCodings; ++c)
    for (int n = 0; n < kStreamsPerCoding && i < 3; ++n)
      if (streams.audio[c][n]) {
        const AudioIds ids = StreamIds(i++);
        Get(ids.enable).checked = 1;
        CheckRadio(ids.coding[kDialogCoding[c]]);
      }
  // Rows without a stream are switched off, so an enable bit from the tables does not suggest
  // audio the scan did not find.
  for (; i < 3; ++i) Get(StreamIds(i).enable).checked = 0;
}

// Only the enabled state changes. A disabled control keeps its value, and Confirm stores the
// manual settings from the controls even while the VTSI choice is on.
void AttSetDialog::ApplyEnabling() {
  const bool vtsi = Get(kIdVtsiEnable).checked != 0;
  std::vector<int> manual = {kIdAspect43, kIdAspect169, kIdResD1, kIdResHalfD1, kIdResAuto};
  for (int i = 0; i < 3; ++i) {
    const AudioIds ids = StreamIds(i);
    manual.push_back(ids.enable);
    manual.insert(manual.end(), std::begin(ids.coding), std::end(ids.coding));
    manual.push_back(ids.japanese);
    manual.push_back(ids.english);
  }
  for (int id : manual) Get(id).enabled = !vtsi;
  for (int id :
       {kIdVtsiPath, kIdVtsiBrowse, kIdChainNo, kIdPgcInfo, kIdFirstAudioOnly, kIdFirstSubpOnly, kIdSelectStreams})
    Get(id).enabled = vtsi;
}

void AttSetDialog::Browse() {
  const std::optional<std::string> chosen = chooser_.ChooseFile(kChooserCaption, Get(kIdVtsiPath).text, kChooserMask);
  // Without a chosen file the path field keeps its text.
  if (!chosen) return;
  // The same limit as in Confirm, so a path accepted here is not refused there for its length.
  if (chosen->size() >= kPathFieldSize) {
    ui::ShowError(host_, kPathTooLongMessage);
    return;
  }
  Get(kIdVtsiPath).text = *chosen;
}

VtsiAttrRead AttSetDialog::ReadForInfo(VtsiImage& image, int& chain) {
  if (VtsiAttrRead r = ReadVtsiImage(session_, Get(kIdVtsiPath).text, image); r != VtsiAttrRead::kOk) {
    ui::ShowError(host_, VtsiAttrReadMessage(r, 0));
    return r;
  }
  const int64_t n = LeadingNumber(Get(kIdChainNo).text);
  chain = ClampToInt(n);
  // The test uses the full 64-bit number. With three chains, an entry of 5 brings the message and
  // continues with chain 1; the edit field itself is not corrected.
  if (n < 1 || n > image.chainCount) {
    ui::ShowError(host_, ChainChangedToFirstMessage(image.chainCount));
    chain = 1;
  }
  // Comes after the fallback so that chain 1 is tested as well before a dialog is opened on it.
  if (!ChainReadable(image, chain)) {
    ui::ShowError(host_, VtsiAttrReadMessage(VtsiAttrRead::kBadFormat, 0));
    return VtsiAttrRead::kBadFormat;
  }
  return VtsiAttrRead::kOk;
}

void AttSetDialog::ShowChainInfo() {
  VtsiImage image;
  int chain = 0;
  if (ReadForInfo(image, chain) != VtsiAttrRead::kOk) return;
  PgcInfDialog info(image, chain);
  // The number goes only into the edit field, and only when the dialog ended with OK and a chain
  // was picked. It reaches DC_PrgChainNo when this dialog is confirmed.
  if (host_.RunModal(info) == ui::kIdOk && info.chosenChain() > 0)
    Get(kIdChainNo).text = std::to_string(static_cast<unsigned>(info.chosenChain()));
}

void AttSetDialog::SelectStreams() {
  VtsiImage image;
  int chain = 0;
  if (ReadForInfo(image, chain) != VtsiAttrRead::kOk) return;
  // This dialog is handed the tables and the title slot, so there is no result to copy back into
  // the controls here.
  SelectAcDialog select(session_.contents(), title_, image);
  host_.RunModal(select);
}

void AttSetDialog::Confirm() {
  ContentsTables& dc = session_.contents();
  const int t = title_;
  auto checked = [this](int id) { return Get(id).checked != 0; };

  // Step 1 is the only one that can fail; nothing is stored before it succeeded.
  const bool vtsi = checked(kIdVtsiEnable);
  VtsiImage image;
  std::string path;
  int chain = 0;
  if (vtsi) {
    path = Get(kIdVtsiPath).text;
    // Trimmed before the length test, and the trimmed path is the one that is read and stored.
    Trim(path);
    if (path.size() >= kPathFieldSize) {
      ui::ShowError(host_, kPathTooLongMessage);
      return;
    }
    chain = ClampToInt(LeadingNumber(Get(kIdChainNo).text));
    // Unlike ReadForInfo, this does not fall back to chain 1: any failure shows its message and
    // returns with the dialog still open.
    if (VtsiAttrRead r = ReadVtsiForChain(session_, path, chain, image); r != VtsiAttrRead::kOk) {
      ui::ShowError(host_, VtsiAttrReadMessage(r, image.chainCount));
      return;
    }
    TakeAttributeImage(image, chain, dc.DC_AtrImage[t]);
    SetFieldText(dc.DC_VtsiFName[t], path);
    dc.DC_PrgChainNo[t] = chain;
    dc.DC_VtsiEnable[t] = 1;
  } else {
    // Only the switch is cleared. The stored path and chain number stay, so they are there again
    // when the dialog is next opened.
    dc.DC_VtsiEnable[t] = 0;
  }

  dc.DC_AttCheck[t] = 1;
  dc.DC_Aspect[t] = checked(kIdAspect169) ? 1 : 0;
  dc.DC_Resolution[t] = checked(kIdResD1) ? 0 : checked(kIdResHalfD1) ? 1 : 2;
  for (int i = 0; i < 3; ++i) {
    const AudioIds ids = StreamIds(i);
    // Coding 4 is the result when none of the radios 0 to 3 is checked, which covers MPEG1. An
    // enabled Dolby 2Ch stream in English becomes 0x80 | 0x10 | 1 = 0x91, the reverse of the split
    // in Load.
    int coding = 4;
    for (int k = 0; k < 4; ++k)
      if (checked(ids.coding[k])) {
        coding = k;
        break;
      }
    dc.DC_AudioData[t][i] = (checked(ids.enable) ? kAudioEnabled : 0) | (coding << kCodingShift) |
                            (checked(ids.english) ? kLanguageEnglish : 0);
  }

  dc.DC_First_A[t] = checked(kIdFirstAudioOnly) ? 1 : 0;
  dc.DC_First_C[t] = checked(kIdFirstSubpOnly) ? 1 : 0;
  const int a = Get(kIdAudioPriority).selection, c = Get(kIdSubpPriority).selection;
  // A list without a selection leaves the table alone, so a stored priority outside the list
  // survives opening and confirming the dialog.
  if (a >= 0 && a < kAudioPriorities) dc.DC_A_Priority[t] = a;
  if (c >= 0 && c < kSubpPriorities) dc.DC_C_Priority[t] = c;
  dc.DC_FreeOp[t] = checked(kIdFreeOp) ? 1 : 0;
  dc.DC_SkipIlv[t] = checked(kIdSkipIlv) ? 1 : 0;
  dc.DC_VobCellId[t] = (checked(kIdVobCellRenumber) ? kVobCellRenumber : 0) + (checked(kIdCellFirst)     ? 1
                                                                               : checked(kIdVobCellAuto) ? 2
                                                                                                         : 0);
  dc.DC_VobuPointer[t] = checked(kIdVobuPointer) ? 1 : 0;
  dc.DC_Seamless[t] = checked(kIdSeamless) ? 1 : 0;
  dc.DC_FirstPlayPgc = checked(kIdFirstPlay) ? 1 : 0;
  dc.DC_BrokenLink = checked(kIdBrokenLink) ? 1 : 0;
  dc.DC_Region = checked(kIdRegionAll) ? 1 : 0;

  if (checked(kIdAllSet)) {
    dc.DC_AllSet = 1;
    // Up to and including the next, still empty slot, so a title appended later starts alike.
    const int last = dc.DC_TitleNum < 0 ? 0 : dc.DC_TitleNum >= kTitleSlots ? kTitleSlots - 1 : dc.DC_TitleNum;
    // Slot `t` must be complete by now, since it is the source for the others. With a DC_TitleNum
    // of 3 the loop visits slots 0 to 3; a negative number leaves slot 0, and a full table stops
    // at its last slot.
    for (int u = 0; u <= last; ++u)
      if (u != t) ShareTitleAttributes(dc, t, u);
  } else {
    dc.DC_AllSet = 0;
  }

  dc.DC_TitleSeries = checked(kIdSeriesNext) ? 0 : checked(kIdSeriesEndless) ? 1 : checked(kIdSeriesStop) ? 2 : 3;
  EndDialog(ui::kIdOk);
}

}  // namespace nemra
