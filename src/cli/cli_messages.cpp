/*
 * Turns result codes and their details into text and prints nothing itself. An empty string means
 * there is no line to show. The texts differ in form: the load request's is a bare phrase, while
 * the others carry the program's prefix and their own newline.
 */
#include "cli/cli_messages.h"

#include <cstdio>

#include "workspace/time_list_block.h"

namespace nemra::cli {

const char* LoadRequestUsageMessage(LoadRequestUsage usage) {
  // Without a default case, a compiler can warn when a new enumerator has no text; the return
  // after the switch covers values outside the enumeration.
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
  // Holds only the fixed words and one number. The path is appended afterwards as a string, so its
  // length cannot cut the message.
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

std::string ComposeStepMessage(ComposeStep step, const ComposeStepDetail& d) {
  const std::string title = "nemra-cli: title " + std::to_string(d.title) + ": ";
  switch (step) {
    case ComposeStep::kDone:
    case ComposeStep::kVtsiPathTooLong:
    case ComposeStep::kLoadNotDone:
    case ComposeStep::kAppendRefused:
      return {};
    case ComposeStep::kChapterListUnread:
      return title + "chapter list " + d.path + "\n";
    case ComposeStep::kVtsiUnread:
      return title + "VTSI " + d.path + "\n";
    case ComposeStep::kNoVtsi:
      return title +
             "--pgc, --keep-audio, --keep-subpicture, --one-audio and --one-subpicture take the streams of a VTSI: "
             "give --attributes-vtsi IFO or load the title with --vtsi\n";
    // Title 1 with --keep-audio, number 5 and listed 2 gives "nemra-cli: title 1: --keep-audio 5:
    // the VTSI lists 2 such streams".
    case ComposeStep::kStreamNotListed:
      return title + d.option + " " + std::to_string(d.number) + ": the VTSI lists " + std::to_string(d.listed) +
             " such streams\n";
    // Here number and last are the two ends of the range: 10, 99 and listed 50 give "--range 10-99
    // goes beyond the time list's 50 VOBUs".
    case ComposeStep::kRangeBeyond:
      return title + "--range " + std::to_string(d.number) + "-" + std::to_string(d.last) +
             " goes beyond the time list's " + std::to_string(d.listed) + " VOBUs\n";
  }
  return {};
}

std::string ComposeStoppedMessage(int title) { return "nemra-cli: stopped at title " + std::to_string(title) + "\n"; }

}  // namespace nemra::cli
