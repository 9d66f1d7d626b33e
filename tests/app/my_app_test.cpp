#include "app/my_app.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "persist/history.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/session.h"

namespace nemra::app {
namespace {

// Points NEMRA_HOME at a fresh folder (which start-up creates) for one test.
class MyAppTest : public ::testing::Test {
 protected:
  MyAppTest() : temp_("myapp"), home_(temp_.path() + "/data/") {
    const char* old = getenv("NEMRA_HOME");
    if (old) saved_ = old;
    setenv("NEMRA_HOME", home_.c_str(), 1);
  }
  ~MyAppTest() override {
    if (saved_)
      setenv("NEMRA_HOME", saved_->c_str(), 1);
    else
      unsetenv("NEMRA_HOME");
  }

  TempDir temp_;
  std::string home_;
  std::optional<std::string> saved_;
  Session session;
  ui::HeadlessHost host;
};

TEST_F(MyAppTest, OptionsFileSwitchesReplaceTheCommandLine) {
  ASSERT_TRUE(MakeAllDirectories(home_));
  ASSERT_TRUE(WriteWholeFile(home_ + "options.txt", "-E\n"));
  SettingsRecord rec{};
  ASSERT_TRUE(SetFieldText(rec.ST_OutputDir, "/srv/out/VIDEO_TS/"));
  ASSERT_TRUE(SaveHistory(rec, home_ + "Nemra.DAT"));

  TMyApp app(session, host);
  const char* argv[] = {"nemra", "-M"};
  app.Start(2, argv);
  EXPECT_EQ(session.programDir, home_);
  EXPECT_EQ(session.project().ExtendMode, 1);
  EXPECT_EQ(session.project().MV_Free, 0);  // the file's line replaced "-M"
  EXPECT_EQ(app.arguments().args, std::vector<std::string>{"-E"});
  // The main window was built on the history of that program folder.
  EXPECT_EQ(app.frame().client().Get(kIdOutputDir).text, "/srv/out/VIDEO_TS/");
  EXPECT_EQ(app.frame().window().client, &app.frame().client());
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(MyAppTest, CommandLineSwitchesAndAFreshProgramFolder) {
  session.project().ExtendMode = 1;  // cleared at start-up
  TMyApp app(session, host);
  const char* argv[] = {"nemra", "-m", "--other"};
  app.Start(3, argv);
  EXPECT_TRUE(DirectoryExists(home_));
  EXPECT_EQ(session.project().ExtendMode, 0);
  EXPECT_EQ(session.project().MV_Free, 1);
  EXPECT_FALSE(FileExists(home_ + "Nemra.DAT"));  // written only when the window goes away
  app.frame().RequestClose();
  EXPECT_TRUE(FileExists(home_ + "Nemra.DAT"));
}

}  // namespace
}  // namespace nemra::app
