// A picture window model as a top-level tool window over its owner: fixed client size, no
// resizing, drawn from the model's bitmap. A repaint request first lets the model fill the
// bitmap (onPaint), outside the paint itself, so that the model may show a message box.
#pragma once

#include <QWidget>

#include "ui/picture_window.h"

namespace nemra::gui {

class PictureWindowView : public QWidget {
  Q_OBJECT
 public:
  // Sets the model's invalidate and requestClose; both are cleared, and onDestroy runs, when
  // the window closes or is destroyed. The model must outlive the window or close it first.
  PictureWindowView(ui::PictureWindow& model, QWidget* owner);
  ~PictureWindowView() override;

  // The model while the window is open, else nullptr.
  ui::PictureWindow* Model() const { return model_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Invalidate();
  // Lets the model fill its bitmap; not again while a call is running.
  void RunPaintCallback();
  void Detach();

  ui::PictureWindow* model_;
  bool needPaintCallback_ = true;  // a repaint was requested and the model has not been asked yet
  bool inPaintCallback_ = false;
};

}  // namespace nemra::gui
