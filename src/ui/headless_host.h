// A Host without windows, for tests: records every message and progress call and answers
// from a script.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/host.h"
#include "ui/picture_window.h"

namespace nemra::ui {

struct RecordedMessage {
  std::string text;
  std::string caption;
  MsgIcon icon;
  MsgButtons buttons;
};

class HeadlessHost : public Host {
 public:
  // Answers for Yes/No questions, taken in order; `defaultAnswer` when the script is empty.
  std::deque<MsgAnswer> answers;
  MsgAnswer defaultAnswer = MsgAnswer::Yes;
  // Runs modal dialogs: sets fields, dispatches clicks; returns the dialog's result.
  std::function<int(Dialog&)> modalScript;
  std::deque<std::optional<std::string>> fileDialogAnswers;
  bool startProcessResult = true;
  // Called from every Pump(), e.g. to cancel the progress window.
  std::function<void()> onPump;

  std::vector<RecordedMessage> messages;
  std::vector<std::vector<std::string>> startedProcesses;
  std::vector<std::string> openedDocuments;
  // Help pages shown (their HTML and base folder) while showsHelpPages is true.
  bool showsHelpPages = true;
  struct HelpPage {
    std::string html, baseFolder;
  };
  std::vector<HelpPage> helpPages;
  std::string progressCaption;
  int progressOpened = 0, progressClosed = 0, progressDraws = 0, pumps = 0;
  int64_t lastDone = 0, lastTotal = 0;
  bool waitCursor = false;

  // What Metrics() answers.
  WindowMetrics metrics;
  // Picture windows are "shown" unless this is false.
  bool showsPictureWindows = true;
  // Every picture window opened, in order, and the paints they got.
  int pictureWindowsOpened = 0, picturePaints = 0;

  // Sets the progress window's abort flag as the user's cancel would.
  void CancelProgress() {
    if (abortFlag_) *abortFlag_ = 1;
  }
  // The open picture windows, oldest first.
  const std::vector<PictureWindow*>& PictureWindows() const { return pictureWindows_; }
  // Paints every open picture window that was opened or invalidated since its last paint, as
  // the window system's paint messages would; repeated invalidations make one paint. Returns
  // how many were painted.
  int PaintPictureWindows();
  // Closes a picture window as its close box does.
  void ClosePictureWindow(PictureWindow& window);

  MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon, MsgButtons buttons) override;
  void Pump() override;
  void SetWaitCursor(bool on) override { waitCursor = on; }
  void OpenProgress(const std::string& caption, int32_t* abortFlag) override;
  void DrawProgress(int64_t done, int64_t total, ProgressColor color) override;
  void CloseProgress() override;
  int RunModal(Dialog& dialog) override;
  std::optional<std::string> FileOpenDialog(const FileDialogRequest& request) override;
  std::optional<std::string> FileSaveDialog(const FileDialogRequest& request) override;
  bool StartProcess(const std::vector<std::string>& argv) override;
  bool OpenDocument(const std::string& path) override;
  bool ShowHelpPage(const std::string& html, const std::string& baseFolder) override {
    if (!showsHelpPages) return false;
    helpPages.push_back({html, baseFolder});
    return true;
  }
  WindowMetrics Metrics() override { return metrics; }
  bool OpenPictureWindow(PictureWindow& window) override;

 private:
  int32_t* abortFlag_ = nullptr;
  std::vector<PictureWindow*> pictureWindows_;
  std::vector<PictureWindow*> needPaint_;
};

}  // namespace nemra::ui
