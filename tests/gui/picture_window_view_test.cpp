// The preview's picture window under the offscreen platform: a fixed-size tool window over the
// main window that lets its model fill the bitmap once per repaint request and draws it.
#include "gui/picture_window_view.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "app/main_window_ids.h"
#include "gui/bitmap_image.h"
#include "gui/frame_window_view.h"
#include "gui/gui_test_helpers.h"
#include "gui/qt_host.h"
#include "gui/shown_main_window.h"
#include "input/loader.h"
#include "preview/decode_picture_at.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::gui {
namespace {

using testing::Render;
using testing::WaitUntil;

// Left half red, right half blue, one green line at the top of the picture.
void FillPattern(ui::Bitmap& b) {
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      uint8_t* p = b.PixelAt(x, y);
      const bool top = y == 0;
      p[0] = top ? 0 : x < b.width / 2 ? 0 : 255;  // blue
      p[1] = top ? 255 : 0;                        // green
      p[2] = top ? 0 : x < b.width / 2 ? 255 : 0;  // red
    }
}

struct Model {
  ui::PictureWindow window;
  int paints = 0, destroyed = 0;
  Model() {
    window.caption = "プレビュー";
    window.className = "_NEMRA120:PREVIEW";
    window.x = 0;
    window.y = 40;
    window.bitmap.Resize(360, 240);
    window.onPaint = [this] {
      ++paints;
      FillPattern(window.bitmap);
    };
    window.onDestroy = [this] { ++destroyed; };
  }
};

TEST(PictureWindowView, AFixedToolWindowThatDrawsItsBitmapAfterTheModelFilledIt) {
  Model m;
  QPointer<PictureWindowView> view = new PictureWindowView(m.window, nullptr);
  EXPECT_EQ(view->windowTitle(), QStringLiteral("プレビュー"));
  EXPECT_EQ(view->minimumSize(), QSize(360, 240));
  EXPECT_EQ(view->maximumSize(), QSize(360, 240));
  EXPECT_TRUE(view->windowFlags().testFlag(Qt::Tool));
  EXPECT_FALSE(view->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(view->testAttribute(Qt::WA_ShowWithoutActivating));
  ASSERT_TRUE(m.window.invalidate && m.window.requestClose);

  view->show();
  ASSERT_TRUE(WaitUntil([&] { return m.paints == 1; }));
  EXPECT_EQ(view->pos(), QPoint(0, 40));
  const QImage image = Render(*view);
  EXPECT_EQ(image.pixel(10, 100), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(350, 100), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(200, 0), qRgb(0, 255, 0));  // the bitmap's last row is the top line
  EXPECT_EQ(image.pixel(200, 239), qRgb(0, 0, 255));

  // Requests made faster than the window repaints are one call of the model.
  for (int i = 0; i < 5; ++i) m.window.invalidate();
  ASSERT_TRUE(WaitUntil([&] { return m.paints == 2; }));
  QTest::qWait(50);
  EXPECT_EQ(m.paints, 2);

  // Closing through the model: the clean-up runs before requestClose returns.
  m.window.requestClose();
  EXPECT_EQ(m.destroyed, 1);
  EXPECT_FALSE(m.window.invalidate);
  EXPECT_FALSE(m.window.requestClose);
  EXPECT_TRUE(WaitUntil([&] { return view.isNull(); }));
  EXPECT_EQ(m.destroyed, 1);
}

TEST(PictureWindowView, TheCloseBoxAndTheOwnersEndBothCleanUpOnce) {
  Model a;
  QPointer<PictureWindowView> byUser = new PictureWindowView(a.window, nullptr);
  byUser->show();
  byUser->close();
  EXPECT_EQ(a.destroyed, 1);
  EXPECT_TRUE(WaitUntil([&] { return byUser.isNull(); }));
  EXPECT_EQ(a.destroyed, 1);

  Model b;
  auto owner = std::make_unique<QWidget>();
  QtHost host;
  host.SetMainWindow(owner.get());
  ASSERT_TRUE(host.OpenPictureWindow(b.window));
  auto* view = owner->findChild<PictureWindowView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isWindow());
  EXPECT_TRUE(view->isVisible());
  owner.reset();
  EXPECT_EQ(b.destroyed, 1);
  EXPECT_FALSE(b.window.requestClose);

  ui::WindowMetrics metrics = host.Metrics();
  EXPECT_EQ(metrics.mainFrame.width, 0);  // the owner has gone
  QWidget shown;
  shown.setGeometry(40, 50, 300, 200);
  shown.show();
  host.SetMainWindow(&shown);
  metrics = host.Metrics();
  EXPECT_EQ(metrics.mainFrame.x, shown.frameGeometry().x());
  EXPECT_EQ(metrics.mainFrame.width, shown.frameGeometry().width());
  EXPECT_GT(metrics.workArea.width, 0);
  EXPECT_GT(metrics.screenHeight, 0);
  EXPECT_GE(metrics.frameWidth, 0);
  EXPECT_GT(metrics.captionHeight, 0);
}

// The program's own path: a selection in the main window opens the preview over it, and the
// window shows the picture of the selected VOBU.
TEST(PictureWindowView, ASelectionInTheMainWindowShowsItsPicture) {
  testing::ShownMainWindow shown("guipreview");
  Session& session = shown.session;
  QtHost& host = shown.host;
  app::MyFrameWindow& frame = shown.frame;
  FrameWindowView& main = shown.main;

  const std::string vob = TestData("dvd43/VIDEO_TS/VTS_01_1.VOB");
  session.timeList().TL_FileNum = 1;
  ASSERT_TRUE(SetFieldText(session.timeList().TL_FName[0], vob));
  ASSERT_EQ(LoadInput(session, host), LoadResult::kLoaded);
  ui::Control& list = frame.client().Get(app::kIdTimeList);
  list.selection = 6;
  list.selected = {6};
  frame.client().Dispatch(app::kIdTimeList, ui::Notify::SelChange);

  auto* view = main.findChild<PictureWindowView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), QStringLiteral("プレビュー"));
  EXPECT_EQ(view->size(), QSize(360, 240));
  EXPECT_EQ(view->pos().x(), 0);

  Session other;
  ui::HeadlessHost quiet;
  ui::Bitmap expected;
  ASSERT_EQ(DecodePictureAt(other, quiet, vob, "", session.timeList().TL_VobuSector[6], expected),
            DecodeResult::kFinished);
  const QImage picture = BitmapToImage(expected).convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(WaitUntil([&] { return Render(*view) == picture; }));

  // Moved by the user and closed, it reopens where it was left.
  view->move(30, 200);
  view->close();
  ASSERT_TRUE(WaitUntil([&] { return main.findChild<PictureWindowView*>() == nullptr; }));
  list.selection = 7;
  list.selected = {7};
  frame.client().Dispatch(app::kIdTimeList, ui::Notify::SelChange);
  view = main.findChild<PictureWindowView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->pos(), QPoint(30, 200));
}

}  // namespace
}  // namespace nemra::gui
