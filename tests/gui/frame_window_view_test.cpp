/*
 * Checks that a QMainWindow-like view stays in step with the plain model it is built from, in both
 * directions. The model outlives the view: the constructor reads caption, sizes, menu and client
 * from it and installs requestClose, while user actions travel back as Clicked notifications,
 * onClose questions and onDestroy. One fixture supplies such a model and records what reaches it,
 * so the tests act on the Qt side and then read counters and command ids. The last test looks at
 * the icon that several kinds of window share.
 */
#include "gui/frame_window_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/gui_test_helpers.h"
#include "gui/look.h"
#include "gui/placement.h"
#include "gui/progress_window.h"
#include "ui/frame_window.h"

namespace nemra::gui {
namespace {

using testing::WaitUntil;
using ui::ControlKind;
using ui::MenuItem;

// The handlers capture this and frame.client points at the sibling member, so an object must stay
// where it was built: a copy would still report into the first one. Declare it before the view, so
// that the view is destroyed first.
struct MainWindow {
  ui::Dialog client;
  ui::FrameWindow frame;
  std::vector<int> commands;
  int destroyed = 0;
  int asked = 0;
  bool allowClose = true;

  MainWindow() {
    client.width = 494;
    client.height = 308;
    client.Add({.id = 204, .kind = ControlKind::Static, .text = "ﾀｲﾄﾙ: 01 / 00", .rect = {10, 10, 80, 8}});
    client.Add({.id = ui::kIdCancel, .kind = ControlKind::PushButton, .text = "終了(&X)", .rect = {10, 280, 50, 14}});
    // A menu command and a button arrive the same way, as Clicked for an id on the client, so one
    // list records both in the order they came.
    for (int id : {1010, 1020, 1310, 1920}) client.On(id, ui::Notify::Clicked, [this, id] { commands.push_back(id); });
    // The quit commands ask the frame to close, as the program's main window does.
    for (int id : {1050, ui::kIdCancel}) client.On(id, ui::Notify::Clicked, [this] { frame.requestClose(); });
    // The question is counted before it is answered, so refused closes show up in asked as well.
    client.onClose = [this] {
      ++asked;
      return allowClose;
    };
    frame.caption = "Nemra Ver 2.31";
    frame.clientWidth = 740;
    frame.clientHeight = 500;
    frame.client = &client;
    frame.onDestroy = [this] { ++destroyed; };
    frame.menu.items = {
        MenuItem::Popup("ﾌｧｲﾙ(&F)", {MenuItem::Command(1010, "入力ﾌｧｲﾙを開く(&O)..."), MenuItem::Separator(),
                                     MenuItem::Command(1020, "ﾀｲﾑﾘｽﾄを開く(&L)..."), MenuItem::Separator(),
                                     MenuItem::Command(1050, "終了(&X)")}),
        MenuItem::Popup("&ﾁｬﾌﾟﾀｰ(&C)", {MenuItem::Command(1310, "&一定時間間隔に設定(&C)...")}),
        MenuItem::Popup("ﾍﾙﾌﾟ(&H)", {MenuItem::Command(1920, "ﾊﾞｰｼﾞｮﾝ情報(&A)...")}),
    };
  }
};

// Action texts differ from the model where a caption holds two access keys: the "&" before ﾁｬﾌﾟﾀｰ
// is dropped and the one before C stays.
TEST(FrameWindowView, BuildsTheMenuBarAndDispatchesItemsIntoTheClient) {
  MainWindow m;
  FrameWindowView window(m.frame);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Nemra Ver 2.31"));
  const QList<QAction*> bar = window.menuBar()->actions();
  ASSERT_EQ(bar.size(), 3);
  EXPECT_EQ(bar[0]->text(), QStringLiteral("ﾌｧｲﾙ(&F)"));
  EXPECT_EQ(bar[1]->text(), QStringLiteral("ﾁｬﾌﾟﾀｰ(&C)"));
  const QList<QAction*> file = bar[0]->menu()->actions();
  ASSERT_EQ(file.size(), 5);
  EXPECT_TRUE(file[1]->isSeparator());
  EXPECT_TRUE(file[3]->isSeparator());
  EXPECT_EQ(file[2]->text(), QStringLiteral("ﾀｲﾑﾘｽﾄを開く(&L)..."));
  EXPECT_EQ(window.MenuAction(1310)->text(), QStringLiteral("一定時間間隔に設定(&C)..."));

  // MenuAction finds an item by its command id inside the popups. Triggering it runs the client's
  // handler at once, so no event loop turn is needed before the list is compared.
  window.MenuAction(1020)->trigger();
  window.MenuAction(1310)->trigger();
  EXPECT_EQ(m.commands, (std::vector<int>{1020, 1310}));

  // The model's enabled and checked states are read when a popup opens.
  m.frame.menu.Find(1010)->enabled = false;
  // Changing the model alone does not notify the view. The signal is emitted by hand so that the
  // states are read again without opening a real menu.
  m.frame.menu.Find(1020)->checked = true;
  emit bar[0]->menu()->aboutToShow();
  EXPECT_FALSE(window.MenuAction(1010)->isEnabled());
  EXPECT_TRUE(window.MenuAction(1020)->isChecked());
}

TEST(FrameWindowView, HasAFixedSizeForItsClientAndNoMaximizeBox) {
  MainWindow m;
  FrameWindowView window(m.frame);
  window.show();
  ASSERT_NE(window.Client(), nullptr);
  EXPECT_EQ(window.Client()->size(), QSize(740, 500));
  // The menu bar's height comes on top of the client's 500, so the client keeps its full 740 x
  // 500.
  EXPECT_EQ(window.size(), QSize(740, 500 + window.menuBar()->height()));
  EXPECT_GT(window.menuBar()->height(), 10);
  // Equal minimum and maximum sizes are what make the window fixed.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(window.centralWidget(), window.Client());

  // Half the free space, less the last argument on both axes: (1920 - 740) / 2 - 4 = 586 and (1080
  // - 500) / 2 - 4 = 286. In the second case the area's own top counts: 32 + (1000 - 500) / 2 =
  // 282.
  EXPECT_EQ(CentredFramePosition(QRect(0, 0, 1920, 1080), QSize(740, 500), 4), QPoint(586, 286));
  EXPECT_EQ(CentredFramePosition(QRect(0, 32, 1280, 1000), QSize(740, 500), 0), QPoint(270, 282));
}

TEST(FrameWindowView, RefusedClosesKeepItOpenAndOnDestroyRunsOnce) {
  MainWindow m;
  FrameWindowView window(m.frame);
  window.show();
  m.allowClose = false;
  // QWidget::close returns false when the close event is refused, which is how onClose's answer
  // gets back to the caller.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(m.asked, 1);
  EXPECT_EQ(m.destroyed, 0);
  // The quit button asks the same question through the model.
  QTest::mouseClick(window.Client()->ControlWidget(ui::kIdCancel), Qt::LeftButton);
  EXPECT_EQ(m.asked, 2);
  EXPECT_TRUE(window.isVisible());

  m.allowClose = true;
  // This is the third question: one from the first close, one from the quit button, one from here.
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(m.asked, 3);
  EXPECT_EQ(m.destroyed, 1);
  // A closed view can be shown and closed again, but the model has already had its onDestroy and
  // must not get a second one.
  window.show();
  window.close();
  EXPECT_EQ(m.destroyed, 1);
}

TEST(FrameWindowView, TheModelsQuitCommandClosesThroughRequestClose) {
  MainWindow m;
  {
    // The inner scope ends the view while the model lives on, so that the state left behind in the
    // model can be read afterwards.
    FrameWindowView window(m.frame);
    // The quit handlers call requestClose without testing it, so it has to be in place from
    // construction on.
    ASSERT_TRUE(m.frame.requestClose != nullptr);
    window.show();
    // The path is menu action, client handler, requestClose, onClose, then onDestroy, and it has
    // finished by the time trigger returns.
    window.MenuAction(1050)->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m.asked, 1);
    EXPECT_EQ(m.destroyed, 1);
  }
  EXPECT_TRUE(m.frame.requestClose == nullptr);  // no call into a window that is gone
}

TEST(FrameWindowView, DropsOnTheFrameReachTheClient) {
  MainWindow m;
  std::vector<std::string> dropped;
  // Besides noting the paths, the handler changes a control's text, so the test also sees that the
  // view refreshes its widgets after a drop.
  m.client.onDrop = [&](const std::vector<std::string>& paths) {
    dropped = paths;
    m.client.Get(204).text = "ﾀｲﾄﾙ: 01 / 01";
  };
  FrameWindowView window(m.frame);
  window.show();
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/media/dvd/VIDEO_TS"))});
  // Both events are sent straight to the frame, not to the client widget under the point, so the
  // frame itself has to accept them and pass the paths on.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  // The wait allows delivery either during the drop event or from a later turn of the event loop.
  ASSERT_TRUE(WaitUntil([&] { return !dropped.empty(); }));
  EXPECT_EQ(dropped, (std::vector<std::string>{"/media/dvd/VIDEO_TS"}));
  EXPECT_EQ(qobject_cast<QLabel*>(window.Client()->ControlWidget(204))->text(), QStringLiteral("ﾀｲﾄﾙ: 01 / 01"));
}

}  // namespace
}  // namespace nemra::gui

namespace nemra::gui {
namespace {

// The icon is built into the program at every size it ships in, and every window takes it:
// the main window, the dialogs, the progress and preview windows.
TEST(ProgramIcon, EveryWindowHasTheProgramsIconAtTheUsualSizes) {
  const QIcon icon = ProgramIcon();
  QList<QSize> sizes = icon.availableSizes();
  ASSERT_EQ(sizes.size(), 6);
  for (int size : kProgramIconSizes) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(sizes.contains(QSize(size, size)));
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    ASSERT_EQ(image.size(), QSize(size, size));
    // The corner must be nearly transparent and a point a quarter of the way down the middle fully
    // opaque; at size 32 that point is (16, 8). A blank or a plain square image would fail one of
    // the two.
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 32);                 // a rounded corner
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 4)), 255);  // the disc
  }
  EXPECT_EQ(QApplication::windowIcon().availableSizes().size(), 6);  // set by the application's look

  // This frame has neither client nor menu items, which the view must accept.
  ui::FrameWindow frame{.caption = "Nemra Ver 2.31", .clientWidth = 100, .clientHeight = 50};
  FrameWindowView main(frame);
  ui::Dialog dialog;
  dialog.width = 40;
  dialog.height = 20;
  DialogWindow modal(dialog, &main);
  ProgressWindow progress(QStringLiteral("VOBファイル読み込み中"), nullptr, &main);
  for (QWidget* window : std::initializer_list<QWidget*>{&main, &modal, &progress}) {
    EXPECT_EQ(window->windowIcon().availableSizes().size(), 6);
    // The number of sizes alone would also match another icon with six sizes, so the pixels are
    // compared too.
    EXPECT_EQ(window->windowIcon().pixmap(32).toImage(), icon.pixmap(32).toImage());
  }
}

}  // namespace
}  // namespace nemra::gui
