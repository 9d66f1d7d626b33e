// The results of the command line's own steps and the one table of their texts. The system's
// messages stay with their subsystems; these are what only nemra-cli says.
#pragma once

#include <string>

namespace nemra::cli {

// Whether a load request can be carried out as given.
enum class LoadRequestUsage {
  kUsable,
  kVtsiWithFiles,      // --vtsi and files named
  kByCellWithoutVtsi,  // --by-cell without --vtsi
};

// Storing the input file names into the time list block.
enum class InputFilesResult {
  kSet,
  kNoFiles,
  kTooMany,      // more than kMaxInputFiles
  kPathTooLong,  // a made-absolute name does not fit its field
};

// A load request carried out; every message has been shown by then.
enum class LoadRequestResult {
  kLoaded,
  kVtsiNotTaken,   // the VTSI could not guide the load
  kFilesNotSet,    // an InputFilesResult other than kSet
  kLoadNotDone,    // the scan stopped or failed
};

// "" for kUsable.
const char* LoadRequestUsageMessage(LoadRequestUsage usage);
// The line written to stderr, newline included; `path` is the name that did not fit.
std::string InputFilesMessage(InputFilesResult result, const std::string& path);

}  // namespace nemra::cli
