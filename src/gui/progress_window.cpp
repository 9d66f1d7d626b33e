/*
 * Shows how far an operation has come. SetProgress stores the counts and colour, and paintEvent
 * hands them to PaintProgress. A cancel goes the other way: reject writes 1 to the caller's flag
 * and leaves the window up until CloseByOperation hides it.
 */
#include "gui/progress_window.h"

#include <QPainter>
#include <QScreen>

#include "gui/look.h"
#include "gui/placement.h"

namespace nemra::gui {

void PaintProgress(QPainter& painter, const QSize& client, int64_t done, int64_t total, ui::ProgressColor color) {
  painter.fillRect(QRect(QPoint(0, 0), client), kDialogGrey);
  const ui::PixelRect bar = ui::ProgressBarRect(client.width(), client.height());
  // A smaller bar has no room for its frame, and the inner height would turn negative.
  if (bar.Width() < 2 || bar.Height() < 2) return;
  const int split = ui::ProgressSplitX(bar, done, total);
  const int innerTop = bar.top + 1;
  const int innerHeight = bar.Height() - 2;
  // Fills the whole bar black, then paints inside it so that a one pixel frame remains. With left
  // 10, right 110 and split 60, the done colour covers 11 to 59 and the white 60 to 108.
  painter.fillRect(QRect(bar.left, bar.top, bar.Width(), bar.Height()), Qt::black);
  const QColor doneColor = color == ui::ProgressColor::Cyan ? QColor(0, 255, 255) : QColor(0, 0, 255);
  painter.fillRect(QRect(bar.left + 1, innerTop, split - (bar.left + 1), innerHeight), doneColor);
  painter.fillRect(QRect(split, innerTop, bar.right - 1 - split, innerHeight), Qt::white);
}

ProgressWindow::ProgressWindow(const QString& caption, int32_t* abortFlag, QWidget* parent)
    : QDialog(parent), abortFlag_(abortFlag) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setWindowModality(Qt::NonModal);
  setWindowTitle(caption);
  setFont(DialogFont());
  ApplyGreyBackground(this);
  setFixedSize(kClientWidth, kClientHeight);
}

void ProgressWindow::SetProgress(int64_t done, int64_t total, ui::ProgressColor color) {
  done_ = done;
  total_ = total;
  color_ = color;
  if (isVisible()) repaint();
}

void ProgressWindow::CentreOver(const QWidget* main) {
  if (main && main->isVisible()) {
    // move() places a window by its outer frame, so the frame's size is centred, not the client's.
    move(CentredOver(main->frameGeometry(), frameGeometry().size()));
  } else if (const QScreen* screen = this->screen()) {
    move(CentredOver(screen->availableGeometry(), frameGeometry().size()));
  }
}

void ProgressWindow::CloseByOperation() { hide(); }

void ProgressWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintProgress(painter, size(), done_, total_, color_);
}

void ProgressWindow::reject() {
  // QDialog::reject is not called, because it would hide the window while the operation still
  // runs.
  if (abortFlag_) *abortFlag_ = 1;
}

}  // namespace nemra::gui
