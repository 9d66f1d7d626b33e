/*
 * Renders a dialog, a frame window, a picture window and a progress window to PNG files in one
 * temporary folder, then reloads each file to check its size and sample pixels. The callback
 * counters and the invalidate flag check that taking a picture leaves the window's own state
 * alone.
 */
#include "gui/screenshot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace nemra::gui {
namespace {

// The drawn frame adds 3 pixels on each side and a 20-pixel caption bar.
constexpr int kFrameX = 6;
// 26 is 3 + 20 + 3, so the client area starts at x = kFrameX / 2 = 3 and y = kFrameY - 3 = 23.
constexpr int kFrameY = 26;

TEST(Screenshot, WritesPngsOfDialogsFramesAndTheProgressWindow) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());

  ui::Dialog d;
  d.caption = "入力ﾌｧｲﾙ選択";
  d.width = 200;
  d.height = 100;
  d.Add({.id = 1, .kind = ui::ControlKind::DefPushButton, .text = "OK", .rect = {140, 80, 50, 14}});
  int inits = 0;
  d.onInit = [&] { ++inits; };
  // Nothing creates "sub" beforehand, so the save has to make the folder itself.
  const QString dialogPng = dir.filePath(QStringLiteral("sub/dialog.png"));
  ASSERT_TRUE(SaveDialogScreenshot(d, dialogPng));
  QImage image(dialogPng);
  // Dialog units become pixels: 200 * 6 / 4 = 300 and 100 * 13 / 8 = 162, rounded down.
  EXPECT_EQ(image.size(), QSize(300 + kFrameX, 162 + kFrameY));
  EXPECT_EQ(image.pixel(kFrameX / 2 + 5, kFrameY + 5), qRgb(192, 192, 192));  // the grey client
  EXPECT_EQ(inits, 0);

  ui::Dialog client;
  ui::FrameWindow frame{.caption = "Nemra Ver 2.31", .clientWidth = 740, .clientHeight = 500, .client = &client};
  frame.menu.items = {ui::MenuItem::Popup("ﾌｧｲﾙ(&F)", {ui::MenuItem::Command(1050, "終了(&X)")})};
  int destroyed = 0;
  frame.onDestroy = [&] { ++destroyed; };
  const QString framePng = dir.filePath(QStringLiteral("frame.png"));
  ASSERT_TRUE(SaveFrameScreenshot(frame, framePng));
  image.load(framePng);
  EXPECT_EQ(image.width(), 740 + kFrameX);
  // The menu bar adds height beyond client and frame; only its presence is checked, not its size.
  EXPECT_GT(image.height(), 500 + kFrameY);
  EXPECT_EQ(destroyed, 0);

  ui::PictureWindow picture{.caption = "プレビュー"};
  picture.bitmap.Resize(360, 240);
  // Index 2 is red because the bytes run blue, green, red.
  picture.bitmap.PixelAt(0, 0)[2] = 255;  // the top-left pixel red
  const QString picturePng = dir.filePath(QStringLiteral("preview.png"));
  ASSERT_TRUE(SavePictureWindowScreenshot(picture, picturePng));
  image.load(picturePng);
  EXPECT_EQ(image.size(), QSize(360 + kFrameX, 240 + kFrameY));
  EXPECT_EQ(image.pixel(kFrameX / 2, kFrameY - 3), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(kFrameX / 2 + 1, kFrameY - 3), qRgb(0, 0, 0));
  EXPECT_FALSE(picture.invalidate);

  const QString progressPng = dir.filePath(QStringLiteral("progress.png"));
  ASSERT_TRUE(SaveProgressScreenshot(QStringLiteral("VOBファイル読み込み中"), 1, 2, progressPng));
  image.load(progressPng);
  EXPECT_EQ(image.size(), QSize(320 + kFrameX, 132 + kFrameY));
  // The bar lies 26 + 24 ... 26 + 48 down the client.
  EXPECT_EQ(image.pixel(kFrameX / 2 + 30, kFrameY - 3 + 62), qRgb(0, 0, 255));
  // At 1 of 2 the bar is half full, so x = 30 is filled and x = 290 is not.
  EXPECT_EQ(image.pixel(kFrameX / 2 + 290, kFrameY - 3 + 62), qRgb(255, 255, 255));

  // frame.png already exists as a regular file, so it cannot serve as a folder and the save must
  // report failure.
  EXPECT_FALSE(SaveProgressScreenshot(QStringLiteral("x"), 0, 1, dir.filePath(QStringLiteral("frame.png/x.png"))));
}

}  // namespace
}  // namespace nemra::gui
