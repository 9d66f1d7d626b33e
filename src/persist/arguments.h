// The program's argument list and the start-up switches taken from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nemra {

constexpr size_t kMaxArguments = 16;
// Most bytes of the first line of options.txt that are taken, line break not counted.
constexpr size_t kOptionsLineMax = 254;
constexpr char kOptionsFileName[] = "options.txt";

struct ArgumentList {
  std::string programName;
  std::vector<std::string> args;  // at most kMaxArguments
};

// Program name = argv[0], arguments = argv[1..]. When options.txt in programDir opens and has a
// first line, that line (split at spaces and tabs) replaces the arguments entirely, even when it
// is empty. Only the first kMaxArguments arguments are kept.
ArgumentList ParseArguments(int argc, const char* const* argv, const std::string& programDir);

// The start-up switch flags; stored in project files.
struct StartupSwitches {
  int32_t ExtendMode = 0;  // "-E": report interleaved cells when loading guided by a VTSI
  int32_t MV_Free = 0;     // "-M": recorded only
};

// "-E" and "-M", compared without regard to case; every other argument is ignored.
StartupSwitches ReadSwitches(const ArgumentList& list);

}  // namespace nemra
