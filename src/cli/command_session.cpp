/*
 * Prepares a session for a command: the program folder comes first because the history path is
 * built from it, then the workspace defaults, and last the settings, left alone, set to defaults
 * or loaded from the history.
 */
#include "cli/command_session.h"

#include "persist/history.h"
#include "persist/settings_defaults.h"
#include "platform/program_dir.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra::cli {

void SetUpSession(Session& session, StartSettings settings) {
  session.programDir = ResolveProgramDir();
  SetWorkspaceDefaults(session);
  switch (settings) {
    case StartSettings::kZero:
      break;
    case StartSettings::kDefaults:
      SetSettingsDefaults(session.settings(), DetectStartupPaths());
      break;
    case StartSettings::kHistory:
      LoadHistory(session.settings(), HistoryFilePath(session.programDir), DetectStartupPaths());
      break;
  }
}

}  // namespace nemra::cli
