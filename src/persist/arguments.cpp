#include "persist/arguments.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/strings.h"
#include "platform/text_file.h"

namespace nemra {
namespace {

bool IsArgumentSeparator(char c) { return c == ' ' || c == '\t'; }

// Up to kMaxArguments words of the line; runs of separators count as one.
std::vector<std::string> SplitArguments(std::string_view line) {
  std::vector<std::string> args;
  size_t at = 0;
  while (args.size() < kMaxArguments) {
    while (at < line.size() && IsArgumentSeparator(line[at])) ++at;
    if (at == line.size()) break;
    const size_t begin = at;
    while (at < line.size() && !IsArgumentSeparator(line[at])) ++at;
    args.emplace_back(line.substr(begin, at - begin));
  }
  return args;
}

// The first line of options.txt without its line break (ReadFirstLine drops it), or nothing
// when the file is missing or holds no line at all.
std::optional<std::string> ReadOptionsLine(const std::string& programDir) {
  return ReadFirstLine(programDir + kOptionsFileName, kOptionsLineMax);
}

}  // namespace

ArgumentList ParseArguments(int argc, const char* const* argv, const std::string& programDir) {
  ArgumentList list;
  const int count = argv != nullptr ? argc : 0;
  if (count > 0 && argv[0] != nullptr) list.programName = argv[0];

  // A line that could be read replaces the command line's arguments even when it is empty:
  // a file holding just a line break starts the program without arguments.
  if (std::optional<std::string> line = ReadOptionsLine(programDir)) {
    list.args = SplitArguments(*line);
    return list;
  }
  for (int i = 1; i < count && list.args.size() < kMaxArguments; ++i) {
    if (argv[i] == nullptr) break;  // the vector ends early
    list.args.emplace_back(argv[i]);
  }
  return list;
}

StartupSwitches ReadSwitches(const ArgumentList& list) {
  StartupSwitches switches;
  const size_t count = std::min(list.args.size(), kMaxArguments);
  for (size_t i = 0; i < count; ++i) {
    const std::string& arg = list.args[i];
    if (EqualsNoCase(arg, "-E")) switches.ExtendMode = 1;
    if (EqualsNoCase(arg, "-M")) switches.MV_Free = 1;
  }
  return switches;
}

}  // namespace nemra
