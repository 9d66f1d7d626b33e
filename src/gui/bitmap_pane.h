// Paints a model bitmap scaled to the pane; blank while there is none.
#pragma once

#include <QWidget>

#include "ui/bitmap.h"

namespace nemra::gui {

class BitmapPane : public QWidget {
  Q_OBJECT
 public:
  explicit BitmapPane(QWidget* parent = nullptr) : QWidget(parent) {}

  // The bitmap is read at every paint; the owner calls update() when it changed.
  void SetBitmap(const ui::Bitmap* bitmap) { bitmap_ = bitmap; }
  const ui::Bitmap* Bitmap() const { return bitmap_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ui::Bitmap* bitmap_ = nullptr;
};

}  // namespace nemra::gui
