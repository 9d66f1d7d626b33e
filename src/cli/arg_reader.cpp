/*
 * Parses a command line by removal: flag and option lookups erase what they match from one shared
 * list. Positional must therefore run last, since any dashed argument still there counts as
 * unknown. Problems go into a usage record, and the readers still return a value.
 */
#include "cli/arg_reader.h"

#include <algorithm>

#include "platform/strings.h"

namespace nemra::cli {

// Erases the first match only, so a repeated flag stays behind for Positional to report.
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
  // The next argument is taken as it stands, even when it starts with a dash.
  std::string value = *(it + 1);
  args_.erase(it, it + 2);
  return value;
}

std::vector<std::string> ArgReader::Positional() {
  std::vector<std::string> rest;
  for (const std::string& a : args_) {
    // A lone "-" passes as an ordinary argument.
    if (a.size() > 1 && a[0] == '-') usage_.Note(UsageProblem::kUnknownOption, {.option = a});
    rest.push_back(a);
  }
  return rest;
}

// Returns the matching index in names; nullopt means an unlisted value, while an absent option
// gives fallback.
std::optional<int32_t> ReadChoice(ArgReader& reader, Usage& usage, const char* option,
                                  const std::vector<std::string>& names, int32_t fallback) {
  const std::optional<std::string> value = reader.Value(option);
  if (!value) return fallback;
  for (size_t i = 0; i < names.size(); ++i)
    if (EqualsNoCase(*value, names[i])) return static_cast<int32_t>(i);
  usage.Note(UsageProblem::kBadChoice, {.option = option, .value = *value, .choices = names});
  return std::nullopt;
}

int32_t ReadNumberFrom1(ArgReader& reader, Usage& usage, const char* option, UsageProblem problem) {
  const std::optional<std::string> value = reader.Value(option);
  if (!value) return 0;
  // Two digits at most keep stoi in range; "100" becomes 0 and is reported.
  const bool digits =
      !value->empty() && value->size() <= 2 && value->find_first_not_of("0123456789") == std::string::npos;
  const int32_t n = digits ? std::stoi(*value) : 0;
  if (n < 1) {
    usage.Note(problem, {.value = *value});
    return 0;
  }
  // Zero-based: "3" gives 2, and "1" gives 0, as does an absent option.
  return n - 1;
}

}  // namespace nemra::cli
