// The numbered files one stream runs through (VTS_01_1.VOB, VTS_01_2.VOB, …), with their sizes,
// addressed by global sectors that count through the files in order.
#pragma once

#include <cstdint>
#include <string>

namespace nemra {

constexpr int kInputSetMaxFiles = 10;

struct InputFileSet {
  int32_t fileCount = 0;
  int32_t totalSectors = 0;
  int32_t fileSectors[kInputSetMaxFiles] = {};  // byte size / 2048, rounded to the nearest
  std::string paths[kInputSetMaxFiles];
};

// With following set and a path ending in a digit 1-9, the set is the path and the paths with
// that digit counted up, while such a file exists and the digit stays at most 9; otherwise it is
// the path alone. Files that do not exist are not in it.
void BuildInputFileSet(InputFileSet& set, const std::string& path, bool following);

}  // namespace nemra
