// ui::Host with real windows: message boxes, the progress window, modal dialog models,
// file dialogs, the wait cursor, starting programs.
#pragma once

#include <QMessageBox>
#include <QPointer>

#include "gui/help_window.h"
#include "gui/progress_window.h"
#include "ui/host.h"

class QWidget;

namespace nemra::gui {

QMessageBox::Icon MessageIcon(ui::MsgIcon icon);

class QtHost : public ui::Host {
 public:
  QtHost() = default;
  ~QtHost() override;
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  // The window that message boxes, dialogs and the progress window belong to.
  void SetMainWindow(QWidget* window) { main_ = window; }
  // The open progress window, or nullptr.
  ProgressWindow* Progress() const { return progress_; }

  ui::MsgAnswer MessageBox(const std::string& text, const std::string& caption, ui::MsgIcon icon,
                           ui::MsgButtons buttons) override;
  void Pump() override;
  void SetWaitCursor(bool on) override;
  void OpenProgress(const std::string& caption, int32_t* abortFlag) override;
  void DrawProgress(int64_t done, int64_t total, ui::ProgressColor color = ui::ProgressColor::Blue) override;
  void CloseProgress() override;
  int RunModal(ui::Dialog& dialog) override;
  std::optional<std::string> FileOpenDialog(const ui::FileDialogRequest& request) override;
  std::optional<std::string> FileSaveDialog(const ui::FileDialogRequest& request) override;
  bool StartProcess(const std::vector<std::string>& argv) override;
  bool OpenDocument(const std::string& path) override;
  // A HelpWindow owned by the main window; a second call shows the page in the same window.
  bool ShowHelpPage(const std::string& html, const std::string& baseFolder) override;
  // The help window while it is open, or nullptr.
  HelpWindow* Help() const { return help_; }
  void BringToFront() override;
  // The style's frame and title bar sizes, the main window's screen (else the primary one) and
  // the main window's frame while it is shown.
  ui::WindowMetrics Metrics() override;
  // A PictureWindowView owned by the main window, shown without taking the focus.
  bool OpenPictureWindow(ui::PictureWindow& window) override;

 private:
  // The innermost modal window, else the main window.
  QWidget* Owner() const;
  std::optional<std::string> RunFileDialog(const ui::FileDialogRequest& request, bool save);

  QPointer<QWidget> main_;
  QPointer<ProgressWindow> progress_;
  QPointer<HelpWindow> help_;
  bool waitCursor_ = false;
};

}  // namespace nemra::gui
