// The toolkit's own texts in the program's language: Qt's catalogue for its dialogs, and the
// texts the program sets itself where it must not depend on that catalogue being installed.
#pragma once

class QFileDialog;
class QMessageBox;

namespace nemra::gui {

// Loads Qt's Japanese catalogue (qtbase_ja from the package qt6-translations-l10n) from Qt's
// translations folder into the application, whatever locales the machine has generated, and
// makes Japanese the default locale of the widgets. False when the catalogue is not there.
bool InstallToolkitTranslations();

// The buttons of a message box: "はい(&Y)", "いいえ(&N)", "OK".
void SetMessageBoxTexts(QMessageBox& box);
// The labels and buttons of Qt's own file dialog.
void SetFileDialogTexts(QFileDialog& dialog, bool save);

}  // namespace nemra::gui
