// nemra-cli load: the load command on files named on the command line.
#include "cli/arg_reader.h"
#include "cli/command.h"
#include "cli/command_session.h"
#include "cli/console_host.h"
#include "cli/load_request.h"
#include "persist/time_list_file.h"
#include "platform/fs.h"
#include "workspace/display_text.h"
#include "workspace/session.h"
#include "workspace/session_inputs.h"

namespace nemra::cli {
namespace {

// Loads VOB files into a session's time list, optionally saves that list, then prints its lines
// and a summary. RunLoad gathers the options into a LoadRequest, checks them as a whole and hands
// the request to LoadRequested, which fills the session that the later steps read. Saving comes
// before printing, so a failed save ends the run with no lines on stdout. The exit status
// separates a load without bad packs from one that finished in spite of them.
constexpr char kHelp[] =
    "usage: nemra-cli load [--seq] [--yes|--no] [--summary] [--save-timelist OUT.tim] FILE...\n"
    "       nemra-cli load --vtsi PATH/VTS_xx_0.IFO [--vtsi-title N] [--by-cell] [-E] [--seq] [--yes|--no]\n"
    "                      [--summary] [--save-timelist OUT.tim]\n"
    "\n"
    "Loads the VOB files (or other MPEG-2 program streams in 2048-byte packs) in the order\n"
    "given, as the program's load command does, and prints one time list line per VOBU\n"
    "followed by a summary.\n"
    "\n"
    "  --seq      read every sector instead of hopping from NAV pack to NAV pack\n"
    "  --yes      continue at a damaged pack without asking (the question is asked once)\n"
    "  --no       stop at the first damaged pack\n"
    "  --summary  print only the summary, not the lines\n"
    "  --vtsi IFO load guided by a title set's VTSI, as with \"VTSI情報でﾘｰﾄﾞ\": the\n"
    "             chapter starts are the parts of its titles and the files are the\n"
    "             title set's VOB files VTS_xx_1.VOB, VTS_xx_2.VOB, ...\n"
    "  --vtsi-title N\n"
    "             with --vtsi: only title N of the title set (as 'nemra-cli vtsi' numbers\n"
    "             them): only its chapter and cell starts are marked, S and E are its first\n"
    "             and last VOBU in file order (default: every title)\n"
    "  --by-cell  with --vtsi: find chapters by counting cells (\"ｾﾙ数をｶｳﾝﾄ\") instead\n"
    "             of matching sectors (\"ｾｸﾀ情報一致\")\n"
    "  -E         with --vtsi: report interleaved cells of the VTSI (the \"-E\" switch)\n"
    "  --save-timelist OUT.tim\n"
    "             also write the loaded time list to a time list file (\"ﾀｲﾑﾘｽﾄを保存\"),\n"
    "             which 'nemra-cli timelist show' and the program's \"ﾀｲﾑﾘｽﾄを開く\" read\n";

// Reads only what the load left in the session, so it must run after a successful load. The output
// grows in stages: the six general lines come first, the title count only after a VTSI load, and
// the title's own lines only when one title was chosen.
void PrintSummary(Session& s, std::FILE* out) {
  const TimeListBlock& tl = s.timeList();
  std::fprintf(out, "VOBUs: %d\n", tl.TL_VobuNum);
  std::fprintf(out, "Files: %d\n", tl.TL_FileNum);
  std::fprintf(out, "Input: %s\n", s.labels.inputSize.c_str());
  std::fprintf(out, "Marks: %s %s\n", s.labels.startMark.c_str(), s.labels.endMark.c_str());
  std::fprintf(out, "Bad packs: %d\n", s.BadPackNum);
  std::fprintf(out, "Interleave: %s\n", s.project().IlvFound ? "found" : "none");
  // Without VTSI data the title fields below have nothing to report, so a plain file load ends its
  // summary at the interleave line.
  if (tl.TL_VtsiRead != 1) return;
  const VtsiTitleChoice& title = s.vtsiTitle;
  std::fprintf(out, "Titles in the set: %d\n", title.titleCount);
  // Title 0 stands for no single title. The count above is still printed, so a --vtsi load without
  // --vtsi-title shows how many titles there are to choose from.
  if (title.title == 0) return;
  std::fprintf(out, "Title: %d, plays its cells %s\n", title.title,
               title.inFileOrder ? "in file order" : "out of file order (compose it with project new --vtsi-title)");
  if (title.commands) std::fprintf(out, "Commands: the title's navigation commands are not carried over\n");
}

int RunLoad(const std::vector<std::string>& args, const Console& console) {
  ArgReader reader(args);
  LoadRequest request;
  ReadLoadOptions(reader, request);
  const std::optional<bool> answer = reader.Answer();
  const bool summaryOnly = reader.Flag("--summary");
  const bool extendMode = reader.Flag("-E");
  const std::optional<std::string> saveTimeList = reader.Value("--save-timelist");
  // Plain arguments are taken after all the named options have been asked for, and the reader's
  // usage is copied after that, so problems met in any of these reads are in the copy.
  request.files = reader.Positional();
  Usage usage = reader.usage();
  // --by-cell and -E only change how a VTSI is used, so giving either without --vtsi is refused
  // instead of being silently ignored.
  if (!request.vtsi && (request.byCell || extendMode)) usage.Note(UsageProblem::kVtsiOptionsWithout);
  usage.Note(CheckLoadRequest(request));
  if (usage.Found()) return UsageError("load", usage, console);

  Session session;
  SetUpSession(session, StartSettings::kZero);
  ConsoleHost host(console, answer);
  // The switch has to be in the project before LoadRequested runs, because it belongs to the load
  // and would come too late afterwards.
  session.project().ExtendMode = extendMode ? 1 : 0;
  if (LoadRequested(session, host, request, console.err) != LoadRequestResult::kLoaded) return kExitError;
  if (saveTimeList) {
    const std::string path = AbsolutePath(*saveTimeList);
    // The test follows the load, when the session knows its input files, and precedes the write.
    // For example, "load A.VOB --save-timelist A.VOB" stops here with A.VOB unchanged.
    if (IsSessionInput(session, path)) {
      std::fprintf(console.err, "nemra-cli load: %s is one of the input files\n", path.c_str());
      return kExitError;
    }
    const WorkspaceFileResult saved = WriteTimeListFile(path, session.timeList(), session.lines);
    if (saved != WorkspaceFileResult::kOk) {
      ui::ShowError(host, TimeListFileMessage(saved, path));
      return kExitError;
    }
    ui::ShowInfo(host, kTimeListSaved);
  }

  if (!summaryOnly) {
    for (size_t i = 0; i < session.lines.Count(); ++i) {
      const std::string_view line = session.lines.Item(i);
      // A string_view need not end in a zero byte, so the line is written by its length and the
      // newline is added separately.
      std::fwrite(line.data(), 1, line.size(), console.out);
      std::fputc('\n', console.out);
    }
  }
  PrintSummary(session, console.out);
  // Bad packs do not undo the load: the list and summary are printed as usual, and only the exit
  // status becomes kExitWarnings.
  return session.BadPackNum != 0 ? kExitWarnings : kExitOk;
}

}  // namespace

const Command kLoadCommand = {"load", "load VOB files into the time list and print it", kHelp, RunLoad};

}  // namespace nemra::cli
