// The help under the real host: README.HTM opens in the program's own window, with no
// launcher on the machine, and a second press brings the same window back.
#include "gui/help_window.h"

#include <gtest/gtest.h>

#include <QTextBrowser>

#include "app/main_window_ids.h"
#include "gui/dialog_view.h"
#include "gui/gui_test_helpers.h"
#include "gui/shown_main_window.h"
#include "support/env_guard.h"

namespace nemra::gui {
namespace {

TEST(HelpWindow, TheHelpButtonShowsReadmeInTheProgramsOwnWindow) {
  test::EnvGuard noLauncher;
  noLauncher.Set("PATH", "");  // no xdg-open, no browser
  testing::ShownMainWindow shown("guihelp");
  QtHost& host = shown.host;
  FrameWindowView& main = shown.main;

  main.Client()->Notify(app::kIdHelp, ui::Notify::Clicked);
  HelpWindow* help = host.Help();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(help->isWindow());
  EXPECT_EQ(help->windowTitle(), QStringLiteral("Nemra Ver 2.31 — ヘルプ / Help"));
  const QString text = help->Browser()->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("Nemra builds a DVD-Video disc folder"))) << text.left(200).toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("<h1>")));  // shown as a page, not as its source

  help->close();
  ASSERT_TRUE(testing::WaitUntil([&] { return host.Help() == nullptr; }));
  main.MenuAction(app::kMenuHelp)->trigger();
  ASSERT_NE(host.Help(), nullptr);
  EXPECT_TRUE(host.Help()->isVisible());
  HelpWindow* again = host.Help();
  main.Client()->Notify(app::kIdHelp, ui::Notify::Clicked);
  EXPECT_EQ(host.Help(), again);  // one window, brought up again
}

}  // namespace
}  // namespace nemra::gui
