/*
 * Builds small dialog models, puts a DialogWindow on them and drives the real Qt widgets with
 * simulated clicks and keys. Input travels from a widget into the shared ui::Dialog model, on to
 * the handler registered with On, and back to the window when that handler calls EndDialog.
 * Because window and model share state, a model is declared before its window and outlives it.
 * Tests that enter Run queue their input with a zero timer first, since Run blocks; the others
 * show the window and act on it directly. The last two tests put real folder choosers over
 * temporary directories.
 */
#include "gui/dialog_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/path_select_dialogs.h"
#include "gui/dialog_view.h"
#include "gui/gui_test_helpers.h"
#include "gui/qt_text.h"
#include "input/src_path_select_dialog.h"
#include "platform/fs.h"
#include "support/test_paths.h"
#include "ui/dialog.h"
#include "ui/headless_host.h"
#include "workspace/session.h"

namespace nemra::gui {
namespace {

using ui::ControlKind;

// The chapter interval dialog's shape: an edit and two buttons.
struct IntervalDialog {
  ui::Dialog d;
  IntervalDialog() {
    d.caption = "ﾁｬﾌﾟﾀｰを一定時間間隔に設定";
    d.width = 160;
    d.height = 60;
    // Designated initialisers have to follow the declaration order of the control's fields, so a
    // new field goes in at its declared place.
    d.Add({.id = 101, .kind = ControlKind::Edit, .text = "180", .rect = {10, 10, 40, 12}});
    d.Add({.id = ui::kIdOk, .kind = ControlKind::DefPushButton, .text = "実行(&S)", .rect = {10, 35, 50, 14}});
    d.Add({.id = ui::kIdCancel, .kind = ControlKind::PushButton, .text = "ｷｬﾝｾﾙ(&C)", .rect = {70, 35, 50, 14}});
  }
};

TEST(DialogWindow, HasTheModelsCaptionAndAFixedSize) {
  IntervalDialog m;
  DialogWindow window(m.d);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("ﾁｬﾌﾟﾀｰを一定時間間隔に設定"));
  // The model's 160 x 60 are dialog units, and the two axes scale differently: 160 becomes 240
  // (1.5 pixels a unit), while the same factor would make the height 90, not 97.
  EXPECT_EQ(window.size(), QSize(240, 97));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(DialogWindow, RunCallsOnInitOnceShownAndEndsWithTheModel) {
  IntervalDialog m;
  int inits = 0;
  bool shownAtInit = false;
  DialogWindow* shown = nullptr;
  m.d.onInit = [&] {
    ++inits;
    // The pointer is still null while the window is being constructed, so an onInit called from
    // the constructor would leave this false.
    shownAtInit = shown && shown->isVisible() && shown->View()->ControlWidget(101)->isVisible();
    m.d.Get(101).text = "300";
  };
  std::string valueAtOk;
  m.d.On(ui::kIdOk, ui::Notify::Clicked, [&] {
    valueAtOk = m.d.Get(101).text;
    m.d.EndDialog(ui::kIdOk);
  });
  m.d.EndDialog(7);  // a result left from an earlier run does not end this one
  DialogWindow window(m.d);
  shown = &window;
  // Fires only once Run spins the event loop. By then the edit must already show the "300" from
  // onInit: appending "0" gives "3000", which proves that text travels both from model to widget
  // and from widget to model.
  QTimer::singleShot(0, &window, [&] {
    auto* edit = qobject_cast<QLineEdit*>(window.View()->ControlWidget(101));
    edit->setText(edit->text() + QStringLiteral("0"));
    QTest::mouseClick(window.View()->ControlWidget(ui::kIdOk), Qt::LeftButton);
  });
  EXPECT_EQ(window.Run(), ui::kIdOk);
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(shownAtInit);
  EXPECT_EQ(valueAtOk, "3000");
  EXPECT_FALSE(window.isVisible());

  // An onInit that ends the dialog at once does not leave the run hanging.
  m.d.onInit = [&] { m.d.EndDialog(ui::kIdCancel); };
  // The model still carries kIdOk from the first run, so kIdCancel can only come from the
  // EndDialog inside onInit.
  DialogWindow again(m.d);
  EXPECT_EQ(again.Run(), ui::kIdCancel);
}

TEST(DialogWindow, ClosingAsksOnCloseAndFalseKeepsItOpen) {
  IntervalDialog m;
  int asked = 0;
  bool allow = false;
  m.d.onClose = [&] {
    ++asked;
    return allow;
  };
  DialogWindow window(m.d);
  window.show();
  // QWidget::close returns false when the close is refused. Escape has to take the same route,
  // which brings the count to two.
  EXPECT_FALSE(window.close());
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(m.d.Ended());

  allow = true;
  window.close();
  // One more question, not two: closing must not ask again on its way to ending the dialog. The
  // result then appears in both the model and the window.
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(m.d.Result(), ui::kIdCancel);
  EXPECT_EQ(window.result(), ui::kIdCancel);
}

TEST(DialogWindow, WithoutOnCloseAClosingClicksCancelWhenItHasAHandler) {
  IntervalDialog m;
  int cancels = 0;
  bool end = false;
  // With no onClose, this handler decides: the window stays open unless it calls EndDialog.
  m.d.On(ui::kIdCancel, ui::Notify::Clicked, [&] {
    ++cancels;
    if (end) m.d.EndDialog(ui::kIdCancel);
  });
  DialogWindow window(m.d);
  window.show();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(window.isVisible());  // the handler chose to stay
  end = true;
  window.close();
  EXPECT_EQ(cancels, 2);
  EXPECT_FALSE(window.isVisible());

  // Without any handler a closing simply ends with kIdCancel.
  IntervalDialog bare;
  DialogWindow plain(bare.d);
  plain.show();
  plain.close();
  EXPECT_FALSE(plain.isVisible());
  EXPECT_TRUE(bare.d.Ended());
  EXPECT_EQ(bare.d.Result(), ui::kIdCancel);
}

TEST(DialogWindow, APopupHasAThinFrameAndNoTitleBar) {
  // The start-up logo's shape: a pane of exactly 320 x 200 pixels, ended by its timer.
  ui::Dialog logo;
  // Pixel units bypass the dialog unit scaling, so the pane keeps its 320 x 200.
  logo.pixelUnits = true;
  logo.popup = true;
  logo.width = 320;
  logo.height = 200;
  logo.Add({.id = 100, .kind = ControlKind::BitmapPane, .rect = {0, 0, 320, 200}});
  logo.timers.push_back({.id = 1, .milliseconds = 10});
  logo.On(1, ui::Notify::Timer, [&] { logo.EndDialog(ui::kIdOk); });
  DialogWindow window(logo);
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  // The frame adds one pixel on each side: 320 + 2 by 200 + 2, with the view starting at (1, 1).
  EXPECT_EQ(window.size(), QSize(322, 202));
  EXPECT_EQ(window.View()->geometry(), QRect(1, 1, 320, 200));
  EXPECT_EQ(window.View()->ControlWidget(100)->geometry(), QRect(0, 0, 320, 200));
  EXPECT_EQ(window.Run(), ui::kIdOk);
}

// A folder list filled with its first entry selected, a path line and a default button.
struct ChooserLikeDialog {
  ui::Dialog d;
  // What the handlers saw, in order. They capture this, so the object must stay where it was
  // built; a copy's handlers would still write to the original.
  std::vector<std::string> log;
  ChooserLikeDialog() {
    d.width = 200;
    d.height = 140;
    d.Add({.id = 101, .kind = ControlKind::Edit, .text = "/x", .rect = {5, 5, 120, 12}});
    d.Add(
        {.id = 102, .kind = ControlKind::ListBox, .rect = {5, 20, 120, 90}, .items = {"..", "a", "b"}, .selection = 0});
    d.Add({.id = ui::kIdOk, .kind = ControlKind::DefPushButton, .text = "選択(&S)", .rect = {130, 120, 50, 14}});
    d.On(102, ui::Notify::SelChange, [this] { log.push_back("sel " + std::to_string(d.Get(102).selection)); });
    d.On(102, ui::Notify::Activate, [this] { log.push_back("again " + std::to_string(d.Get(102).selection)); });
    d.On(101, ui::Notify::Activate, [this] { log.push_back("enter " + d.Get(101).text); });
    // Only logs and does not end the dialog, so an Enter that leaks through to the default button
    // shows up as "ok" in the log.
    d.On(ui::kIdOk, ui::Notify::Clicked, [this] { log.push_back("ok"); });
  }
};

TEST(DialogWindow, AClickOnTheSelectedEntryAndEnterActivateWithoutPressingTheDefaultButton) {
  ChooserLikeDialog m;
  DialogWindow window(m.d);
  window.show();
  // Key events depend on focus, which needs an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* list = qobject_cast<QListView*>(window.View()->ControlWidget(102));
  // visualRect is in viewport coordinates, which is why the clicks go to the viewport and not to
  // the list itself.
  auto row = [&](int r) { return list->visualRect(list->model()->index(r, 0)).center(); };
  // Handles whatever one step posted before the next begins, so the log keeps the order of the
  // steps.
  auto settle = [] { QCoreApplication::processEvents(); };

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row(0));  // already selected
  settle();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row(2));  // a new selection only
  settle();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Return);
  settle();
  // A double click on another entry selects it once and is no click on a selected entry.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row(1));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row(1));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row(1));
  settle();
  auto* edit = qobject_cast<QLineEdit*>(window.View()->ControlWidget(101));
  edit->setFocus();
  // Puts the cursor at the end with nothing selected, so typing "/y" extends "/x" to "/x/y"
  // instead of replacing it.
  edit->end(false);
  QTest::keyClicks(edit, QStringLiteral("/y"));
  QTest::keyClick(edit, Qt::Key_Enter);
  settle();
  // In order: click on selected row 0, click on row 2, Return on row 2, double click on row 1,
  // Enter in the edit. No "ok" appears among them.
  EXPECT_EQ(m.log, (std::vector<std::string>{"again 0", "sel 2", "again 2", "sel 1", "enter /x/y"}));
  EXPECT_TRUE(window.isVisible());
}

TEST(DialogWindow, EnterStillPressesTheDefaultButtonWhereNothingTakesIt) {
  IntervalDialog m;
  m.d.On(ui::kIdOk, ui::Notify::Clicked, [&] { m.d.EndDialog(ui::kIdOk); });
  DialogWindow window(m.d);
  // The edit has no Activate handler here, unlike in ChooserLikeDialog, so Return passes on to the
  // default button and ends Run.
  QTimer::singleShot(0, &window, [&] {
    auto* edit = qobject_cast<QLineEdit*>(window.View()->ControlWidget(101));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
  });
  EXPECT_EQ(window.Run(), ui::kIdOk);
}

// The folder choosers as rendered: ".." is selected when the list is filled, and a click on
// it or Enter goes up, as choosing any other folder goes into it.
TEST(Choosers, DotDotGoesUpByClickAndByEnter) {
  TempDir dir("guichooser");
  ASSERT_TRUE(MakeAllDirectories(dir.File("a/b/c")));
  const std::string top = dir.path() + "/";
  app::DstPathSelectDialog chooser(top + "a/b/c/");
  DialogWindow window(chooser);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The window is shown without Run, so onInit is called by hand, and Refresh then brings the
  // widgets in line with the model it filled.
  if (chooser.onInit) chooser.onInit();
  window.View()->Refresh();
  ASSERT_EQ(chooser.currentPath(), top + "a/b/c/");
  auto* list = qobject_cast<QListView*>(window.View()->ControlWidget(app::kChooserFoldersId));
  ASSERT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral(".."));
  // Precondition for the click below: it must land on an entry that is already selected, where no
  // selection change can trigger the move.
  ASSERT_TRUE(list->selectionModel()->isSelected(list->model()->index(0, 0)));

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
  EXPECT_TRUE(testing::WaitUntil([&] { return chooser.currentPath() == top + "a/b/"; })) << chooser.currentPath();
  // Return is pressed without selecting anything first, so the list refilled for a/b/ must have
  // ".." selected again to reach a/.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_TRUE(testing::WaitUntil([&] { return chooser.currentPath() == top + "a/"; })) << chooser.currentPath();
  EXPECT_FALSE(chooser.Ended());  // Enter went up; it chose nothing
}

// The input dialog: Enter in its path line goes to the typed folder and keeps the dialog open.
TEST(Choosers, EnterInTheInputDialogsPathLineGoesToTheTypedFolder) {
  TempDir dir("guisrc");
  ASSERT_TRUE(MakeAllDirectories(dir.File("x/VIDEO_TS")));
  Session session;
  ui::HeadlessHost host;
  SrcPathSelectDialog d(session, host, dir.path() + "/x/");
  DialogWindow window(d);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  if (d.onInit) d.onInit();
  window.View()->Refresh();
  auto* edit = qobject_cast<QLineEdit*>(window.View()->ControlWidget(kSrcPathId));
  edit->setFocus();
  // Typed without a trailing slash; the dialog is expected to add it to the path line.
  edit->setText(ToQt(dir.path() + "/x/VIDEO_TS"));
  QTest::keyClick(edit, Qt::Key_Return);
  const std::string typed = dir.path() + "/x/VIDEO_TS/";
  EXPECT_TRUE(testing::WaitUntil([&] { return d.Get(kSrcPathId).text == typed; })) << d.Get(kSrcPathId).text;
  // VIDEO_TS was created empty, so ".." is its only folder entry. The old listing of x would also
  // have held VIDEO_TS.
  EXPECT_EQ(d.Get(kSrcFoldersId).items, std::vector<std::string>{".."});
  EXPECT_FALSE(d.Ended());
  // The headless host collects messages, so an empty list means the typed folder was accepted
  // without a complaint.
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace nemra::gui
