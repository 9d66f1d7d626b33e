// Synthetic VOB files for the loader benchmarks: a DVD-like title set of video/audio VOBUs and
// the largest time list a load accepts. Made at benchmark time, reused while the sizes match.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nemra::bench {

// One VOB file of a set: its path and the length of each of its VOBUs.
struct VobFile {
  std::string path;
  std::vector<uint32_t> vobuSectors;  // NAV pack included; VOBU_EA = length - 1
  int64_t Sectors() const;
};

struct VobSet {
  std::vector<VobFile> files;
  uint32_t scrStep = 45000;  // 90 kHz ticks from VOBU to VOBU
  int cellEvery = 600;       // VOBUs per cell
  int64_t Sectors() const;
  int64_t Vobus() const;
  std::vector<std::string> Paths() const;
};

// A title set VTS_01_1.VOB, VTS_01_2.VOB, ... in dir of at least minBytes: VOBUs of 0.5 s with
// 100-200 sectors (a NAV pack, then video packs with an AC-3 pack every eighth), increasing
// SCRs, a cell every 600 VOBUs (5 minutes), files split at VOBU boundaries and at most 1 GiB.
// The VOBU lengths come from a fixed seed, so the same minBytes gives the same files.
VobSet PlanTitleSet(const std::string& dir, int64_t minBytes);

// One file of `vobus` NAV-only sectors (VOBU_EA 0), the smallest stream with that many VOBUs.
VobSet PlanNavOnlySet(const std::string& path, int64_t vobus);

// Writes the files of a set that are missing, of the wrong size or not starting with a NAV pack;
// `wrote` counts them. False, with a message on stderr, when a file cannot be written.
bool MakeVobSet(const VobSet& set, int& wrote);

}  // namespace nemra::bench
