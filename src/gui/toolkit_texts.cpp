/*
 * Works at two levels: a translator installed once for the whole application, after the language
 * is chosen and the QApplication exists, and texts set on one box or dialog just before it is
 * shown.
 */
#include "gui/toolkit_texts.h"

#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "ui/translate.h"

namespace nemra::gui {

namespace {
QString Ui(const char* japanese) { return QString::fromUtf8(ui::Translate(japanese)); }
}  // namespace

bool InstallToolkitTranslations() {
  // In English Qt's own texts are already right.
  if (ui::CurrentLanguage() != Language::Japanese) return true;
  // Set before the load, so Japanese stays the default locale even when false is returned.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  // installTranslator takes no ownership; the application as parent keeps the translator alive and
  // deletes it.
  auto* translator = new QTranslator(QCoreApplication::instance());
  // By file name rather than by locale: a machine without a generated ja_JP locale still gets it.
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

// button() gives null for a button the box lacks, so add the buttons first.
void SetMessageBoxTexts(QMessageBox& box) {
  if (QAbstractButton* yes = box.button(QMessageBox::Yes)) yes->setText(Ui("はい(&Y)"));
  if (QAbstractButton* no = box.button(QMessageBox::No)) no->setText(Ui("いいえ(&N)"));
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setText(QStringLiteral("OK"));
}

void SetFileDialogTexts(QFileDialog& dialog, bool save) {
  dialog.setLabelText(QFileDialog::LookIn, Ui("場所:"));
  dialog.setLabelText(QFileDialog::FileName, Ui("ファイル名:"));
  dialog.setLabelText(QFileDialog::FileType, Ui("ファイルの種類:"));
  // `save` picks only this label; the caller sets the accept mode itself.
  dialog.setLabelText(QFileDialog::Accept, save ? Ui("保存(&S)") : Ui("開く(&O)"));
  dialog.setLabelText(QFileDialog::Reject, Ui("キャンセル"));
}

}  // namespace nemra::gui
