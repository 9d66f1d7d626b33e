/*
 * Checks how a dialog model is turned into a real Qt window and how the two end together. Each
 * test builds a model first, then a window over it, and drives that window through Qt events or
 * close calls. Results travel back through the model: handlers call EndDialog, and a closing that
 * is allowed leaves kIdCancel as the result. The handlers capture locals by reference, so the
 * model and those locals are declared before the window that uses them.
 */
#include "gui/dialog_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/dialog_view.h"
#include "gui/gui_test_helpers.h"
#include "ui/dialog.h"

namespace nemra::gui {
namespace {

using ui::ControlKind;

// The chapter interval dialog's shape: an edit and two buttons.
struct IntervalDialog {
  ui::Dialog d;
  IntervalDialog() {
    d.caption = "ﾁｬﾌﾟﾀｰを一定時間間隔に設定";
    // These are dialog units, not pixels: 160 x 60 becomes a window of 240 x 97, since 160 * 6 / 4
    // = 240 and 60 * 13 / 8 = 97.5, cut to 97.
    d.width = 160;
    d.height = 60;
    d.Add({.id = 101, .kind = ControlKind::Edit, .text = "180", .rect = {10, 10, 40, 12}});
    d.Add({.id = ui::kIdOk, .kind = ControlKind::DefPushButton, .text = "実行(&S)", .rect = {10, 35, 50, 14}});
    d.Add({.id = ui::kIdCancel, .kind = ControlKind::PushButton, .text = "ｷｬﾝｾﾙ(&C)", .rect = {70, 35, 50, 14}});
  }
};

TEST(DialogWindow, HasTheModelsCaptionAndAFixedSize) {
  IntervalDialog m;
  DialogWindow window(m.d);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("ﾁｬﾌﾟﾀｰを一定時間間隔に設定"));
  EXPECT_EQ(window.size(), QSize(240, 97));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(DialogWindow, RunCallsOnInitOnceShownAndEndsWithTheModel) {
  IntervalDialog m;
  int inits = 0;
  bool shownAtInit = false;
  // The window is constructed after onInit is assigned, so the callback reaches it through this
  // pointer, which is filled in just before Run.
  DialogWindow* shown = nullptr;
  m.d.onInit = [&] {
    ++inits;
    shownAtInit = shown && shown->isVisible() && shown->View()->ControlWidget(101)->isVisible();
    m.d.Get(101).text = "300";
  };
  std::string valueAtOk;
  m.d.On(ui::kIdOk, ui::Notify::Clicked, [&] {
    // Read inside the handler, so the test fails if typed text reaches the model only after the
    // click has been dispatched.
    valueAtOk = m.d.Get(101).text;
    m.d.EndDialog(ui::kIdOk);
  });
  m.d.EndDialog(7);  // a result left from an earlier run does not end this one
  DialogWindow window(m.d);
  shown = &window;
  // Run blocks in its own event loop, so the input is queued beforehand and delivered from inside
  // that loop. The edit must show onInit's "300" by then: appending "0" gives "3000", whereas the
  // initial "180" would give "1800".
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
  // The model still holds kIdOk from the first run, so kIdCancel here can only come from the new
  // onInit.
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
  EXPECT_FALSE(window.close());
  // Escape must take the same route as close(): both ask onClose, which brings the count to 2, and
  // neither ends the model while the answer is false.
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(m.d.Ended());

  allow = true;
  window.close();
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(window.isVisible());
  // onClose only returns true and never calls EndDialog, so the window itself has to supply this
  // result to the model.
  EXPECT_EQ(m.d.Result(), ui::kIdCancel);
  EXPECT_EQ(window.result(), ui::kIdCancel);
}

TEST(DialogWindow, WithoutOnCloseAClosingClicksCancelWhenItHasAHandler) {
  IntervalDialog m;
  int cancels = 0;
  bool end = false;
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
  logo.pixelUnits = true;
  logo.popup = true;
  logo.width = 320;
  logo.height = 200;
  logo.Add({.id = 100, .kind = ControlKind::BitmapPane, .rect = {0, 0, 320, 200}});
  logo.timers.push_back({.id = 1, .milliseconds = 10});
  logo.On(1, ui::Notify::Timer, [&] { logo.EndDialog(ui::kIdOk); });
  DialogWindow window(logo);
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  // Pixel units skip the dialog unit scaling, and the thin frame adds one pixel on each side: 320
  // + 2 by 200 + 2. The view therefore starts at (1, 1).
  EXPECT_EQ(window.size(), QSize(322, 202));
  EXPECT_EQ(window.View()->geometry(), QRect(1, 1, 320, 200));
  EXPECT_EQ(window.View()->ControlWidget(100)->geometry(), QRect(0, 0, 320, 200));
  EXPECT_EQ(window.Run(), ui::kIdOk);
}

}  // namespace
}  // namespace nemra::gui
