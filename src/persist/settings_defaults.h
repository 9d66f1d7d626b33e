// Start-up values of the settings record.
#pragma once

#include <string>

#include "workspace/settings_record.h"

namespace nemra {

// The folders the defaults are made from, found once at start-up.
struct StartupPaths {
  std::string homeDir;  // the user's home folder
  std::string player;   // full path of the default player; empty when none was found
};

// Home folder and default player of this machine.
StartupPaths DetectStartupPaths();

// Every field of the record to its start-up default: input folder = home (with a trailing '/'),
// output folder = home + "/VIDEO_TS/", player = the default player, play time index 10
// (10 seconds), preview on, chapter marks inherited, everything else zero. The first and the
// last reserved fields keep what they hold; the second is cleared.
// A path that does not fit its 260-byte field leaves the field empty: a path is never cut.
void SetSettingsDefaults(SettingsRecord& rec, const StartupPaths& paths);

}  // namespace nemra
