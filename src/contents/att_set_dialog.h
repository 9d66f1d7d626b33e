// The attribute dialog of the current title: aspect ratio, resolution and audio set by hand or
// taken from a VTSI and one of its program chains, the NAV pack options and the disc-wide
// settings. Some controls are created hidden and lie outside the dialog; their states are
// loaded and stored like the others.
#pragma once

#include "ui/dialog.h"
#include "ui/host.h"
#include "ui/path_chooser.h"

namespace nemra {

class Session;
struct VtsiImage;
enum class VtsiAttrRead;

// Opens the dialog for DC_CurTitle and runs it modally; nothing happens while session.Busy is
// 1. The main window's button 117 "属性...". Returns true when the dialog was confirmed. The
// main window shows no attribute, so there is nothing to refresh afterwards.
bool OpenTitleAttributes(Session& session, ui::Host& host, ui::PathChooser& chooser);

class AttSetDialog : public ui::Dialog {
 public:
  static constexpr int kResourceId = 8;

  // Manual settings.
  static constexpr int kIdAspect43 = 101, kIdAspect169 = 102;
  static constexpr int kIdResD1 = 148, kIdResHalfD1 = 149, kIdResAuto = 150;
  // Per audio stream 1-3: the enable check, the coding radios (0, 1, 2 hidden, 3 hidden, 4) and
  // the language radios.
  static constexpr int kIdAudioEnable[3] = {103, 104, 105};
  static constexpr int kIdAudioPcm[3] = {131, 132, 133};
  static constexpr int kIdAudioDolby2[3] = {109, 114, 119};
  static constexpr int kIdAudioDolby51[3] = {110, 115, 120};  // hidden
  static constexpr int kIdAudioDts51[3] = {111, 116, 121};    // hidden
  static constexpr int kIdAudioMpeg1[3] = {153, 154, 155};
  static constexpr int kIdAudioJapanese[3] = {112, 117, 122};
  static constexpr int kIdAudioEnglish[3] = {113, 118, 123};
  // Taking the attributes from a VTSI.
  static constexpr int kIdVtsiEnable = 108;
  static constexpr int kIdVtsiPath = 106;
  static constexpr int kIdVtsiBrowse = 107;
  static constexpr int kIdChainNo = 130;
  static constexpr int kIdPgcInfo = 134;
  static constexpr int kIdFirstAudioOnly = 141, kIdFirstSubpOnly = 142;  // hidden
  static constexpr int kIdAudioPriority = 125, kIdSubpPriority = 129;    // hidden drop-down lists
  static constexpr int kIdSelectStreams = 151;                           // hidden "間引き..."
  // NAV pack options.
  static constexpr int kIdFreeOp = 127;
  static constexpr int kIdSkipIlv = 126;  // hidden
  static constexpr int kIdVobCellRenumber = 138;
  static constexpr int kIdVobFirst = 146, kIdCellFirst = 147, kIdVobCellAuto = 152;
  static constexpr int kIdVobuPointer = 139;
  static constexpr int kIdSeamless = 140;
  // Disc-wide settings.
  static constexpr int kIdFirstPlay = 143, kIdBrokenLink = 145, kIdRegionAll = 128, kIdAllSet = 124;
  static constexpr int kIdSeriesNext = 135, kIdSeriesEndless = 144, kIdSeriesStop = 136, kIdSeriesRepeat = 137;
  // Static texts carry no id of their own in the resource; these keep them apart.
  static constexpr int kIdTextManual = 1001, kIdTextAspect = 1002, kIdTextResolution = 1003, kIdTextAudio = 1004,
                       kIdTextIfo = 1005, kIdTextChain = 1006, kIdTextDisc = 1007;

  // Loads the fields of DC_CurTitle and the disc into the controls and applies the enabling
  // rule. A title never set starts from its source: the VTSI it was loaded by is checked, or
  // the aspect and audio streams of its first VOBUs are shown. "設定(&S)" (kIdOk) stores and ends with kIdOk;
  // "ｷｬﾝｾﾙ(&C)" ends with kIdCancel.
  AttSetDialog(Session& session, ui::Host& host, ui::PathChooser& chooser);
  AttSetDialog(const AttSetDialog&) = delete;
  AttSetDialog& operator=(const AttSetDialog&) = delete;

  // Check 108 disables the manual controls and enables the VTSI ones, or the reverse.
  void ApplyEnabling();

 private:
  void Layout();
  void Load();
  void LoadSourceAttributes();
  void Browse();
  void ShowChainInfo();
  void SelectStreams();
  void Confirm();
  // Reads the VTSI of 106 for the dialogs of 134 and 151; an invalid chain number falls back to
  // chain 1 with a message. `chain` is the chain used when the result is kOk; a failure's
  // message has been shown.
  VtsiAttrRead ReadForInfo(VtsiImage& image, int& chain);

  Session& session_;
  ui::PathChooser& chooser_;
  ui::Host& host_;
  int title_;
};

}  // namespace nemra
