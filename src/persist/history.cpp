#include "persist/history.h"

#include <cstring>

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/fs.h"

namespace nemra {

std::string HistoryFilePath(const std::string& programDir) { return programDir + kHistoryFileName; }

void LoadHistory(SettingsRecord& rec, const std::string& historyPath, const StartupPaths& paths) {
  SetSettingsDefaults(rec, paths);

  File file = File::Open(historyPath, FileMode::Read);
  if (!file.IsOpen()) return;  // first start: the defaults stay

  // Read into a copy so that a short read cannot leave a half-read record behind.
  char magic[kFormatMagicSize];
  char reserved[kHistoryReservedSize];
  SettingsRecord stored = rec;
  const bool complete = file.Read(magic, sizeof magic) == sizeof magic &&
                        file.Read(reserved, sizeof reserved) == sizeof reserved &&
                        file.Read(&stored, sizeof stored) == sizeof stored;
  file.Close();

  if (!complete || std::memcmp(magic, kHistoryMagic, kFormatMagicSize) != 0) {
    RemoveFile(historyPath);  // damaged: forget it silently
    return;
  }
  rec = stored;
}

bool SaveHistory(const SettingsRecord& rec, const std::string& historyPath) {
  AtomicFile file = AtomicFile::Begin(historyPath);
  if (!file) return false;
  const char reserved[kHistoryReservedSize] = {};
  // A failed save keeps the history of the last good one rather than none.
  return file.Write(kHistoryMagic, kFormatMagicSize) && file.Write(reserved, sizeof reserved) &&
         file.Write(&rec, sizeof rec) && file.Commit();
}

}  // namespace nemra
