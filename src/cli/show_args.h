// The one file argument of a show command ("project show", "timelist show", "dump") with
// its --json and --summary flags.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace nemra::cli {

struct ShowArgs {
  std::string path;  // made absolute
  bool json = false;
  bool summary = false;
};

// nullopt after a usage message; --summary is an unknown option unless `takesSummary`.
std::optional<ShowArgs> ReadShowArgs(const char* command, const std::vector<std::string>& args, bool takesSummary,
                                     const Console& console);

}  // namespace nemra::cli
