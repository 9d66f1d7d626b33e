/*
 * Turns result codes and their details into the words nemra-cli shows; nothing here prints. While
 * a command line is read, Usage::Note keeps one problem, and UsageMessage later words it as a bare
 * sentence for the caller to prefix and end. The messages for input files and for composing a
 * title are complete lines instead, with the program name and the newline already in them. An
 * empty string means there is nothing to add.
 */
#include "cli/cli_messages.h"

#include <cstdio>
#include <utility>

#include "workspace/time_list_block.h"

namespace nemra::cli {

// Callers can note problems one after another without testing in between, so the order of their
// calls decides which one is reported. The detail is replaced together with the problem, so the
// two stay a matching pair.
void Usage::Note(UsageProblem later, UsageDetail laterDetail) {
  // Ignoring kNone lets a caller merge in the result of another check without asking whether it
  // found anything.
  if (Found() || later == UsageProblem::kNone) return;
  problem = later;
  detail = std::move(laterDetail);
}

namespace {

// "a or b or c".
std::string Alternatives(const std::vector<std::string>& names) {
  // An empty text marks the first name, which gets no separator; an empty list gives an empty
  // string.
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " or ") + name;
  return text;
}

// "a, b or c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  // The test for the first name comes before the one for the last, so a single name stands alone.
  // With a, b and c the separators are "", ", " and " or ", giving "a, b or c".
  for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return text;
}

// Words one problem without its title group, which UsageMessage adds. A case reads just the fields
// its problem fills, as noted beside the enumerators, so whoever notes a problem must fill those
// fields or the sentence comes out with gaps.
std::string UsageText(UsageProblem problem, const UsageDetail& d) {
  // Built for every problem, though only the cases that repeat the user's word use it; the quotes
  // make an empty value visible as ''.
  const std::string quoted = "'" + d.value + "'";
  switch (problem) {
    case UsageProblem::kNone:
      return {};
    case UsageProblem::kNeedsValue:
      return d.option + " needs a value";
    case UsageProblem::kYesAndNo:
      return "--yes and --no exclude each other";
    case UsageProblem::kUnknownOption:
      return "unknown option " + d.option;
    case UsageProblem::kNotOnePath:
      return "give exactly one path";
    case UsageProblem::kNotOneShowFile:
      return "name one file to show";
    case UsageProblem::kNoVerb:
      return "give " + Alternatives(d.choices);
    case UsageProblem::kUnknownVerb:
      return "unknown verb " + quoted + ", give " + Alternatives(d.choices);
    case UsageProblem::kVtsiWithFiles:
      return "--vtsi takes the title set's files from the VTSI; name no files";
    case UsageProblem::kByCellWithoutVtsi:
      return "--by-cell needs --vtsi";
    case UsageProblem::kVtsiTitleWithoutVtsi:
      return "--vtsi-title needs --vtsi";
    case UsageProblem::kBadVtsiTitle:
      return "--vtsi-title takes the number of a title within the title set, from 1";
    case UsageProblem::kVtsiOptionsWithout:
      return "--by-cell and -E need --vtsi";
    case UsageProblem::kNoInputFiles:
      return "no input files";
    case UsageProblem::kNoVobus:
      return "--vobus A-B is required";
    case UsageProblem::kBadVobus:
      return "--vobus needs A-B with 1 <= A <= B";
    case UsageProblem::kNoCutOutput:
      return "-o OUT.vob is required";
    case UsageProblem::kNoPreviewOutput:
      return "-o OUT.bmp is required";
    case UsageProblem::kSectorAndVobu:
      return "--sector and --vobu exclude each other";
    case UsageProblem::kBadSector:
      return "--sector needs a sector number from 0";
    case UsageProblem::kBadVobu:
      return "--vobu needs a VOBU number from 1";
    case UsageProblem::kBadMode:
      return "--mode is 4:3, 16:9 or raw";
    case UsageProblem::kLoadWithoutVobu:
      return "--vtsi and --seq load the files; they need --vobu or --vobus";
    case UsageProblem::kVobusWithPosition:
      return "--vobus excludes --vobu and --sector";
    case UsageProblem::kNoPreviewFolder:
      return "-o FOLDER is required";
    case UsageProblem::kProjectFileAndTitles:
      return "give either a project file or --title, not both";
    case UsageProblem::kNotOneProjectFile:
      return "name one project file";
    case UsageProblem::kNoOutFolder:
      return "give the output folder with --out FOLDER";
    case UsageProblem::kNotOneProjectToWrite:
      return "name one project file to write, before the first --title";
    case UsageProblem::kNotOneRecording:
      return "give exactly one INPUT";
    case UsageProblem::kNoVroOutFolder:
      return "--out FOLDER is required";
    case UsageProblem::kBadCut:
      return "--cut takes START-END, two sector numbers, not " + quoted;
    case UsageProblem::kVroPathTooLong:
      return d.value + " is longer than 259 bytes";
    case UsageProblem::kTimeListIsRecording:
      return d.value + " is one of the recording's files";
    case UsageProblem::kNoMainSide:
      return "give the main side's folder with --main DIR";
    case UsageProblem::kNoImportMode:
      return "give the import mode with --mode A, B, C or D";
    case UsageProblem::kBadSubOption:
      // The upper limit comes from the detail because it depends on the import mode: most 2 and
      // value 5 give "--option takes 0 to 2 in this mode, not '5'".
      return "--option takes 0 to " + std::to_string(d.most) + " in this mode, not " + quoted;
    case UsageProblem::kBadFirstTitle:
      return "--first-title takes a title number from 1 to 99, not " + quoted;
    case UsageProblem::kBadTargets:
      return "--targets takes title=FILE or sub=FILE, not " + quoted;
    case UsageProblem::kTargetsInBulk:
      return "--targets does not apply to mode D, which leaves every button command as it is";
    case UsageProblem::kNoTitle:
      return "no --title given";
    case UsageProblem::kGivenTwice:
      return d.option + " is given twice";
    case UsageProblem::kBadChoice:
      // Option "--x", choices a, b, c and value d give "--x takes a, b or c, not 'd'".
      return d.option + " takes " + Listed(d.choices) + ", not " + quoted;
    case UsageProblem::kTooManyAudioStreams:
      return "--audio names at most 3 streams";
    case UsageProblem::kBadAudio:
      return "--audio takes none or up to 3 streams CODING[:LANG] separated by commas (CODING pcm, ac3 or mpeg1; "
             "LANG ja or en), not " +
             quoted;
    // Shared by the options that take a list of stream numbers, so both the option's name and the
    // highest number come from the detail.
    case UsageProblem::kBadStreamList:
      return d.option + " takes stream numbers from 1 to " + std::to_string(d.most) +
             ", each once, separated by commas, not " + quoted;
    case UsageProblem::kBadPgc:
      return "--pgc takes a program chain number from 1, not " + quoted;
    case UsageProblem::kBadRange:
      return "--range takes A-B, VOBU numbers from 1 with A <= B, not " + quoted;
    case UsageProblem::kBadChapterInterval:
      return "--chapters-every takes whole seconds, not " + quoted;
    case UsageProblem::kChaptersReplacedTwice:
      return "--chapters-every and --chapter-list both replace the chapters; give one";
    case UsageProblem::kNoMenuFolder:
      return "give the menu side's folder with --menu DIR";
    case UsageProblem::kBadMenuVts:
      return "--menu-vts takes a title set number from 1 to 99, not " + quoted;
    case UsageProblem::kNoTitleInput:
      return "name the title's input files or --vtsi";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler that
  // checks switches can point out an enumerator without a text.
  return {};
}

}  // namespace

std::string UsageMessage(UsageProblem problem, const UsageDetail& detail) {
  std::string text = UsageText(problem, detail);
  // Title groups count from 1, so 0 means the problem belongs to no title. Option "--pgc" given
  // twice in the second group reads "title 2: --pgc is given twice". The test for an empty text
  // keeps kNone empty even when a title is set.
  if (detail.title > 0 && !text.empty()) text = "title " + std::to_string(detail.title) + ": " + text;
  return text;
}

std::string InputFilesMessage(InputFilesResult result, const std::string& path) {
  // Holds only the fixed wording and one number. The longest use, the path message with a 20-digit
  // size, takes 68 characters and the terminator.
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
      // The path is joined as a string and not formatted into the buffer, since it is by
      // definition too long and would be cut off there.
      return text + path + "\n";
  }
  return {};
}

std::string ComposeStepMessage(ComposeStep step, const ComposeStepDetail& d) {
  const std::string title = "nemra-cli: title " + std::to_string(d.title) + ": ";
  switch (step) {
    // Nothing to add for these: either the step succeeded or its message has already been shown by
    // the host or the load.
    case ComposeStep::kDone:
    case ComposeStep::kVtsiPathTooLong:
    case ComposeStep::kLoadNotDone:
    case ComposeStep::kAppendRefused:
      return {};
    case ComposeStep::kChapterListUnread:
      return title + "chapter list " + d.path + "\n";
    case ComposeStep::kVtsiUnread:
      return title + "VTSI " + d.path + "\n";
    // Names all five options that need a VTSI, since the detail does not say which of them was
    // given.
    case ComposeStep::kNoVtsi:
      return title +
             "--pgc, --keep-audio, --keep-subpicture, --one-audio and --one-subpicture take the streams of a VTSI: "
             "give --attributes-vtsi IFO or load the title with --vtsi\n";
    // For title 2, option "--keep-audio", number 4 and listed 2 the line reads "nemra-cli: title
    // 2: --keep-audio 4: the VTSI lists 2 such streams".
    case ComposeStep::kStreamNotListed:
      return title + d.option + " " + std::to_string(d.number) + ": the VTSI lists " + std::to_string(d.listed) +
             " such streams\n";
    // Here number and last are the two ends of the range as typed and listed is the length of the
    // time list: 3, 90 and 60 give "--range 3-90 goes beyond the time list's 60 VOBUs".
    case ComposeStep::kRangeBeyond:
      return title + "--range " + std::to_string(d.number) + "-" + std::to_string(d.last) +
             " goes beyond the time list's " + std::to_string(d.listed) + " VOBUs\n";
  }
  return {};
}

// Carries no reason, which the failed step has already given; it only marks where the composition
// ended.
std::string ComposeStoppedMessage(int title) { return "nemra-cli: stopped at title " + std::to_string(title) + "\n"; }

}  // namespace nemra::cli
