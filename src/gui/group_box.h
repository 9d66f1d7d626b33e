// A classic etched group box: a frame whose top line runs
// through the middle of the caption. Fusion's own box puts the caption above the frame and
// measures it by ink, which cuts the full-width brackets of captions such as "《編集》".
#pragma once

#include <QGroupBox>

namespace nemra::gui {

class GroupBox : public QGroupBox {
  Q_OBJECT
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace nemra::gui
