// The files one run of the disc writer puts into the output folder, so that a run that fails
// or is cancelled can take them away again and leaves no half-written disc behind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nemra {

// Whether a run over `titles` titles writes a file of this name: VTS_tt_n.VOB (n from 1),
// VTS_tt_0.IFO and .BUP for t = 1 … titles, VIDEO_TS.IFO and .BUP. Exact names, as written.
bool IsRunOutputName(std::string_view name, int titles);

// The names of the run's kind already in the folder, before the run writes anything.
std::vector<std::string> ListRunOutput(const std::string& outDir, int titles);

struct RunOutputCleanup {
  int removed = 0;
  std::string notRemoved;  // the first file that could not be removed, with its path
};

// Removes the files of the run's names that were not in `before`; folders are never touched.
RunOutputCleanup RemoveRunOutput(const std::string& outDir, int titles, const std::vector<std::string>& before);

// What a failure's message adds about the cleanup; empty when nothing had been written.
std::string RunOutputCleanupNote(const RunOutputCleanup& cleanup);

}  // namespace nemra
