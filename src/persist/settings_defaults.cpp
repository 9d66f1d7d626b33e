#include "persist/settings_defaults.h"

#include <cstring>

#include "platform/program_dir.h"
#include "platform/strings.h"
#include "workspace/path_field.h"

namespace nemra {
namespace {

constexpr int32_t kDefaultPlayTime = 10;  // index into the play-time list: 10 seconds
constexpr char kOutputFolderName[] = "VIDEO_TS/";

}  // namespace

StartupPaths DetectStartupPaths() {
  StartupPaths paths;
  paths.homeDir = HomeDir();
  paths.player = FindDefaultPlayer();
  return paths;
}

void SetSettingsDefaults(SettingsRecord& rec, const StartupPaths& paths) {
  // The outer reserved fields are not ours to set; keep them across the clearing.
  const int32_t reserved0 = rec.reserved0;
  const int32_t reserved2 = rec.reserved2;
  std::memset(&rec, 0, sizeof rec);
  rec.reserved0 = reserved0;
  rec.reserved2 = reserved2;

  // SetFieldText refuses a path too long for its field; the field then stays empty.
  std::string home = paths.homeDir;
  EnsureTrailingSeparator(home);  // an unknown home folder becomes the root
  SetFieldText(rec.ST_InputDir, home);
  SetFieldText(rec.ST_OutputDir, home + kOutputFolderName);
  SetFieldText(rec.ST_Player, paths.player);

  rec.ST_PlayTime = kDefaultPlayTime;
  rec.ST_Preview = 1;
  rec.ST_InheritChapters = 1;
}

}  // namespace nemra
