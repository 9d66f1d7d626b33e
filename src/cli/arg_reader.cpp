#include "cli/arg_reader.h"

#include <algorithm>

namespace nemra::cli {

bool ArgReader::Flag(const std::string& flag) {
  auto it = std::find(args_.begin(), args_.end(), flag);
  if (it == args_.end()) return false;
  args_.erase(it);
  return true;
}

std::optional<bool> ArgReader::Answer() {
  const bool yes = Flag("--yes");
  const bool no = Flag("--no");
  if (yes && no) usage_.Note(UsageProblem::kYesAndNo);
  if (yes) return true;
  if (no) return false;
  return std::nullopt;
}

std::optional<std::string> ArgReader::Value(const std::string& option) {
  auto it = std::find(args_.begin(), args_.end(), option);
  if (it == args_.end()) return std::nullopt;
  if (it + 1 == args_.end()) {
    usage_ = {UsageProblem::kNeedsValue, {.option = option}};
    args_.erase(it);
    return std::nullopt;
  }
  std::string value = *(it + 1);
  args_.erase(it, it + 2);
  return value;
}

std::vector<std::string> ArgReader::Positional() {
  std::vector<std::string> rest;
  for (const std::string& a : args_) {
    if (a.size() > 1 && a[0] == '-') usage_.Note(UsageProblem::kUnknownOption, {.option = a});
    rest.push_back(a);
  }
  return rest;
}

}  // namespace nemra::cli
