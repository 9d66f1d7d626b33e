// The main window: the fixed-size frame with its menu bar, and its client dialog with the input
// list, the edit buttons, the DVD Contents and the output folder. The client routes every
// button, menu item, list notification and drop to the operation that owns it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_ids.h"
#include "app/path_select_dialogs.h"
#include "app/preview_window_state.h"
#include "ui/dialog.h"
#include "ui/frame_window.h"
#include "ui/host.h"
#include "ui/menu.h"

namespace nemra {
class Session;
}

namespace nemra::app {

inline constexpr char kMainClassName[] = "NEMRA:MAIN";
inline constexpr int kMainClientWidth = 740;  // pixels
inline constexpr int kMainClientHeight = 500;
inline constexpr char kLoadDialogCaption[] = "入力ﾌｧｲﾙ選択";
inline constexpr char kQuitQuestion[] = "終了しますか？";

// The menu bar of the main window.
ui::Menu MainMenu();

class MyDialog : public ui::Dialog {
 public:
  // Builds the controls and the command map, then sets up the workspace and the labels.
  // requestClose asks the frame to close (the quit commands).
  MyDialog(Session& session, ui::Host& host, std::function<void()> requestClose);
  MyDialog(const MyDialog&) = delete;
  MyDialog& operator=(const MyDialog&) = delete;

  // Input dialog, then the load; nothing while Busy.
  void LoadCommand();
  // The first path's folder becomes the input folder, then the load command runs.
  void Drop(const std::vector<std::string>& paths);
  // False while Busy, or when input is loaded and the user says No.
  bool ConfirmClose();
  // Copies the label texts the operations keep in session.labels into their statics: the one
  // place the client takes them from.
  void ShowLabels();
  // The preview of the time list's caret line (main_preview.cpp).
  void UpdatePreview();

 private:
  void AddControls();  // main_dialog_layout.cpp
  void MapCommands();
  void MapEditCommands();           // main_edit_commands.cpp
  void MapPreviewCommands();        // main_preview.cpp
  void MapPlaybackCommands();       // main_playback.cpp
  void PaintPreview();              // main_preview.cpp
  void SavePreviewImage(int mode);  // main_preview.cpp: 0 4:3, 1 16:9, 2 as it is
  void SetUp();
  void Quit();
  void Help();
  void ShowVersion();
  void ChooseOutput();
  void OpenOptionsDialog();
  // The conversion dialog; after a run that filled the time list, the list and labels show it.
  void ConvertVro();
  // After the time list was refilled: the caret and selection on line 0, and its preview.
  void ShowRefilledTimeList();
  void OpenMenuImportDialog();

  Session& session_;
  ui::Host& host_;
  DialogPathChooser chooser_{host_, &session_};
  std::function<void()> requestClose_;
  PreviewWindowState preview_;  // last: its window goes before the rest of the client
};

class MyFrameWindow {
 public:
  // Clears the run-time flags, reads the history file, then builds the client.
  MyFrameWindow(Session& session, ui::Host& host);
  MyFrameWindow(const MyFrameWindow&) = delete;
  MyFrameWindow& operator=(const MyFrameWindow&) = delete;

  ui::FrameWindow& window() { return window_; }
  MyDialog& client() { return *client_; }

  // The start-up logo, modal; it closes itself after two seconds.
  void ShowLogo();
  // Closes the window: through the renderer when one shows it, otherwise by asking the client
  // and, when it agrees, destroying the window here.
  void RequestClose();
  bool destroyed() const { return destroyed_; }

 private:
  // Writes the history file and deletes the playback work files; runs once.
  void Destroy();

  Session& session_;
  ui::Host& host_;
  ui::FrameWindow window_;
  std::unique_ptr<MyDialog> client_;
  bool destroyed_ = false;
};

}  // namespace nemra::app
