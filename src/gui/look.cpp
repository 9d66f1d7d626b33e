/*
 * Gives widgets and the application their shared look. ApplyApplicationLook sets the style, the
 * font and the icon for the whole program, while the two grey helpers recolour one widget at a
 * time through a copy of its palette, so colour roles they do not name stay as they were.
 */
#include "gui/look.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace nemra::gui {

QFont FixedPitchFont() {
  QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(12);
  return font;
}

QFont DialogFont() {
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(12);
  return font;
}

void ApplyGreyBackground(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, kDialogGrey);
  palette.setColor(QPalette::WindowText, Qt::black);
  widget->setPalette(palette);
  // A child widget does not paint its Window colour by itself; without this the parent would show
  // through.
  widget->setAutoFillBackground(true);
}

void ApplyGreyButton(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Button, kDialogGrey);
  palette.setColor(QPalette::ButtonText, Qt::black);
  palette.setColor(QPalette::Window, kDialogGrey);
  palette.setColor(QPalette::WindowText, Qt::black);
  widget->setPalette(palette);
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : kProgramIconSizes)
    icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/nemra.png").arg(size), QSize(size, size));
  return icon;
}

void ApplyApplicationLook() {
  // QApplication takes ownership of the style. If Fusion cannot be created, the current style
  // stays.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  QApplication::setFont(DialogFont());
  QApplication::setWindowIcon(ProgramIcon());
}

}  // namespace nemra::gui
