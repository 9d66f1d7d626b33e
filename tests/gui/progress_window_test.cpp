/*
 * Tests the progress display at three levels: the painting function on a bare image, the window
 * around it, and the host that opens, updates and closes that window. Cancelling is a shared flag.
 * The caller owns an integer, the window sets it to 1 on the button, Esc or the close box, and
 * stays open until the running operation closes it. Expected pixels are worked out from the bar's
 * geometry, so a change of layout or rounding shows up here.
 */
#include "gui/progress_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "gui/gui_test_helpers.h"
#include "gui/qt_host.h"

namespace nemra::gui {
namespace {

// qRgb gives full alpha, as QImage::pixel does for Format_RGB32, so the values compare directly.
constexpr QRgb kGrey = qRgb(192, 192, 192);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kCyan = qRgb(0, 255, 255);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// In a 320 x 90 client the bar spans x 20..299 and y 30..59; a third done splits at 114.
void ExpectBar(const QImage& image, QRgb doneColor) {
  // A failed assertion leaves just this helper, which still prevents pixel reads outside an image
  // of the wrong size.
  ASSERT_EQ(image.size(), QSize(320, 90));
  struct Pixel {
    int x, y;
    QRgb rgb;
  };
  // The frame takes one pixel on each side, leaving 278 inner columns, 21 to 298. A third is 92.67
  // and 93 columns are filled, 21 to 113, so truncating to 92 would fail at x 113. The samples sit
  // in pairs across each edge to catch a shift of one pixel.
  const Pixel pixels[] = {
      {19, 45, kGrey},      {20, 45, kBlack},     {21, 45, doneColor}, {113, 45, doneColor}, {114, 45, kWhite},
      {298, 45, kWhite},    {299, 45, kBlack},    {300, 45, kGrey},    {100, 29, kGrey},     {100, 30, kBlack},
      {100, 31, doneColor}, {100, 58, doneColor}, {100, 59, kBlack},   {100, 60, kGrey},     {200, 30, kBlack},
      {200, 59, kBlack},    {5, 5, kGrey},
  };
  for (const Pixel& p : pixels)
    EXPECT_EQ(image.pixel(p.x, p.y), p.rgb) << p.x << "," << p.y << " " << std::hex << image.pixel(p.x, p.y);
}

TEST(ProgressWindow, PaintsTheFramedBarWithTheDonePartAndTheRest) {
  // A new QImage has undefined contents, so the grey samples outside the bar also prove that the
  // function fills the background itself.
  QImage image(320, 90, QImage::Format_RGB32);
  {
    // The block ends the painter before the image is read.
    QPainter painter(&image);
    PaintProgress(painter, image.size(), 1, 3, ui::ProgressColor::Blue);
  }
  ExpectBar(image, kBlue);
  {
    QPainter painter(&image);
    // The ratio is the same as 1 of 3, so the split must not move. The image still holds the blue
    // bar, which the new paint has to cover completely.
    PaintProgress(painter, image.size(), 100, 300, ui::ProgressColor::Cyan);
  }
  ExpectBar(image, kCyan);

  // The window paints the same picture into its bar's area, between the line and the button.
  ProgressWindow window(QStringLiteral("VOBファイル読み込み中"), nullptr);
  window.SetProgress(1, 3, ui::ProgressColor::Blue);
  EXPECT_EQ(window.size(), QSize(320, 132));
  QWidget* area = window.BarArea();
  // The area is 72 high, not 90, so ExpectBar's coordinates do not fit, and a reference image of
  // the area's own size is painted instead.
  EXPECT_EQ(area->geometry(), QRect(0, 26, 320, 72));
  QImage expected(area->size(), QImage::Format_RGB32);
  {
    QPainter painter(&expected);
    PaintProgress(painter, expected.size(), 1, 3, ui::ProgressColor::Blue);
  }
  EXPECT_EQ(testing::Render(*area), expected);
  EXPECT_LE(window.ActivityLine()->geometry().bottom(), area->geometry().top());
  EXPECT_GE(window.CancelButton()->geometry().top(), area->geometry().bottom());
  EXPECT_LE(window.CancelButton()->geometry().bottom(), window.height());
}

TEST(ProgressWindow, TheCancelButtonCancelsAsEscDoesAndTheLineSaysWhatRuns) {
  // The window writes through this pointer, so the flag is declared first and outlives it.
  int32_t abortReq = 0;
  ProgressWindow window(QStringLiteral("DVD-Video Volume作成中"), &abortReq);
  window.show();
  EXPECT_EQ(window.ActivityLine()->text(), QStringLiteral("DVD-Video Volume作成中"));
  EXPECT_EQ(window.CancelButton()->text(), QStringLiteral("中止"));
  EXPECT_TRUE(window.CancelButton()->isVisible());
  QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(abortReq, 1);
  EXPECT_TRUE(window.isVisible());  // the operation closes it once it has stopped
  // Enter does not cancel; the line follows a new caption.
  abortReq = 0;
  window.activateWindow();
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(abortReq, 0);
  // The operation changes just the window title; the window has to copy it into its line itself.
  window.setWindowTitle(QStringLiteral("VOBUﾎﾟｲﾝﾀ更新中"));
  EXPECT_EQ(window.ActivityLine()->text(), QStringLiteral("VOBUﾎﾟｲﾝﾀ更新中"));
}

TEST(ProgressWindow, EscAndTheCloseBoxRaiseTheAbortFlagButLeaveItOpen) {
  int32_t abortReq = 0;
  ProgressWindow window(QStringLiteral("DVD-Video Volume作成中"), &abortReq);
  window.show();
  window.activateWindow();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(abortReq, 1);
  EXPECT_TRUE(window.isVisible());
  abortReq = 0;
  // The close event is refused, hence false, yet the attempt still counts as a request to stop.
  EXPECT_FALSE(window.close());
  EXPECT_EQ(abortReq, 1);
  EXPECT_TRUE(window.isVisible());
  // This call gets past the refusal that the close box has just met.
  window.CloseByOperation();
  EXPECT_FALSE(window.isVisible());
}

TEST(QtHostProgress, OpensCentredOverTheMainWindowDrawsAndCloses) {
  QWidget main;
  main.setGeometry(100, 80, 740, 520);
  main.show();
  QtHost host;
  host.SetMainWindow(&main);
  int32_t abortReq = 0;
  host.OpenProgress("VOBファイル読み込み中", &abortReq);
  ProgressWindow* progress = host.Progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(progress->windowTitle(), QStringLiteral("VOBファイル読み込み中"));
  const QPoint offset = progress->frameGeometry().center() - main.frameGeometry().center();
  // Halving odd sizes can move a centre by a pixel on each axis, so a summed distance of 2 is
  // allowed.
  EXPECT_LE(offset.manhattanLength(), 2);

  host.DrawProgress(40, 80, ui::ProgressColor::Cyan);
  EXPECT_EQ(progress->Done(), 40);
  EXPECT_EQ(progress->Total(), 80);
  const QImage image = testing::Render(*progress->BarArea());
  // Half of 278 is 139 columns, 21 to 159, so x 159 is the last cyan one and 160 the first white
  // one. Row 36 is the middle of the 72 high area.
  EXPECT_EQ(image.pixel(21 + 139 - 1, 36), kCyan);  // half of the 278 inner pixels
  EXPECT_EQ(image.pixel(21 + 139, 36), kWhite);

  QTest::keyClick(progress, Qt::Key_Escape);
  EXPECT_EQ(abortReq, 1);
  // Esc has raised the flag, but the host still holds the same window until CloseProgress.
  EXPECT_EQ(host.Progress(), progress);  // only the operation closes it
  host.CloseProgress();
  EXPECT_EQ(host.Progress(), nullptr);
}

}  // namespace
}  // namespace nemra::gui
