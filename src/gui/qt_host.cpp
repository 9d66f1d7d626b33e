/*
 * Carries out the requests of the toolkit-free code with Qt windows. Message boxes, modal dialogs
 * and file dialogs run their own event loop and return the user's answer, while the progress, help
 * and picture windows stay open beside the main window. The main, progress and help windows are
 * held in QPointers, which turn null when Qt destroys the window, so the methods test them before
 * use. The wait cursor is a single flag that the modal calls cover with an arrow while they run.
 */
#include "gui/qt_host.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include "gui/dialog_window.h"
#include "gui/file_filter.h"
#include "gui/look.h"
#include "gui/picture_window_view.h"
#include "gui/progress_window.h"
#include "gui/qt_text.h"
#include "gui/toolkit_texts.h"
#include "platform/process.h"
#include "ui/translate.h"

namespace nemra::gui {

QMessageBox::Icon MessageIcon(ui::MsgIcon icon) {
  switch (icon) {
    case ui::MsgIcon::Exclamation:
    case ui::MsgIcon::Warning:
      return QMessageBox::Warning;
    case ui::MsgIcon::Question:
      return QMessageBox::Question;
    case ui::MsgIcon::Information:
      return QMessageBox::Information;
  }
  // Reached for a value that none of the cases names.
  return QMessageBox::NoIcon;
}

QtHost::~QtHost() {
  // The cursor override belongs to the application, not to this object, so it has to be taken back
  // here.
  SetWaitCursor(false);
  CloseProgress();
}

QWidget* QtHost::Owner() const {
  // A new box must belong to the modal window in front; owned by the main window, it could end up
  // behind that one.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return main_.data();
}

ui::MsgAnswer QtHost::MessageBox(const std::string& text, const std::string& caption, ui::MsgIcon icon,
                                 ui::MsgButtons buttons) {
  const bool yesNo = buttons == ui::MsgButtons::YesNo;
  QMessageBox box(MessageIcon(icon), Translated(caption), Translated(text),
                  yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, Owner());
  // Keeps Qt from reading a text with angle brackets, such as a file name, as rich text.
  box.setTextFormat(Qt::PlainText);
  box.setFont(DialogFont());
  SetMessageBoxTexts(box);
  box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
  // The wait cursor of a running operation must not hide the pointer over the question.
  const bool wait = waitCursor_;
  if (wait) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  // Qt keeps override cursors on a stack: this takes off the arrow and uncovers the wait cursor.
  // The local copy of the flag pairs this call with the one before exec().
  if (wait) QApplication::restoreOverrideCursor();
  if (!yesNo) return ui::MsgAnswer::Ok;
  // Anything but the Yes button counts as No, so dismissing the box never agrees to the question.
  return box.clickedButton() == box.button(QMessageBox::Yes) ? ui::MsgAnswer::Yes : ui::MsgAnswer::No;
}

// Lets a running operation receive input: a click on the cancel button reaches
// ProgressWindow::reject in here, and the operation can then see its abort flag set.
void QtHost::Pump() { QCoreApplication::processEvents(); }

void QtHost::SetWaitCursor(bool on) {
  // A state, not a counter, so every override is undone once.
  if (on == waitCursor_) return;
  waitCursor_ = on;
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QtHost::OpenProgress(const std::string& caption, int32_t* abortFlag) {
  // A second call while the window is open reuses it, with the new caption and flag and an empty
  // bar (0 of 1).
  if (progress_) {
    progress_->setWindowTitle(Translated(caption));
    progress_->SetAbortFlag(abortFlag);
    progress_->SetProgress(0, 1, ui::ProgressColor::Blue);
    return;
  }
  progress_ = new ProgressWindow(Translated(caption), abortFlag, main_.data());
  progress_->setAttribute(Qt::WA_DeleteOnClose, false);
  progress_->show();
  // Comes after show(), when the frame's size can be included in the centring.
  progress_->CentreOver(main_.data());
  progress_->raise();
  progress_->activateWindow();
}

void QtHost::DrawProgress(int64_t done, int64_t total, ui::ProgressColor color) {
  if (progress_) progress_->SetProgress(done, total, color);
}

void QtHost::CloseProgress() {
  if (!progress_) return;
  // Dropped first, so that a late cancel cannot write to a flag whose operation has ended.
  progress_->SetAbortFlag(nullptr);
  progress_->CloseByOperation();
  // Deletion waits for the event loop, as the call may come from inside one of the window's own
  // events. The pointer is cleared by hand because it would stay set until then, and OpenProgress
  // would reuse a dying window.
  progress_->deleteLater();
  progress_ = nullptr;
}

int QtHost::RunModal(ui::Dialog& dialog) {
  DialogWindow window(dialog, Owner());
  // A question asked during an operation shows the arrow, not the wait cursor.
  const bool wait = waitCursor_;
  if (wait) QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int result = window.Run();
  if (wait) QApplication::restoreOverrideCursor();
  return result;
}

std::optional<std::string> QtHost::RunFileDialog(const ui::FileDialogRequest& request, bool save) {
  QString dir = ToQt(request.initialDir);
  // The test for empty is needed because QDir takes an empty path as the current directory, which
  // exists.
  if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::homePath();
  QFileDialog dialog(Owner(), Translated(request.title), dir, QtFileFilter(ui::Translate(request.filter)));
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  // Qt's own dialog, whose texts follow the program's language; a desktop's dialog would follow
  // the machine's locale instead.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  SetFileDialogTexts(dialog, save);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Leading dots go, so ".tim" becomes "tim"; if nothing remains, no suffix is set.
  QString suffix = ToQt(request.defaultExt);
  while (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
  if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
  // A name such as "*.tim" is a pattern, not a name to preset.
  const QString name = ToQt(request.defaultName);
  if (!name.isEmpty() && !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) dialog.selectFile(name);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
  return FromQt(files.front());
}

std::optional<std::string> QtHost::FileOpenDialog(const ui::FileDialogRequest& request) {
  return RunFileDialog(request, false);
}

std::optional<std::string> QtHost::FileSaveDialog(const ui::FileDialogRequest& request) {
  return RunFileDialog(request, true);
}

bool QtHost::StartProcess(const std::vector<std::string>& argv) { return nemra::StartProcess(argv); }

bool QtHost::OpenDocument(const std::string& path) {
  // fromLocalFile escapes characters such as '#' that would otherwise be read as URL syntax.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(path)));
}

bool QtHost::ShowHelpPage(const std::string& html, const std::string& baseFolder) {
  if (!help_) {
    help_ = new HelpWindow(main_.data());
    // Only a newly made window is placed, 40 pixels right of and below the main frame's corner;
    // later calls leave it where the user put it.
    if (main_) help_->move(main_->window()->frameGeometry().topLeft() + QPoint(40, 40));
  }
  help_->ShowPage(ToQt(html), ToQt(baseFolder));
  help_->show();
  help_->raise();
  help_->activateWindow();
  return true;
}

void QtHost::BringToFront() {
  if (!main_) return;
  QWidget* window = main_->window();
  // raise() does not restore a minimized window.
  if (window->isMinimized()) window->showNormal();
  window->raise();
  window->activateWindow();
}

ui::WindowMetrics QtHost::Metrics() {
  ui::WindowMetrics m;
  // The window manager draws the real frame; the style's sizes are the best guess before a
  // window exists.
  const QStyle* style = QApplication::style();
  m.frameWidth = m.frameHeight = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  m.captionHeight = style->pixelMetric(QStyle::PM_TitleBarHeight);
  const QScreen* screen = main_ ? main_->window()->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    m.screenWidth = screen->geometry().width();
    m.screenHeight = screen->geometry().height();
    // The work area leaves out panels and task bars, unlike the full screen size above.
    const QRect work = screen->availableGeometry();
    m.workArea = {work.x(), work.y(), work.width(), work.height()};
  }
  if (main_ && main_->window()->isVisible()) {
    const QRect frame = main_->window()->frameGeometry();
    m.mainFrame = {frame.x(), frame.y(), frame.width(), frame.height()};
  }
  return m;
}

bool QtHost::OpenPictureWindow(ui::PictureWindow& window) {
  // No pointer is kept: the view deletes itself when closed, or goes with the main window that
  // owns it.
  auto* view = new PictureWindowView(window, main_.data());
  view->show();
  return true;
}

}  // namespace nemra::gui
