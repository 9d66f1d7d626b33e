// The look shared by every window of the program: the dialog font and the grey scheme.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>

class QWidget;

namespace nemra::gui {

// Buttons, statics and dialog backgrounds: black on RGB (192, 192, 192).
inline const QColor kDialogGrey{192, 192, 192};

// A Japanese-capable font sized in pixels (12 px, about 9 pt at 96 dpi) so that the texts
// fit the fixed dialog-unit rectangles whatever the screen's dpi.
QFont DialogFont();
// The dialog font with every character the same width, for fixed-layout lines.
QFont FixedPitchFont();

// Grey background and black text for the dialog itself (Window, WindowText).
void ApplyGreyBackground(QWidget* widget);
// Grey face and black text for buttons, check boxes, radio buttons and group boxes.
void ApplyGreyButton(QWidget* widget);

// The sizes the program's icon is drawn at (tools/make_icons.py), built into the program.
inline constexpr int kProgramIconSizes[] = {16, 32, 48, 64, 128, 256};
// The program's icon at every one of those sizes.
QIcon ProgramIcon();

// Fusion style, the dialog font and the program's icon for the whole application, so that
// every platform and the offscreen screenshots look the same and every window has the icon.
void ApplyApplicationLook();

}  // namespace nemra::gui
