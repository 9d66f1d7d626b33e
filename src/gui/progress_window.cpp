/*
 * Shows how far an operation has come and passes the user's wish to cancel back to it. SetProgress
 * stores the numbers and repaints the bar area, which reads them back from the window and hands
 * them to PaintProgress. Cancelling travels the other way: it only writes 1 through the abort flag
 * pointer, and the window stays up until the operation calls CloseByOperation.
 */
#include "gui/progress_window.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "gui/look.h"
#include "gui/placement.h"
#include "ui/translate.h"

namespace nemra::gui {
namespace {

constexpr char kCancelText[] = "中止";
constexpr int kMargin = 20;
constexpr int kButtonWidth = 80, kButtonHeight = 24;

// Draws the window's state into the bar's area.
class ProgressBarArea : public QWidget {
 public:
  explicit ProgressBarArea(const ProgressWindow* window)
      : QWidget(const_cast<ProgressWindow*>(window)), window_(window) {
    // Qt does not erase the area first, so each paint must cover all of it; PaintProgress does so
    // with its opening grey fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PaintProgress(painter, size(), window_->Done(), window_->Total(), window_->Color());
  }

 private:
  const ProgressWindow* window_;
};

}  // namespace

void PaintProgress(QPainter& painter, const QSize& client, int64_t done, int64_t total, ui::ProgressColor color) {
  painter.fillRect(QRect(QPoint(0, 0), client), kDialogGrey);
  const ui::PixelRect bar = ui::ProgressBarRect(client.width(), client.height());
  // With fewer than two pixels either way there is no room for the one-pixel frame.
  if (bar.Width() < 2 || bar.Height() < 2) return;
  const int split = ui::ProgressSplitX(bar, done, total);
  const int innerTop = bar.top + 1;
  const int innerHeight = bar.Height() - 2;
  painter.fillRect(QRect(bar.left, bar.top, bar.Width(), bar.Height()), Qt::black);
  const QColor doneColor = color == ui::ProgressColor::Cyan ? QColor(0, 255, 255) : QColor(0, 0, 255);
  // The frame is a black rectangle whose inside is painted over. The done part runs from left + 1
  // up to split, the rest from split up to right - 1, so the two meet without a gap or overlap.
  painter.fillRect(QRect(bar.left + 1, innerTop, split - (bar.left + 1), innerHeight), doneColor);
  painter.fillRect(QRect(split, innerTop, bar.right - 1 - split, innerHeight), Qt::white);
}

ProgressWindow::ProgressWindow(const QString& caption, int32_t* abortFlag, QWidget* parent)
    : QDialog(parent), abortFlag_(abortFlag) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setWindowModality(Qt::NonModal);
  setFont(DialogFont());
  ApplyGreyBackground(this);
  setFixedSize(kClientWidth, kClientHeight);

  activity_ = new QLabel(this);
  activity_->setTextFormat(Qt::PlainText);
  activity_->setGeometry(kMargin, 6, kClientWidth - 2 * kMargin, kBarTop - 8);
  bar_ = new ProgressBarArea(this);
  bar_->setGeometry(0, kBarTop, kClientWidth, kBarAreaHeight);
  cancel_ = new QPushButton(QString::fromUtf8(ui::Translate(kCancelText)), this);
  ApplyGreyButton(cancel_);
  // Only a deliberate press cancels: Enter typed for another window must not.
  cancel_->setAutoDefault(false);
  // Centred at x = (320 - 80) / 2 = 120, directly under the bar area at y = 26 + 72 = 98; it ends
  // at 122 of the 132 pixels.
  cancel_->setGeometry((kClientWidth - kButtonWidth) / 2, kBarTop + kBarAreaHeight, kButtonWidth, kButtonHeight);
  connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::reject);
  setWindowTitle(caption);
  activity_->setText(caption);
}

void ProgressWindow::SetProgress(int64_t done, int64_t total, ui::ProgressColor color) {
  done_ = done;
  total_ = total;
  color_ = color;
  if (isVisible()) bar_->repaint();
}

void ProgressWindow::CentreOver(const QWidget* main) {
  if (main && main->isVisible()) {
    move(CentredOver(main->frameGeometry(), frameGeometry().size()));
  } else if (const QScreen* screen = this->screen()) {
    move(CentredOver(screen->availableGeometry(), frameGeometry().size()));
  }
}

// Hides rather than closes: close() on a visible dialog goes through reject() and would raise the
// abort flag.
void ProgressWindow::CloseByOperation() { hide(); }

void ProgressWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Title changes are followed once the label exists; the pointer is still null early in the
  // constructor.
  if (event->type() == QEvent::WindowTitleChange && activity_) activity_->setText(windowTitle());
}

// QDialog::reject is deliberately not called, so the dialog stays visible and a press of the close
// box is ignored after raising the flag.
void ProgressWindow::reject() {
  if (abortFlag_) *abortFlag_ = 1;
}

}  // namespace nemra::gui
