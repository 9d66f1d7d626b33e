// A modal window around a DialogView: runs a ui::Dialog model until it ends.
#pragma once

#include <QDialog>

#include "ui/dialog.h"

namespace nemra::gui {

class DialogView;

class DialogWindow : public QDialog {
  Q_OBJECT
 public:
  // The frame of a popup (a model with `popup` set), in pixels on each side.
  static constexpr int kPopupFrame = 1;

  explicit DialogWindow(ui::Dialog& dialog, QWidget* parent = nullptr);

  DialogView* View() const { return view_; }

  // Restarts the model, shows the window modally, calls onInit once it is shown and returns
  // the model's result when it ends.
  int Run();
  // What the close box and Esc do: asks onClose (false keeps the window open); without it
  // a click on kIdCancel when that has a handler, else the end with kIdCancel.
  void RequestClose();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void CheckEnded();

  ui::Dialog& dialog_;
  DialogView* view_ = nullptr;
  bool initPending_ = false;
};

}  // namespace nemra::gui
