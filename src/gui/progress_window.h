// The modeless progress window: a framed bar on grey, cancelled by Esc or the close box.
#pragma once

#include <QDialog>
#include <cstdint>

#include "ui/progress_bar.h"

class QPainter;

namespace nemra::gui {

// Paints the client area: grey, the bar's black frame, the done part in blue (cyan for the
// VOBU pointer pass) and the rest in white.
void PaintProgress(QPainter& painter, const QSize& client, int64_t done, int64_t total, ui::ProgressColor color);

class ProgressWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 320;
  static constexpr int kClientHeight = 90;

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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void reject() override;  // Esc and the close box

 private:
  int32_t* abortFlag_ = nullptr;
  int64_t done_ = 0;
  int64_t total_ = 1;
  ui::ProgressColor color_ = ui::ProgressColor::Blue;
};

}  // namespace nemra::gui
