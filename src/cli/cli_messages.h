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
  kVtsiNotTaken,  // the VTSI could not guide the load
  kFilesNotSet,   // an InputFilesResult other than kSet
  kLoadNotDone,   // the scan stopped or failed
};

// A step of composing a title's contents; every message has been shown by then (the
// system's on the host, the line of ComposeStepMessage on stderr).
enum class ComposeStep {
  kDone,
  kChapterListUnread,  // host: the chapter list's message; line: which title and file
  kVtsiPathTooLong,    // host only
  kVtsiUnread,         // host: the VTSI's message; line: which title and file
  kNoVtsi,             // stream options without a VTSI to take the streams from
  kStreamNotListed,    // a --keep-* number beyond the VTSI's streams
  kLoadNotDone,        // the title's load request (LoadRequestResult)
  kRangeBeyond,        // a --range past the time list's last VOBU
  kAppendRefused,      // the append's own limits (EditResult)
};

// What ComposeStepMessage names; each step uses only its own fields.
struct ComposeStepDetail {
  int title = 0;  // from 1
  std::string path;
  const char* option = "";
  int number = 0;  // the stream number, or the range's first VOBU
  int last = 0;    // the range's last VOBU
  int listed = 0;  // the VTSI's streams, or the time list's VOBUs
};

// "" for kUsable.
const char* LoadRequestUsageMessage(LoadRequestUsage usage);
// The line written to stderr, newline included; `path` is the name that did not fit.
std::string InputFilesMessage(InputFilesResult result, const std::string& path);
// The stderr line of a step, newline included; "" when the host's message says it all.
std::string ComposeStepMessage(ComposeStep step, const ComposeStepDetail& detail);
// The line that ends a composition stopped at a title (from 1).
std::string ComposeStoppedMessage(int title);

}  // namespace nemra::cli
