// The small option parsing every subcommand shares.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nemra::cli {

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

}  // namespace nemra::cli
