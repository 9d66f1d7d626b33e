/*
 * Drives the host's blocking calls (message boxes, file dialogs, modal dialogs) without a user.
 * Each of these calls runs its own event loop, so a test first queues a zero-delay timer and then
 * makes the call; the timer fires inside that loop, finds the active modal widget, notes what it
 * shows and ends it. The order matters: with the timer queued too late, the call would not return.
 * The remaining tests cover the wait cursor and the text conversions for filters, icons and access
 * keys.
 */
#include "gui/qt_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "gui/dialog_window.h"
#include "gui/file_filter.h"
#include "gui/qt_text.h"
#include "gui/toolkit_texts.h"
#include "ui/dialog.h"

namespace nemra::gui {
namespace {

// Starts with NoIcon and no buttons, so a box that was not observed cannot pass for one that was.
struct Seen {
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

// Answers the next message box from inside its event loop.
void AnswerNextBox(QMessageBox::StandardButton answer, Seen& seen) {
  // seen is held by reference and must live until the box has been answered.
  QTimer::singleShot(0, [answer, &seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The box is read before the click, because the click ends it.
    seen = {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())};
    // button() returns null for a button the box does not have, so the answer must be one of those
    // the call under test offers.
    box->button(answer)->click();
  });
}

TEST(QtHost, MessageBoxShowsCaptionIconAndButtonsAndReturnsTheAnswer) {
  QtHost host;
  struct Case {
    QMessageBox::StandardButton click;
    ui::MsgButtons buttons;
    ui::MsgAnswer answer;
  };
  const Case cases[] = {
      {QMessageBox::Yes, ui::MsgButtons::YesNo, ui::MsgAnswer::Yes},
      {QMessageBox::No, ui::MsgButtons::YesNo, ui::MsgAnswer::No},
      {QMessageBox::Ok, ui::MsgButtons::Ok, ui::MsgAnswer::Ok},
  };
  for (const Case& c : cases) {
    Seen seen;
    AnswerNextBox(c.click, seen);
    EXPECT_EQ(host.MessageBox("終了しますか？", ui::kCaptionConfirm, ui::MsgIcon::Question, c.buttons), c.answer);
    EXPECT_EQ(seen.caption, QStringLiteral("確認"));
    EXPECT_EQ(seen.text, QStringLiteral("終了しますか？"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, c.buttons == ui::MsgButtons::YesNo ? 2 : 1);
  }
  // The lambda keeps the timer, its Seen and the call in one expression; a Yes has to come back as
  // true.
  EXPECT_TRUE([&] {
    Seen seen;
    AnswerNextBox(QMessageBox::Yes, seen);
    return ui::AskYesNo(host, "?");
  }());
}

TEST(QtHost, MessageIconsMapOntoQtIcons) {
  // Two of the model's icons share one Qt icon, so the mapping cannot be reversed.
  EXPECT_EQ(MessageIcon(ui::MsgIcon::Exclamation), QMessageBox::Warning);
  EXPECT_EQ(MessageIcon(ui::MsgIcon::Warning), QMessageBox::Warning);
  EXPECT_EQ(MessageIcon(ui::MsgIcon::Question), QMessageBox::Question);
  EXPECT_EQ(MessageIcon(ui::MsgIcon::Information), QMessageBox::Information);
}

TEST(QtFileFilter, ConvertsDescriptionPatternPairs) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The input alternates description and patterns. Each pattern is followed by its form in the
  // other case unless that is already listed, blanks after ";" are dropped, and "*.*" becomes "*"
  // so that names without a dot match too. An empty description is replaced by the patterns, and a
  // pair without patterns is left out: "空|;|次|*.x|" keeps just 次.
  const Case cases[] = {
      {"ﾀｲﾑﾘｽﾄ(*.tim)|*.tim", "ﾀｲﾑﾘｽﾄ(*.tim) (*.tim *.TIM)"},
      {"VOB|*.vob;*.VOB|全て|*.*", "VOB (*.vob *.VOB);;全て (*)"},
      {"IFO|*.IFO; *.BUP", "IFO (*.IFO *.ifo *.BUP *.bup)"},
      {"イメージ|*.I0?", "イメージ (*.I0? *.i0?)"},
      {"|*.prj", "*.prj *.PRJ (*.prj *.PRJ)"},
      {"説明だけ", ""},
      {"空|;|次|*.x|", "次 (*.x *.X)"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QtFileFilter(c.in), QString::fromUtf8(c.out)) << c.in;
}

// Accepts the next file dialog with `name` typed in, after noting what it showed.
void AcceptNextFileDialog(const QString& name, QStringList& seen) {
  // name is copied into the lambda, while seen is a reference that has to outlive the dialog.
  QTimer::singleShot(0, [name, &seen] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // The order is title, directory, filters, suffix, selected file; the test reads them by index.
    // value(0) gives an empty string when nothing is selected.
    seen = {dialog->windowTitle(), dialog->directory().absolutePath(), dialog->nameFilters().join(QStringLiteral(";;")),
            dialog->defaultSuffix(), dialog->selectedFiles().value(0)};
    dialog->selectFile(name);
    // QFileDialog::accept is protected, so the call goes through the base class and virtual
    // dispatch brings it back.
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as the OK button
  });
}

TEST(QtHost, FileDialogsStartWhereTheyAreToldAndReturnThePath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString existing = dir.filePath(QStringLiteral("a.tim"));
  // The file has to exist, since an open dialog does not accept the name of a missing one.
  QFile(existing).open(QIODevice::WriteOnly);
  QtHost host;
  const ui::FileDialogRequest request{.title = "ﾀｲﾑﾘｽﾄを開く",
                                      .filter = "ﾀｲﾑﾘｽﾄ(*.tim)|*.tim",
                                      .initialDir = FromQt(dir.path()),
                                      .defaultName = "*.tim",
                                      .defaultExt = ".tim"};
  QStringList seen;
  AcceptNextFileDialog(existing, seen);
  EXPECT_EQ(host.FileOpenDialog(request), FromQt(existing));
  // Checked before indexing, because the list stays empty if the timer found no dialog.
  ASSERT_EQ(seen.size(), 5);
  EXPECT_EQ(seen[0], QStringLiteral("ﾀｲﾑﾘｽﾄを開く"));
  EXPECT_EQ(seen[1], QDir(dir.path()).absolutePath());
  EXPECT_EQ(seen[2], QStringLiteral("ﾀｲﾑﾘｽﾄ(*.tim) (*.tim *.TIM)"));

  // Saving: the default extension is added to a bare name; a preset name is selected.
  ui::FileDialogRequest save = request;
  save.defaultName = "project.tim";
  AcceptNextFileDialog(QStringLiteral("new"), seen);
  // The bare name "new" is resolved in the start directory and gets the suffix: new.tim.
  EXPECT_EQ(host.FileSaveDialog(save), FromQt(dir.filePath(QStringLiteral("new.tim"))));
  // The request says ".tim" while Qt's suffix is stored without the dot.
  EXPECT_EQ(seen[3], QStringLiteral("tim"));
  EXPECT_EQ(seen[4], dir.filePath(QStringLiteral("project.tim")));

  // Closing the dialog without accepting it must give no path rather than an empty one.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_EQ(host.FileOpenDialog(request), std::nullopt);
}

// In the program's language whatever the machine's locale (this one has only C and POSIX):
// the message box buttons, the file dialog's labels and Qt's own texts in it.
TEST(QtHost, MessageBoxesAndFileDialogsSpeakJapanese) {
  // The test main has already installed the translations, so this second call must report success
  // as well.
  EXPECT_TRUE(InstallToolkitTranslations());
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Detail View"), QStringLiteral("詳細表示"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Create New Folder"), QStringLiteral("新しいフォルダの作成"));

  QtHost host;
  QStringList buttons;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons()) buttons << button->text();
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(host.MessageBox("終了しますか？", "確認", ui::MsgIcon::Question, ui::MsgButtons::YesNo), ui::MsgAnswer::No);
  // The order of the buttons depends on the platform's style, so the texts are sorted before they
  // are compared.
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")}));

  QStringList labels;
  // Starts as true so that the check below fails if the timer never reaches the dialog.
  bool native = true;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // A native dialog would take its texts from the system, not from the translations installed
    // here.
    native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    for (auto label :
         {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType, QFileDialog::Accept, QFileDialog::Reject})
      labels << dialog->labelText(label);
    dialog->reject();
  });
  EXPECT_EQ(host.FileSaveDialog({.title = "ﾌﾟﾛｼﾞｪｸﾄを保存", .filter = "ﾌﾟﾛｼﾞｪｸﾄ(*.prj)|*.prj"}), std::nullopt);
  EXPECT_FALSE(native);
  EXPECT_EQ(labels,
            (QStringList{QStringLiteral("場所:"), QStringLiteral("ファイル名:"), QStringLiteral("ファイルの種類:"),
                         QStringLiteral("保存(&S)"), QStringLiteral("キャンセル")}));
}

// Qt stacks override cursors, so pushing one for each true would need as many restores. Two trues
// followed by one false must leave none, which means the host pushes once. A further false must
// not pop anything.
TEST(QtHost, WaitCursorIsAStateAndAlwaysRestored) {
  {
    QtHost host;
    host.SetWaitCursor(true);
    host.SetWaitCursor(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    host.SetWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    host.SetWaitCursor(false);
    // Left on deliberately, so that the end of the scope tests the destructor.
    host.SetWaitCursor(true);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the host's end undoes its override
}

// Return goes to the default button, its Clicked handler calls EndDialog, and the value given
// there becomes RunModal's result.
TEST(QtHost, RunModalRunsTheDialogModelToItsResult) {
  ui::Dialog d;
  d.caption = "バージョン情報";
  d.width = 120;
  d.height = 50;
  d.Add({.id = 10, .kind = ui::ControlKind::Static, .text = "Nemra Ver 2.31", .rect = {10, 8, 100, 8}});
  d.Add({.id = ui::kIdOk, .kind = ui::ControlKind::DefPushButton, .text = "OK", .rect = {35, 28, 50, 14}});
  d.On(ui::kIdOk, ui::Notify::Clicked, [&] { d.EndDialog(ui::kIdOk); });
  QString caption;
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<DialogWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    caption = window->windowTitle();
    QTest::keyClick(window, Qt::Key_Return);  // the default button
  });
  QtHost host;
  EXPECT_EQ(host.RunModal(d), ui::kIdOk);
  EXPECT_EQ(caption, QStringLiteral("バージョン情報"));
}

// Of several single ampersands the last one is kept, doubled ones stay doubled as literal text,
// and one at the end with no letter after it is dropped. In "&&&A" the first two are the literal
// and the third marks A.
TEST(MnemonicText, KeepsTheLastAccessKeyAndLiteralAmpersands) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"終了(&X)", "終了(&X)"}, {"&ﾁｬﾌﾟﾀｰ(&C)", "ﾁｬﾌﾟﾀｰ(&C)"},
      {"A && B", "A && B"},     {"&&&A", "&&&A"},
      {"末尾&", "末尾"},        {"なし", "なし"},
  };
  for (const Case& c : cases) EXPECT_EQ(MnemonicText(c.in), QString::fromUtf8(c.out)) << c.in;
  // The plain form has no access keys at all: "(&P)" becomes "(P)", "&&" becomes one "&", and the
  // trailing one goes.
  EXPECT_EQ(PlainCaption("ﾌｫﾙﾀﾞ(&P): R&&D&"), QStringLiteral("ﾌｫﾙﾀﾞ(P): R&D"));
}

}  // namespace
}  // namespace nemra::gui
