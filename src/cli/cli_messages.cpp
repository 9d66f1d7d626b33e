#include "cli/cli_messages.h"

#include <cstdio>

#include "workspace/time_list_block.h"

namespace nemra::cli {

const char* LoadRequestUsageMessage(LoadRequestUsage usage) {
  switch (usage) {
    case LoadRequestUsage::kUsable:
      return "";
    case LoadRequestUsage::kVtsiWithFiles:
      return "--vtsi takes the title set's files from the VTSI; name no files";
    case LoadRequestUsage::kByCellWithoutVtsi:
      return "--by-cell needs --vtsi";
  }
  return "";
}

std::string InputFilesMessage(InputFilesResult result, const std::string& path) {
  char text[96];
  switch (result) {
    case InputFilesResult::kSet:
      return {};
    case InputFilesResult::kNoFiles:
      return "nemra-cli: no input files\n";
    case InputFilesResult::kTooMany:
      std::snprintf(text, sizeof text, "nemra-cli: at most %d input files can be loaded\n", kMaxInputFiles);
      return text;
    case InputFilesResult::kPathTooLong:
      std::snprintf(text, sizeof text, "nemra-cli: path too long (%zu bytes, at most 259): ", path.size());
      return text + path + "\n";
  }
  return {};
}

}  // namespace nemra::cli
