// The results of the command line's own steps and the one table of their texts. The system's
// messages stay with their subsystems; these are what only nemra-cli says.
#pragma once

#include <string>
#include <vector>

namespace nemra::cli {

// Why a command line cannot be carried out as given, before anything is read or written.
enum class UsageProblem {
  kNone,
  // Any command's options (ArgReader) and argument counts.
  kNeedsValue,      // option: given last, without its value
  kYesAndNo,        // --yes and --no both
  kUnknownOption,   // option: an argument that starts with "-" and is not "-"
  kNotOnePath,      // a command of one path
  kNotOneShowFile,  // a show command: not one file
  kNoVerb,          // choices: the verbs
  kUnknownVerb,     // value: the word given; choices: the verbs
  // A load request (CheckLoadRequest) and the commands that load.
  kVtsiWithFiles,         // --vtsi and files named
  kByCellWithoutVtsi,     // --by-cell without --vtsi
  kVtsiTitleWithoutVtsi,  // --vtsi-title without --vtsi
  kBadVtsiTitle,          // --vtsi-title not a title number
  kVtsiOptionsWithout,    // load: --by-cell or -E without --vtsi
  kNoInputFiles,          // cut, preview: neither files nor --vtsi
  kNoVobus,               // cut
  kBadVobus,              // cut
  kNoCutOutput,           // cut
  kNoPreviewOutput,       // preview
  kSectorAndVobu,         // preview
  kBadSector,             // preview
  kBadVobu,               // preview
  kBadMode,               // preview
  kLoadWithoutVobu,       // preview: --vtsi or --seq without --vobu or --vobus
  kVobusWithPosition,     // preview: --vobus with --vobu or --sector
  kNoPreviewFolder,       // preview --vobus: no -o FOLDER
  kProjectFileAndTitles,  // author
  kNotOneProjectFile,     // author
  kNoOutFolder,           // author
  kNotOneProjectToWrite,  // project new
  kNotOneRecording,       // vro2vob, vr: not one INPUT
  kNoVroOutFolder,        // vro2vob
  kBadCut,                // vro2vob: value
  kVroPathTooLong,        // vro2vob: value, the path that does not fit its settings field
  kTimeListIsRecording,   // vro2vob: value, a --timelist that is one of the recording's files
  kNoMainSide,            // menu-import
  kNoImportMode,          // menu-import
  kBadSubOption,          // menu-import: value; most: the last option of the mode
  kBadFirstTitle,         // menu-import: value
  kBadTargets,            // menu-import: value
  kTargetsInBulk,         // menu-import: --targets with --mode D
  // A composed project (ReadProjectPlan).
  kNoTitle,
  kGivenTwice,             // option
  kBadChoice,              // option, value; choices: the names it takes
  kTooManyAudioStreams,    // --audio
  kBadAudio,               // value
  kBadStreamList,          // option, value; most: the highest stream number
  kBadPgc,                 // value
  kBadRange,               // value
  kBadChapterInterval,     // value
  kChaptersReplacedTwice,  // --chapters-every with --chapter-list
  // The menu side of the menu commands.
  kNoMenuFolder,  // no --menu DIR
  kBadMenuVts,    // value
  kNoTitleInput,  // neither files nor --vtsi; stays last, the message test walks up to it
};

// What UsageMessage names; each problem uses only its own fields.
struct UsageDetail {
  std::string option;
  std::string value;
  std::vector<std::string> choices;
  int most = 0;
  int title = 0;  // the title group the problem is in, from 1; 0 outside one
};

// The first usage problem found while a command line is read, with its detail.
struct Usage {
  UsageProblem problem = UsageProblem::kNone;
  UsageDetail detail;

  bool Found() const { return problem != UsageProblem::kNone; }
  // Keeps the problem already found, as the first one is the one reported; kNone notes nothing.
  void Note(UsageProblem later, UsageDetail laterDetail = {});
  void Note(const Usage& later) { Note(later.problem, later.detail); }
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

// The text after "nemra-cli COMMAND: ", without a newline; "" for kNone.
std::string UsageMessage(UsageProblem problem, const UsageDetail& detail);
// The line written to stderr, newline included; `path` is the name that did not fit.
std::string InputFilesMessage(InputFilesResult result, const std::string& path);
// The stderr line of a step, newline included; "" when the host's message says it all.
std::string ComposeStepMessage(ComposeStep step, const ComposeStepDetail& detail);
// The line that ends a composition stopped at a title (from 1).
std::string ComposeStoppedMessage(int title);

}  // namespace nemra::cli
