// What the system's operations need from a user interface. The GUI, the console front end
// and the tests each implement it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/message.h"
#include "ui/progress_bar.h"
#include "ui/window_metrics.h"

namespace nemra::ui {

class Dialog;
struct PictureWindow;

struct FileDialogRequest {
  std::string title;
  std::string filter;  // "説明|*.ext|..." pairs separated by '|'
  std::string initialDir;
  std::string defaultName;
  std::string defaultExt;
};

class Host {
 public:
  virtual ~Host() = default;

  virtual MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                               MsgButtons buttons) = 0;
  // Lets pending window messages be handled (a cancel of the progress window among them).
  virtual void Pump() = 0;
  virtual void SetWaitCursor(bool on) = 0;

  // The modeless progress window. Cancelling it sets *abortFlag to 1.
  virtual void OpenProgress(const std::string& caption, int32_t* abortFlag) = 0;
  virtual void DrawProgress(int64_t done, int64_t total, ProgressColor color = ProgressColor::Blue) = 0;
  virtual void CloseProgress() = 0;

  // Runs a dialog model until it ends; returns its result.
  virtual int RunModal(Dialog& dialog) = 0;
  virtual std::optional<std::string> FileOpenDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> FileSaveDialog(const FileDialogRequest& request) = 0;

  virtual bool StartProcess(const std::vector<std::string>& argv) = 0;
  virtual bool OpenDocument(const std::string& path) = 0;
  // Shows an HTML page in the program's own help window (opened once, brought up again after);
  // relative links resolve against baseFolder. False (nothing shown) for a host without windows.
  virtual bool ShowHelpPage(const std::string& html, const std::string& baseFolder) {
    (void)html;
    (void)baseFolder;
    return false;
  }
  // Brings the main window to the top (after a drop, for example).
  virtual void BringToFront() {}

  // The frame sizes and the screen that window placements are computed from.
  virtual WindowMetrics Metrics() { return {}; }
  // Shows a picture window owned by the main window at its position, without taking the
  // keyboard focus, and sets its invalidate and requestClose. The window stays until it is
  // closed; the model must outlive it. False (nothing shown, nothing set) for a host without
  // windows.
  virtual bool OpenPictureWindow(PictureWindow& window) {
    (void)window;
    return false;
  }
};

// The common message forms.
inline void ShowError(Host& host, const std::string& text) {
  host.MessageBox(text, kCaptionError, MsgIcon::Exclamation, MsgButtons::Ok);
}
inline void ShowInfo(Host& host, const std::string& text) {
  host.MessageBox(text, kCaptionInfo, MsgIcon::Information, MsgButtons::Ok);
}
inline bool AskYesNo(Host& host, const std::string& text) {
  return host.MessageBox(text, kCaptionConfirm, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

}  // namespace nemra::ui
