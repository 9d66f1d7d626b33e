// The modeless progress window: a line saying what runs, a framed bar on grey and a "中止"
// button; the button, Esc and the close box all cancel.
#pragma once

#include <QDialog>
#include <cstdint>

#include "ui/progress_bar.h"

class QLabel;
class QPainter;
class QPushButton;

namespace nemra::gui {

// Paints the bar's area: grey, the bar's black frame, the done part in blue (cyan for the
// VOBU pointer pass) and the rest in white.
void PaintProgress(QPainter& painter, const QSize& client, int64_t done, int64_t total, ui::ProgressColor color);

class ProgressWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 320;
  static constexpr int kClientHeight = 132;
  // The bar's area inside the client; the bar takes its middle as ui::ProgressBarRect says.
  static constexpr int kBarTop = 26;
  static constexpr int kBarAreaHeight = 72;

  ProgressWindow(const QString& caption, int32_t* abortFlag, QWidget* parent = nullptr);

  void SetAbortFlag(int32_t* abortFlag) { abortFlag_ = abortFlag; }
  // Stores the state and repaints at once: the operation may not pump before its next block.
  void SetProgress(int64_t done, int64_t total, ui::ProgressColor color);
  // Centres the window over `main` when it is shown, else on the screen.
  void CentreOver(const QWidget* main);
  // Closing is the operation's business; the user's cancel only raises the abort flag.
  void CloseByOperation();

  int64_t Done() const { return done_; }
  int64_t Total() const { return total_; }
  ui::ProgressColor Color() const { return color_; }
  QWidget* BarArea() const { return bar_; }
  QLabel* ActivityLine() const { return activity_; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  void changeEvent(QEvent* event) override;  // the line follows the caption
  void reject() override;                    // Esc, the close box and the button

 private:
  int32_t* abortFlag_ = nullptr;
  int64_t done_ = 0;
  int64_t total_ = 1;
  ui::ProgressColor color_ = ui::ProgressColor::Blue;
  QLabel* activity_ = nullptr;
  QWidget* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace nemra::gui
