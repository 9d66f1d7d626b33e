// The conversion dialog: the settings of a DVD-VR conversion (input, cut-out, following files,
// disc image, time list, chapters, output folder) edited in place in the settings record, and
// the run. Cut-out and chapter inheritance exclude each other.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/dialog.h"
#include "ui/host.h"
#include "ui/path_chooser.h"
#include "workspace/path_field.h"

namespace nemra {

class Session;

class VroToVobDialog : public ui::Dialog {
 public:
  static constexpr int kIdInput = 101, kIdInputBrowse = 103;
  static constexpr int kIdCutOn = 109, kIdCutStart = 110, kIdCutEnd = 111, kIdCutRange = 112;
  static constexpr int kIdFollowing = 105, kIdDiscImage = 107, kIdMakeTimeList = 106, kIdInheritChapters = 108;
  static constexpr int kIdOutput = 102, kIdOutputBrowse = 104;
  // The statics carry no id of their own in the resource; these keep them apart.
  static constexpr int kIdTextInput = 1001, kIdTextCutStart = 1002, kIdTextCutEnd = 1003, kIdTextOutput = 1004;

  // Loads the settings into the controls and applies the enabling rule (a cut-out switches
  // chapter inheritance off). afterTimeList runs after every run that filled the time list, so
  // that the main window shows it; the dialog stays open for the next conversion.
  VroToVobDialog(Session& session, ui::Host& host, ui::PathChooser& chooser, std::function<void()> afterTimeList);
  VroToVobDialog(const VroToVobDialog&) = delete;
  VroToVobDialog& operator=(const VroToVobDialog&) = delete;

 private:
  void Layout();
  void SetUp();
  void ApplyCutOn(bool on);
  void ChooseInput();
  void PickRange();
  void ChooseOutput();
  void Run();
  // The cut-out check and, when it is on, the two sector fields into the settings.
  void TakeCutOut();
  // A path field into its setting; false (with the message) when it is too long.
  bool TakePath(int id, PathField& field);
  // A chooser's answer into its setting and its field; one too long for the setting is refused.
  void TakeChosen(int id, PathField& field, const std::optional<std::string>& chosen);

  Session& session_;
  ui::Host& host_;
  ui::PathChooser& chooser_;
  std::function<void()> afterTimeList_;
};

// The main window's "VRO→VOB変換(&V)...": the dialog, modally; nothing while Busy.
void OpenVroConversion(Session& session, ui::Host& host, ui::PathChooser& chooser, std::function<void()> afterTimeList);

}  // namespace nemra
