// The help command: README.HTM read and shown in the program's own help window, with a
// message that names what went wrong otherwise.
#include "app/help.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "main_window_fixture.h"
#include "platform/program_dir.h"
#include "platform/text_file.h"

namespace nemra::app::test {
namespace {

class HelpTest : public MainWindowTest {
 protected:
  void Press() { Client().Dispatch(kIdHelp, ui::Notify::Clicked); }
};

TEST_F(HelpTest, ThePageIsShownInTheHelpWindowWithoutALauncher) {
  const std::string found = FindResourceFile(session.programDir, kHelpFileName);
  ASSERT_FALSE(found.empty());
  const std::optional<std::string> text = ReadWholeFile(found, kMaxHelpFileBytes);
  ASSERT_TRUE(text.has_value());
  Client().Dispatch(kMenuHelp, ui::Notify::Clicked);
  ASSERT_EQ(host.helpPages.size(), 1u);
  EXPECT_EQ(host.helpPages[0].html, *text);
  EXPECT_NE(host.helpPages[0].html.find("Nemra Ver 2.31"), std::string::npos);
  EXPECT_EQ(host.helpPages[0].baseFolder + kHelpFileName, found);
  EXPECT_TRUE(host.openedDocuments.empty());
  EXPECT_TRUE(host.startedProcesses.empty());
  EXPECT_TRUE(host.messages.empty());

  // A page beside the program comes first.
  ASSERT_TRUE(WriteWholeFile(InProgramDir(kHelpFileName), "<p>own page</p>"));
  Press();
  ASSERT_EQ(host.helpPages.size(), 2u);
  EXPECT_EQ(host.helpPages[1].html, "<p>own page</p>");
  EXPECT_EQ(host.helpPages[1].baseFolder, session.programDir);
}

TEST_F(HelpTest, FailuresNameTheirCause) {
  const std::string own = InProgramDir(kHelpFileName);
  ASSERT_TRUE(WriteWholeFile(own, "x"));
  ASSERT_EQ(truncate(own.c_str(), static_cast<off_t>(kMaxHelpFileBytes) + 1), 0);
  Press();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "ﾍﾙﾌﾟﾌｧｲﾙ " + own + " が大き過ぎます.");
  EXPECT_EQ(host.messages[0].caption, ui::kCaptionError);
  EXPECT_TRUE(host.helpPages.empty());

  // A host without a help window hands the file to the desktop; without a handler that fails.
  ASSERT_TRUE(WriteWholeFile(own, "<p>page</p>"));
  host.showsHelpPages = false;
  host.startProcessResult = true;
  Press();
  EXPECT_EQ(host.openedDocuments, std::vector<std::string>{own});
  EXPECT_EQ(host.messages.size(), 1u);
  host.startProcessResult = false;
  Press();
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1].text, "ﾍﾙﾌﾟﾌｧｲﾙ " + own + " を表示するプログラムがありません.");
}

}  // namespace
}  // namespace nemra::app::test
