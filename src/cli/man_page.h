// The manual page of nemra-cli, made at build time from the commands' own summaries and help
// texts, so it always says what --help says.
#pragma once

#include <string>

namespace nemra::cli {

// The page in man(7) format; version goes into its header.
std::string ManPage(const std::string& version);

}  // namespace nemra::cli
