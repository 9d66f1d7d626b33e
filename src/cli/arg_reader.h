// The small option parsing every subcommand shares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_messages.h"

namespace nemra::cli {

// Splits arguments into recognised flags and the rest; reports an unknown option.
class ArgReader {
 public:
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
  // True when `flag` was given (and removes it).
  bool Flag(const std::string& flag);
  // The value after `option` ("--vtsi PATH"); nullopt when absent. An option without its value
  // is kNeedsValue, which replaces any problem found before.
  std::optional<std::string> Value(const std::string& option);
  // The answer --yes or --no gives every question ahead (and removes them); nullopt when
  // neither is given. Both are kYesAndNo.
  std::optional<bool> Answer();
  // The remaining arguments; kUnknownOption for any that starts with "-" and is not "-".
  std::vector<std::string> Positional();
  const Usage& usage() const { return usage_; }

 private:
  std::vector<std::string> args_;
  Usage usage_;
};

// The index of `option`'s value among `names` (ASCII case ignored); `fallback` when the option
// is absent; nullopt after noting kBadChoice in `usage`.
std::optional<int32_t> ReadChoice(ArgReader& reader, Usage& usage, const char* option,
                                  const std::vector<std::string>& names, int32_t fallback);

// A title set or title number from 1 to 99, returned counted from 0; 0 when the option is
// absent, and after noting `problem` with the value in `usage`.
int32_t ReadNumberFrom1(ArgReader& reader, Usage& usage, const char* option, UsageProblem problem);

}  // namespace nemra::cli
