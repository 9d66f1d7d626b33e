// The help command: README.HTM (README_EN.HTM in English) read and shown in the program's own
// help window, with a message that names what went wrong otherwise.
#include "app/help.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "main_window_fixture.h"
#include "platform/program_dir.h"
#include "platform/text_file.h"
#include "ui/translate.h"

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

// Kana, kanji and half-width katakana: what an untranslated label leaves in a page.
bool HoldsJapanese(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0xE3 && byte <= 0xE9) return true;
    if (byte == 0xEF && i + 1 < text.size() && (text[i + 1] == '\xBD' || text[i + 1] == '\xBE')) return true;
  }
  return false;
}

TEST_F(HelpTest, EachLanguageShowsItsOwnPage) {
  const std::string japanese = FindResourceFile(session.programDir, kHelpFileName);
  {
    ui::ScopedLanguage english(Language::English);
    const std::string found = FindHelpFile(session.programDir);
    ASSERT_TRUE(found.ends_with(std::string("/") + kEnglishHelpFileName)) << found;
    Press();
    ASSERT_EQ(host.helpPages.size(), 1u);
    const std::string& html = host.helpPages[0].html;
    EXPECT_EQ(html, ReadWholeFile(found, kMaxHelpFileBytes).value_or(""));
    EXPECT_NE(html.find("<title>Nemra Ver 2.31 — Help</title>"), std::string::npos);
    EXPECT_NE(html.find("<b>Load by VTSI</b>"), std::string::npos);
    EXPECT_FALSE(HoldsJapanese(html));
    EXPECT_EQ(host.helpPages[0].baseFolder + kEnglishHelpFileName, found);
  }

  // Japanese keeps its page, even with an English one beside the program.
  ASSERT_TRUE(WriteWholeFile(InProgramDir(kEnglishHelpFileName), "<p>own English page</p>"));
  Press();
  ASSERT_EQ(host.helpPages.size(), 2u);
  EXPECT_EQ(host.helpPages[1].html, ReadWholeFile(japanese, kMaxHelpFileBytes).value_or("-"));
  EXPECT_TRUE(HoldsJapanese(host.helpPages[1].html));

  // In English the English page beside the program comes first.
  ui::ScopedLanguage english(Language::English);
  Press();
  ASSERT_EQ(host.helpPages.size(), 3u);
  EXPECT_EQ(host.helpPages[2].html, "<p>own English page</p>");
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace nemra::app::test
