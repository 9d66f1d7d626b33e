// The session every subcommand works on, set up one way for all of them.
#pragma once

namespace nemra {
class Session;
}

namespace nemra::cli {

// What the settings record starts as.
enum class StartSettings {
  kZero,      // untouched: commands that read no setting
  kDefaults,  // a first start of the program: no history is read
  kHistory,   // the desktop program's Nemra.DAT in the data folder (its player, its options)
};

// The data folder resolved as the desktop program resolves it (so its NEMRA.OBJ, Nemra.DAT and
// work files are the same for every command), the workspace defaults the main window sets, and
// the settings as asked.
void SetUpSession(Session& session, StartSettings settings);

}  // namespace nemra::cli
