/*
 * Collects the files of one stream in order and adds up their sizes in sectors.
 */
#include "preview/input_file_set.h"

#include "platform/fs.h"

namespace nemra {
namespace {

bool AddFile(InputFileSet& set, const std::string& path) {
  const auto info = Stat(path);
  if (!info || !FileExists(path) || set.fileCount >= kInputSetMaxFiles) return false;
  // Adding half a sector rounds to the nearest: 1023 bytes give 0 sectors, 3072 give 2.
  const int64_t sectors = (static_cast<int64_t>(info->size) + 1024) / 2048;
  set.paths[set.fileCount] = path;
  set.fileSectors[set.fileCount] = static_cast<int32_t>(sectors);
  set.totalSectors += static_cast<int32_t>(sectors);
  ++set.fileCount;
  return true;
}

}  // namespace

void BuildInputFileSet(InputFileSet& set, const std::string& path, bool following) {
  // Resetting the counts empties the set; old paths beyond fileCount stay but no longer count.
  set.fileCount = 0;
  set.totalSectors = 0;
  const char last = path.empty() ? '\0' : path.back();
  if (!following || last < '1' || last > '9') {
    AddFile(set, path);
    return;
  }
  std::string name = path;
  for (char digit = last; digit <= '9'; ++digit) {
    name.back() = digit;
    // The first gap ends the set: from 1, a missing 3 leaves 1 and 2.
    if (!AddFile(set, name)) break;
  }
}

}  // namespace nemra
