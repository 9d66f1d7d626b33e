// nemra-cli timelist: what a time list file holds.
#include <memory>

#include "cli/command.h"
#include "cli/console_host.h"
#include "cli/project_report.h"
#include "cli/show_args.h"
#include "persist/time_list_file.h"
#include "workspace/time_list_block.h"
#include "workspace/time_list_lines.h"

namespace nemra::cli {
namespace {

constexpr char kHelp[] =
    "usage: nemra-cli timelist show [--summary] [--json] FILE.tim\n"
    "\n"
    "Prints a time list file (\"ﾀｲﾑﾘｽﾄを保存\", 'nemra-cli load --save-timelist'): its lines,\n"
    "then the VOBU count, the files with their sizes, the input size, the S and E marks, the\n"
    "chapter and cell starts (VOBU numbers from 1) and how it was read.\n"
    "\n"
    "  --summary  leave out the lines\n"
    "  --json     print one object: {\"vobus\": N, \"files\": [{\"path\": PATH, \"bytes\": N}],\n"
    "             \"startMark\": N, \"endMark\": N, \"chapters\": [N...], \"cells\": [N...],\n"
    "             \"fastRead\": BOOL, \"vtsiRead\": BOOL, \"chaptersByCell\": BOOL,\n"
    "             \"lines\": [TEXT...]} (no \"lines\" with --summary)\n";

int TimeListShow(const std::vector<std::string>& args, const Console& console) {
  // ReadShowArgs is given the console, and an empty result ends the command at once with
  // kExitError; no further message is written here.
  const std::optional<ShowArgs> show = ReadShowArgs("timelist show", args, true, console);
  if (!show) return kExitError;
  // The block is held on the heap by a unique_ptr, so both the error return and the normal one
  // free it.
  auto tl = std::make_unique<TimeListBlock>();
  TimeListLines lines;
  // One read fills both the block and the lines; neither is used unless the result is kOk.
  const WorkspaceFileResult read = ReadTimeListFile(show->path, *tl, lines);
  if (read != WorkspaceFileResult::kOk) {
    // The host only has to show a message here: it answers No to questions, never reads the
    // terminal and draws no progress.
    ConsoleHost host(console.err, false, false, false);
    ui::ShowError(host, TimeListFileMessage(read, show->path));
    return kExitError;
  }
  // The summary flag is inverted on the way in, because both writers take whether to include the
  // lines.
  const std::string text =
      show->json ? TimeListJson(*tl, lines, !show->summary) : TimeListText(*tl, lines, !show->summary);
  std::fputs(text.c_str(), console.out);
  return kExitOk;
}

int RunTimeList(const std::vector<std::string>& args, const Console& console) {
  // A verb other than show needs its own entry in this table.
  return RunVerb("timelist", {{"show", TimeListShow}}, args, console);
}

}  // namespace

const Command kTimeListCommand = {"timelist", "show a time list file", kHelp, RunTimeList};

}  // namespace nemra::cli
