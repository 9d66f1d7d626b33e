// One subcommand of nemra-cli and the small option parsing they share.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace nemra::cli {

struct Command {
  std::string name;
  std::string summary;
  std::string help;  // usage and options, printed by --help
  std::function<int(const std::vector<std::string>& args, const Console& console)> run;
};

const std::vector<Command>& Commands();

// Splits arguments into recognised flags and the rest; reports an unknown option.
class ArgReader {
 public:
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
  // True when `flag` was given (and removes it).
  bool Flag(const std::string& flag);
  // The value after `option` ("--vtsi PATH"); nullopt when absent. Sets an error when the
  // option has no value.
  std::optional<std::string> Value(const std::string& option);
  // The answer --yes or --no gives every question ahead (and removes them); nullopt when
  // neither is given. Sets an error when both are.
  std::optional<bool> Answer();
  // The remaining arguments; an error for any that starts with "--" or "-" and is not "-".
  std::vector<std::string> Positional();
  const std::string& error() const { return error_; }

 private:
  std::vector<std::string> args_;
  std::string error_;
};

int LoadCommand(const std::vector<std::string>& args, const Console& console);
int TitlesCommand(const std::vector<std::string>& args, const Console& console);
int VtsiCommand(const std::vector<std::string>& args, const Console& console);
// "project new" and "project show" (command_project.cpp); a further verb joins their table.
int ProjectCommand(const std::vector<std::string>& args, const Console& console);
// "timelist show".
int TimeListCommand(const std::vector<std::string>& args, const Console& console);
// "author PROJECT.prj --out FOLDER".
int AuthorCommand(const std::vector<std::string>& args, const Console& console);
// "preview FILE... --vobu N -o OUT.bmp" (command_preview.cpp).
int PreviewCommand(const std::vector<std::string>& args, const Console& console);
// "cut FILE... --vobus A-B -o OUT.vob [--play]" and its help text (command_cut.cpp).
int CutCommand(const std::vector<std::string>& args, const Console& console);
extern const char kCutHelp[];

}  // namespace nemra::cli
