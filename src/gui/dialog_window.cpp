/*
 * Runs a dialog model in a modal event loop and turns its end into the window's result. Run resets
 * the model and enters exec(); the resulting show event fires onInit, and later notifications
 * reach CheckEnded through the view's ModelChanged signal. The close box and Esc both go through
 * RequestClose, which lets the model decide. Handlers run between SyncToModel and Refresh, so they
 * see the current widget states and their changes become visible.
 */
#include "gui/dialog_window.h"

#include <QCloseEvent>
#include <QPointer>
#include <QShowEvent>

#include "gui/dialog_view.h"
#include "gui/look.h"
#include "gui/qt_text.h"

namespace nemra::gui {

DialogWindow::DialogWindow(ui::Dialog& dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {
  setWindowTitle(Translated(dialog.caption));
  setFont(DialogFont());
  view_ = new DialogView(dialog, this);
  if (dialog.popup) {
    // No title bar; a one-pixel dark frame around the client.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(palette);
    setAutoFillBackground(true);
    view_->move(kPopupFrame, kPopupFrame);
    // A 200x100 view gives a 202x102 window, leaving one pixel of the dark background on each
    // side.
    setFixedSize(view_->size() + QSize(2 * kPopupFrame, 2 * kPopupFrame));
  } else {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    view_->move(0, 0);
    setFixedSize(view_->size());
  }
  connect(view_, &DialogView::ModelChanged, this, &DialogWindow::CheckEnded);
}

int DialogWindow::Run() {
  dialog_.Restart();
  view_->Refresh();
  initPending_ = true;
  return exec();
}

void DialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as after a restore; the flag limits
  // onInit to once per Run.
  if (!initPending_ || event->spontaneous()) return;
  initPending_ = false;
  if (dialog_.onInit) {
    const QPointer<DialogWindow> self(this);
    view_->SyncToModel();
    auto init = dialog_.onInit;
    init();
    if (!self) return;
    view_->Refresh();
  }
  // done() before exec() has entered its loop would leave the loop running: end from the loop.
  if (dialog_.Ended()) QMetaObject::invokeMethod(this, &DialogWindow::CheckEnded, Qt::QueuedConnection);
}

void DialogWindow::CheckEnded() {
  // The visibility test ignores a refresh before the window is shown and a repeated call after
  // done() has hidden it.
  if (dialog_.Ended() && isVisible()) done(dialog_.Result());
}

void DialogWindow::RequestClose() {
  if (dialog_.Ended()) {
    CheckEnded();
    return;
  }
  if (dialog_.onClose) {
    const QPointer<DialogWindow> self(this);
    view_->SyncToModel();
    auto onClose = dialog_.onClose;
    const bool close = onClose();
    if (!self) return;
    view_->Refresh();
    if (!close) return;
    // A result that onClose set itself is kept; kIdCancel only fills in when it set none.
    if (!dialog_.Ended()) dialog_.EndDialog(ui::kIdCancel);
    CheckEnded();
    return;
  }
  if (dialog_.HasHandler(ui::kIdCancel, ui::Notify::Clicked)) {
    view_->Notify(ui::kIdCancel, ui::Notify::Clicked);  // ends through ModelChanged if it wants
    return;
  }
  dialog_.EndDialog(ui::kIdCancel);
  CheckEnded();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  if (!isVisible()) {
    event->accept();
    return;
  }
  // A shown window only goes away through done(), once the model has ended.
  event->ignore();
  RequestClose();
}

void DialogWindow::reject() { RequestClose(); }

}  // namespace nemra::gui
