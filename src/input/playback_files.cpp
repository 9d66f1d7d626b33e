/*
 * Supplies the pieces that the playback commands share around a copy. Settings become a VOBU count
 * and a pair of work file names, CreateWorkFile opens one of the two for the copy, and PlayCopied
 * hands the finished file to the player. No state is kept here; old work files have to be deleted
 * before a new one is created.
 */
#include "input/playback_files.h"

#include "platform/fs.h"
#include "platform/locked_file.h"
#include "ui/host.h"
#include "workspace/path_field.h"
#include "workspace/settings_record.h"

namespace nemra {
namespace {

// VOBUs per play-time item: "0.5", "1" ... "15", "30", "60", "120", "180", "240", "300" s.
constexpr int32_t kPlayLengthVobus[kPlayTimeCount] = {1,  2,  4,  6,  8,  10, 12,  14,  16,  18,  20,
                                                      22, 24, 26, 28, 30, 60, 120, 240, 360, 480, 600};
constexpr int32_t kDefaultPlayTime = 10;

constexpr const char* kWorkFileNames[] = {"TMP1.VOB", "TMP2.VOB", "TMP1.MPG", "TMP2.MPG"};

}  // namespace

int32_t PlayLengthVobus(int32_t playTimeIndex) {
  // Checked before the table is read, so a damaged setting cannot index past it. Index 10 gives 20
  // VOBUs, which is 10 s.
  if (playTimeIndex < 0 || playTimeIndex >= kPlayTimeCount) playTimeIndex = kDefaultPlayTime;
  return kPlayLengthVobus[playTimeIndex];
}

WorkFilePair PlaybackWorkFiles(const std::string& programDir, const SettingsRecord& settings) {
  const char* ext = settings.ST_MpgWork == 1 ? ".MPG" : ".VOB";
  return {programDir + "TMP1" + ext, programDir + "TMP2" + ext};
}

void DeletePlaybackWorkFiles(const std::string& programDir) {
  // Both extensions go whatever ST_MpgWork says now, so files written under the other setting do
  // not stay behind.
  for (const char* name : kWorkFileNames) RemoveFile(programDir + name);
}

File CreateWorkFile(const WorkFilePair& names, std::string& created) {
  for (const std::string* name : {&names.first, &names.second}) {
    if (name->empty()) continue;
    if (File f = CreateLocked(*name)) {
      created = *name;
      return f;
    }
  }
  // Cleared so that the caller cannot take a name from an earlier call for a file that exists.
  created.clear();
  return File();
}

bool StartPlayer(ui::Host& host, const SettingsRecord& settings, const std::string& workFile) {
  const std::string player = FieldText(settings.ST_Player);
  if (player.empty()) return false;
  return host.StartProcess({player, workFile});
}

PlaybackOutcome PlayCopied(ui::Host& host, const SettingsRecord& settings, PlaybackOutcome outcome) {
  if (outcome.result == PlaybackResult::kPlayed) outcome.playerStarted = StartPlayer(host, settings, outcome.workFile);
  return outcome;
}

}  // namespace nemra
