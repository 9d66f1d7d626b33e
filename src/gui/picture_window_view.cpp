#include "gui/picture_window_view.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "gui/bitmap_image.h"
#include "gui/qt_text.h"

namespace nemra::gui {

PictureWindowView::PictureWindowView(ui::PictureWindow& model, QWidget* owner) : QWidget(owner), model_(&model) {
  // A tool window stays above its owner and out of the task bar; no maximize box, no resizing.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);  // the keyboard stays with the main window
  setAttribute(Qt::WA_OpaquePaintEvent);       // repaints draw over the old picture, no erase
  setObjectName(ToQt(model.className));
  setWindowTitle(Translated(model.caption));
  setFixedSize(std::max(model.bitmap.width, 1), std::max(model.bitmap.height, 1));
  move(model.x, model.y);
  model.invalidate = [this] { Invalidate(); };
  model.requestClose = [this] { close(); };
}

PictureWindowView::~PictureWindowView() { Detach(); }

void PictureWindowView::Invalidate() {
  needPaintCallback_ = true;
  update();
}

bool PictureWindowView::event(QEvent* e) {
  // The repaint of an update() arrives as an update request before anything is painted: the
  // place where the model may take its time, or ask the user something, before the paint.
  if (e->type() == QEvent::UpdateRequest && needPaintCallback_) {
    const QPointer<PictureWindowView> self(this);
    RunPaintCallback();
    if (!self) return true;
  }
  return QWidget::event(e);
}

void PictureWindowView::RunPaintCallback() {
  if (!model_ || inPaintCallback_) return;
  needPaintCallback_ = false;
  if (!model_->onPaint) return;
  inPaintCallback_ = true;
  auto onPaint = model_->onPaint;
  const QPointer<PictureWindowView> self(this);
  onPaint();
  if (self) inPaintCallback_ = false;
}

void PictureWindowView::paintEvent(QPaintEvent*) {
  // A paint that no update request went before (the first show, an uncovered window) asks
  // the model on the next turn of the event loop and is drawn again then.
  if (needPaintCallback_ && !inPaintCallback_) update();
  if (!model_) return;
  const QImage image = BitmapToImage(model_->bitmap);
  if (image.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

void PictureWindowView::closeEvent(QCloseEvent* event) {
  event->accept();
  Detach();
}

void PictureWindowView::Detach() {
  if (!model_) return;
  ui::PictureWindow* model = model_;
  model_ = nullptr;
  // Where the frame is now: the user may have moved it.
  model->x = pos().x();
  model->y = pos().y();
  model->invalidate = nullptr;
  model->requestClose = nullptr;
  if (model->onDestroy) {
    auto onDestroy = model->onDestroy;
    onDestroy();
  }
}

}  // namespace nemra::gui
