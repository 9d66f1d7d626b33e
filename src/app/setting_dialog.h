// The options dialog: the player program, the play time of range playback, the work-file
// extension, the preview switch and whether disc image creation also writes an ISO image.
#pragma once

#include <functional>
#include <string>

#include "ui/dialog.h"
#include "ui/host.h"
#include "workspace/settings_record.h"

namespace nemra {
class Session;
}

namespace nemra::app {

inline constexpr int kSettingPlayerId = 101;    // edit
inline constexpr int kSettingBrowseId = 102;    // button
inline constexpr int kSettingPlayTimeId = 103;  // drop-down list, index = ST_PlayTime
inline constexpr int kSettingMpgWorkId = 104;   // check box
inline constexpr int kSettingPreviewId = 105;   // check box
inline constexpr int kSettingIsoImageId = 106;  // check box, ST_IsoImage

inline constexpr int kPlayTimeEntryCount = 22;

// On OK the play time, the work-file, preview and ISO image switches are stored in settings;
// the player path is left to the opener (playerPath()). Cancel stores nothing.
class SettingDialog : public ui::Dialog {
 public:
  // The player path starts as settings.ST_Player.
  SettingDialog(SettingsRecord& settings, ui::Host& host);
  SettingDialog(const SettingDialog&) = delete;
  SettingDialog& operator=(const SettingDialog&) = delete;

  // The checked player path after OK; it fits ST_Player.
  const std::string& playerPath() const { return playerPath_; }

 private:
  void Layout();
  void SetUp();
  void Browse();
  void Set();

  SettingsRecord& settings_;
  ui::Host& host_;
  std::string playerPath_;
};

// The main window's "設定...": nothing while Busy; otherwise runs the options dialog and on OK
// stores ST_Player and calls updatePreview when ST_Preview changed.
void OpenOptions(Session& session, ui::Host& host, const std::function<void()>& updatePreview);

}  // namespace nemra::app
