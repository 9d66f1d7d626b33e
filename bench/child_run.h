// Runs a program as a child and reports its wall time, exit status and peak memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nemra::bench {

struct ChildResult {
  bool started = false;
  int exitStatus = -1;      // -1 when the child did not exit normally
  double seconds = 0;       // from spawn to reaping
  int64_t maxRssBytes = 0;  // the child's peak resident set (wait4 rusage)
};

// Runs argv[0] (searched on $PATH unless it holds '/') with exactly these arguments; stdout
// goes to stdoutPath (created or truncated) unless that is empty. stderr stays the caller's.
//
// The peak RSS the kernel reports for a child includes the peak of the process it was spawned
// from, because exec records the high-water mark of the address space it replaces, and a
// spawned (or forked) child starts in a copy of the parent's. Measure memory through
// RunChildMeasured, which spawns the program from a small helper process.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& stdoutPath);

// The helper's command-line switch: `SELF --child-rss RESULT_FILE PROGRAM ARGS...` runs the
// program with RunChild and writes "exitStatus seconds maxRssBytes" to RESULT_FILE.
inline constexpr char kChildRssSwitch[] = "--child-rss";
int ChildRssHelperMain(int argc, char** argv);

// Runs argv through the helper (this program, re-executed), so that maxRssBytes is the
// program's own. resultPath is a scratch file for the helper's answer.
ChildResult RunChildMeasured(const std::vector<std::string>& argv, const std::string& stdoutPath,
                             const std::string& resultPath);

}  // namespace nemra::bench
