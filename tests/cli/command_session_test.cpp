// The session every nemra-cli command starts from: the data folder the desktop program uses,
// the main window's workspace defaults, and the settings each command asks for.
#include "cli/command_session.h"

#include <gtest/gtest.h>

#include "persist/history.h"
#include "persist/settings_defaults.h"
#include "platform/program_dir.h"
#include "support/env_guard.h"
#include "support/test_paths.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

TEST(CommandSession, EveryKindResolvesTheDataFolderAndTakesTheSettingsItAsksFor) {
  TempDir home("clisession");
  test::EnvGuard env;
  env.Set("NEMRA_HOME", home.path());
  // A history whose player and play time differ from every default.
  Session saved;
  SetSettingsDefaults(saved.settings(), DetectStartupPaths());
  ASSERT_TRUE(SetFieldText(saved.settings().ST_Player, "/opt/player-of-the-history"));
  saved.settings().ST_PlayTime = 3;
  ASSERT_TRUE(SaveHistory(saved.settings(), HistoryFilePath(home.path() + "/")));

  const struct {
    StartSettings settings;
    std::string player;
    int32_t playTime;
  } cases[] = {
      {StartSettings::kZero, "", 0},
      {StartSettings::kDefaults, FindDefaultPlayer(), 10},
      {StartSettings::kHistory, "/opt/player-of-the-history", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.settings));
    Session s;
    s.timeList().TL_FastRead = 0;
    SetUpSession(s, c.settings);
    EXPECT_EQ(s.programDir, home.path() + "/");
    EXPECT_EQ(s.programDir, ResolveProgramDir());
    EXPECT_EQ(s.timeList().TL_FastRead, 1);  // the main window's defaults are set
    EXPECT_EQ(s.contents().DC_VtsAtr, 1);
    EXPECT_EQ(FieldText(s.settings().ST_Player), c.player);
    EXPECT_EQ(s.settings().ST_PlayTime, c.playTime);
  }
}

}  // namespace
}  // namespace nemra::cli
