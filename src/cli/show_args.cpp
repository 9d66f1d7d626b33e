/*
 * Reads one file argument and its flags into a ShowArgs, or reports the usage problem and returns
 * nullopt.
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
  Usage usage = reader.usage();
  // No file and several files are both refused here, so `rest[0]` below is reached with exactly
  // one.
  if (rest.size() != 1) usage.Note(UsageProblem::kNotOneShowFile);
  if (usage.Found()) {
    UsageError(command, usage, console);
    return std::nullopt;
  }
  show.path = AbsolutePath(rest[0]);
  return show;
}

}  // namespace nemra::cli
