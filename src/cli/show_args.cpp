/*
 * Parses a show command's arguments into one absolute path and its flags, or reports a usage error
 * and returns nullopt.
 */
#include "cli/show_args.h"

#include "cli/arg_reader.h"
#include "cli/command.h"
#include "platform/fs.h"

namespace nemra::cli {

std::optional<ShowArgs> ReadShowArgs(const char* command, const std::vector<std::string>& args, bool takesSummary,
                                     const Console& console) {
  ArgReader reader(args);
  ShowArgs show;
  show.json = reader.Flag("--json");
  if (takesSummary) show.summary = reader.Flag("--summary");
  const std::vector<std::string> rest = reader.Positional();
  std::string error = reader.error();
  // The reader's own error goes first, so this message cannot hide it. Past this check rest[0]
  // exists.
  if (error.empty() && rest.size() != 1) error = "name one file to show";
  if (!error.empty()) {
    UsageError(command, error, console);
    return std::nullopt;
  }
  show.path = AbsolutePath(rest[0]);
  return show;
}

}  // namespace nemra::cli
