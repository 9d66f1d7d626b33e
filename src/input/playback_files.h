// What every range playback shares: how many VOBUs a playback lasts, the work files beside the
// program that the copies go to, and starting the external player on one of them.
#pragma once

#include <cstdint>
#include <string>

#include "input/playback_result.h"
#include "platform/file.h"

namespace nemra {

struct SettingsRecord;
namespace ui {
class Host;
}

inline constexpr int kPlayTimeCount = 22;           // items of the options dialog's play-time list
inline constexpr int32_t kMaxEntryPlayVobus = 600;  // "MAX" on the DVD Contents
inline constexpr char kPlayProgressCaption[] = "表示データ準備中";

// VOBUs played for a play-time index (0.5 s ... 300 s; a VOBU is half a second). An index
// outside the list counts as the options dialog's default, 10 s.
int32_t PlayLengthVobus(int32_t playTimeIndex);

// The two names a copy may go to: the second is used when the first cannot be created (the
// player may still hold it). An empty second name means there is no fallback.
struct WorkFilePair {
  std::string first;
  std::string second;
};

// ProgramDir + TMP1/TMP2 with ".VOB", or ".MPG" when ST_MpgWork is 1.
WorkFilePair PlaybackWorkFiles(const std::string& programDir, const SettingsRecord& settings);
// Deletes TMP1.VOB, TMP2.VOB, TMP1.MPG and TMP2.MPG in programDir; failures do not matter.
void DeletePlaybackWorkFiles(const std::string& programDir);

// Creates the first name, else the second, locked as CreateLocked does; `created` is the one
// that was. An invalid File when neither can be created.
File CreateWorkFile(const WorkFilePair& names, std::string& created);

// Starts ST_Player with the work file as its only argument, directly (no shell, so no path is
// ever split or interpreted), and does not wait. False when it could not be started.
bool StartPlayer(ui::Host& host, const SettingsRecord& settings, const std::string& workFile);
// The last step of every playback command: the player on the work file of a copy that went
// through. Any other outcome is returned as it is.
PlaybackOutcome PlayCopied(ui::Host& host, const SettingsRecord& settings, PlaybackOutcome outcome);

}  // namespace nemra
