/*
 * Makes PNG pictures of windows. Each Save function builds or receives a widget, Grab lays it out
 * and renders its client area without putting it on a screen, Framed draws a title bar and border
 * around the result, and Write stores it. The functions return false when there is no image, or
 * the folder or file cannot be written.
 */
#include "gui/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "gui/dialog_window.h"
#include "gui/frame_window_view.h"
#include "gui/look.h"
#include "gui/picture_window_view.h"
#include "gui/progress_window.h"
#include "gui/qt_text.h"

namespace nemra::gui {
namespace {

constexpr int kBorder = 3;
constexpr int kTitleHeight = 20;

// The client picture inside a drawn frame with a caption bar and a close box.
QImage Framed(const QString& caption, const QImage& client) {
  // A 320 x 132 client gives a 326 x 158 picture: 3 pixels of border on each side and 20 more for
  // the title.
  const int width = client.width() + 2 * kBorder;
  const int height = client.height() + 2 * kBorder + kTitleHeight;
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(image.rect(), kDialogGrey);
  painter.setPen(QColor(64, 64, 64));
  // The pen draws one pixel beyond the given width and height, hence the - 1.
  painter.drawRect(0, 0, width - 1, height - 1);
  painter.setPen(Qt::white);
  painter.drawLine(1, 1, width - 2, 1);
  painter.drawLine(1, 1, 1, height - 2);

  const QRect title(kBorder, kBorder, width - 2 * kBorder, kTitleHeight - 2);
  QLinearGradient gradient(title.topLeft(), title.topRight());
  gradient.setColorAt(0, QColor(0, 0, 128));
  gradient.setColorAt(1, QColor(16, 132, 208));
  painter.fillRect(title, gradient);
  QFont font = DialogFont();
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  const QRect closeBox(title.right() - 17, title.top() + 2, 16, 14);
  // The text area stops 22 pixels short of the right edge, clear of the close box, which starts 17
  // pixels from it.
  painter.drawText(title.adjusted(4, 0, -22, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
  painter.fillRect(closeBox, kDialogGrey);
  painter.setPen(Qt::black);
  painter.drawLine(closeBox.left() + 4, closeBox.top() + 3, closeBox.right() - 4, closeBox.bottom() - 3);
  painter.drawLine(closeBox.left() + 4, closeBox.bottom() - 3, closeBox.right() - 4, closeBox.top() + 3);

  painter.drawImage(kBorder, kBorder + kTitleHeight, client);
  return image;
}

QImage Grab(QWidget& widget) {
  // Shown but never mapped, so layouts, show events and list geometry are real everywhere.
  widget.setAttribute(Qt::WA_DontShowOnScreen);
  widget.show();
  // Delivers the posted layout and paint requests before the picture is taken.
  QCoreApplication::processEvents();
  QImage image = widget.grab().toImage();
  widget.hide();
  return image;
}

bool Write(const QImage& image, const QString& png) {
  if (image.isNull()) return false;
  const QFileInfo info(png);
  // Creates missing parent folders; a folder that already exists counts as success.
  if (!QDir().mkpath(info.absolutePath())) return false;
  return image.save(png, "PNG");
}

}  // namespace

bool SaveDialogScreenshot(ui::Dialog& dialog, const QString& png) {
  DialogWindow window(dialog);
  const QImage client = Grab(window);
  // A popup has no title bar; its own thin frame is part of the grab.
  return Write(dialog.popup ? client : Framed(Translated(dialog.caption), client), png);
}

bool SaveFrameScreenshot(ui::FrameWindow& frame, const QString& png) {
  FrameWindowView window(frame);
  const QImage client = Grab(window);
  return Write(Framed(Translated(frame.caption), client), png);
}

bool SavePictureWindowScreenshot(const ui::PictureWindow& window, const QString& png) {
  // Declared before the view and so destroyed after it: the view's destructor still writes its
  // position to the model and clears the callbacks there.
  ui::PictureWindow copy;  // without callbacks: the view sets its own on it
  copy.caption = window.caption;
  copy.className = window.className;
  copy.bitmap = window.bitmap;
  PictureWindowView view(copy, nullptr);
  const QImage client = Grab(view);
  return Write(Framed(Translated(copy.caption), client), png);
}

bool SaveProgressScreenshot(const QString& caption, int64_t done, int64_t total, const QString& png) {
  // With a null abort flag, cancelling does nothing.
  ProgressWindow window(caption, nullptr);
  // The window is not visible yet, so this only stores the state; the grab paints it.
  window.SetProgress(done, total, ui::ProgressColor::Blue);
  const QImage client = Grab(window);
  return Write(Framed(caption, client), png);
}

bool SaveWindowScreenshot(QWidget& window, const QString& png) {
  // The caller's widget is left hidden, with the attribute that keeps it off the screen still set.
  const QImage client = Grab(window);
  return Write(Framed(window.windowTitle(), client), png);
}

}  // namespace nemra::gui
