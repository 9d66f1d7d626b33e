// nemra-cli project: composing a project without the main window, and showing what a
// project file holds.
#include <memory>

#include "cli/arg_reader.h"
#include "cli/command.h"
#include "cli/command_session.h"
#include "cli/console_host.h"
#include "cli/project_compose.h"
#include "cli/project_report.h"
#include "cli/show_args.h"
#include "persist/project_file.h"
#include "platform/file_id.h"
#include "platform/fs.h"
#include "workspace/session.h"
#include "workspace/session_inputs.h"

namespace nemra::cli {
namespace {

// Both verbs print through the same ProjectJson, and the JSON shape at the end of this text
// describes its output, so a change to either one has to be made in the other too. The literal is
// one string joined from its pieces, which is why each line carries its own \n.
constexpr char kHelp[] =
    "usage: nemra-cli project new OUT.prj [--yes|--no] [--json] [-E] [DISC] [ATTRIBUTES]\n"
    "                             --title TITLE [--title TITLE]...\n"
    "       nemra-cli project show [--json] FILE.prj\n"
    "\n"
    "project new builds the DVD Contents as the main window does and saves them as a project\n"
    "file (\"ﾌﾟﾛｼﾞｪｸﾄを保存\"), then prints them as 'project show' does. Each --title starts a\n"
    "title: its input is loaded as the load command loads it, its chapter tools run on that\n"
    "time list, each range is appended (\"⇒ 追加 ⇒\") with the chapter starts it holds, and\n"
    "its attributes are set as the attribute dialog (\"属性設定\") sets them. The limits of\n"
    "the system refuse with its messages: 99 titles, 127 chapters a title, 999 in all, 511\n"
    "entries; nothing is written then. The project keeps the last title's time list; the\n"
    "first title is the current one.\n"
    "\n"
    "  TITLE: [--vtsi PATH/VTS_xx_0.IFO [--vtsi-title N] [--by-cell]] [--seq] [--range A-B]...\n"
    "         [CHAPTERS] [ATTRIBUTES] [FILE...]\n"
    "  FILE...      the title's input files in order (not with --vtsi)\n"
    "  --vtsi, --vtsi-title, --by-cell, --seq\n"
    "               as for the load command. With --vtsi-title and no --range the chosen\n"
    "               title is appended as it plays on the source (\"選択ﾀｲﾄﾙを再生順に追加\"): its cells\n"
    "               in play order, also out of file order, repeated or with VOBUs skipped\n"
    "               between them, with its own chapter starts (CHAPTERS do not apply then);\n"
    "               one message tells when that order is not the time list's\n"
    "  --range A-B  append VOBUs A to B, numbered from 1 as the time list shows them; may be\n"
    "               given again for further segments. Without it the whole time list is\n"
    "               appended. A range over several files gives one entry per file; a\n"
    "               last VOBU that goes on into the next file (a VOB set split inside a\n"
    "               VOBU) is taken whole, its rest as one more entry.\n"
    "  CHAPTERS, applied to the time list before the appends (the first VOBU of every\n"
    "  range is a chapter start in any case); without them the load's chapters stay:\n"
    "  --chapters-every SECONDS\n"
    "               chapters at a fixed interval, 30 to 600 s (\"一定時間間隔に設定\")\n"
    "  --chapter-list FILE\n"
    "               chapters at the times of FILE, in the CHPLIST.TXT syntax, replacing the\n"
    "               loaded ones (\"ﾁｬﾌﾟﾀｰﾘｽﾄから新規設定\")\n"
    "  --add-chapter-list FILE\n"
    "               chapters at the times of FILE added to the others (\"ﾁｬﾌﾟﾀｰﾘｽﾄから追加設定\")\n"
    "\n"
    "  ATTRIBUTES, for one title after its --title or, before the first --title, for every\n"
    "  title (\"全ﾀｲﾄﾙ共通\" when no title has its own). A title with any of them is marked\n"
    "  as set. One with none is never set: when it is written its attributes come from its\n"
    "  source, from the VTSI it was loaded by (--vtsi), else from the streams of its VOBs:\n"
    "  --aspect 4:3|16:9\n"
    "  --resolution d1|half-d1|auto\n"
    "  --audio none|STREAM[,STREAM[,STREAM]]\n"
    "               the enabled audio streams 1-3 in any order of codings, each CODING[:LANG]\n"
    "               with CODING pcm, ac3 (Dolby Digital 2 ch) or mpeg1 and LANG ja (the\n"
    "               default) or en; each coding numbers its streams on its own\n"
    "  --attributes-vtsi PATH/VTS_xx_0.IFO [--pgc N]\n"
    "               the video, audio and sub-picture attributes with their languages and the\n"
    "               stream controls of that VTSI's program chain N, default 1\n"
    "               (\"VTSI情報(VTS_##_0.IFO)に合わせる\")\n"
    "  --keep-audio N[,N]...  --keep-subpicture N[,N]...\n"
    "               the VTSI's streams to keep, numbered from 1; the packs of the others are\n"
    "               thinned out of the VOBs (\"間引き...\")\n"
    "  --one-audio, --one-subpicture\n"
    "               only the first audio or sub-picture stream of the VTSI\n"
    "  --pgc and the stream options take the VTSI of --attributes-vtsi, else the one the\n"
    "  title was loaded by (--vtsi).\n"
    "\n"
    "  DISC settings (\"<全ﾀｲﾄﾙに影響>\"), before the first --title:\n"
    "  --no-autoplay             the disc does not start title 1 by itself\n"
    "  --region 2|all            region 2 only (the default) or all regions\n"
    "  --after-title next|endless|stop|repeat\n"
    "                            what follows a title (default next)\n"
    "  -E                        report interleaved cells of a --vtsi load\n"
    "  --yes, --no               answer the question at a damaged pack, as for load\n"
    "\n"
    "project show prints a project file: the titles with their entries (the DVD Contents\n"
    "list's lines, then the source file, sectors and bytes), the chapter starts as VOBU\n"
    "numbers from 1 within the title, the attributes and disc settings, and the time list.\n"
    "A title never set that was loaded by a VTSI names it as its source VTSI: its attributes\n"
    "are taken from there when it is written.\n"
    "\n"
    "--json, with new or show, prints one object instead of the text:\n"
    "  {\"titles\": [{\"vobus\": N, \"entries\": [{\"source\": PATH, \"startVobu\": N|null,\n"
    "     \"endVobu\": N|null, \"startSector\": N|null, \"endSector\": N|null, \"bytes\": N}],\n"
    "     \"chapters\": [N...], \"attributes\": {\"confirmed\": BOOL, \"aspect\": \"4:3\"|\"16:9\",\n"
    "     \"resolution\": \"d1\"|\"half-d1\"|\"auto\", \"audio\": [{\"enabled\": BOOL, \"coding\":\n"
    "     \"pcm\"|\"ac3\"|\"ac3-5.1\"|\"dts\"|\"mpeg1\", \"language\": \"ja\"|\"en\"} x3],\n"
    "     \"vtsi\": null|{\"file\": PATH, \"pgc\": N, \"keepAudio\": [N...], \"keepSubpicture\":\n"
    "     [N...], \"oneAudio\": BOOL, \"oneSubpicture\": BOOL}, \"sourceVtsi\": null|PATH}}],\n"
    "   \"currentTitle\": N, \"contentsBytes\": N,\n"
    "   \"disc\": {\"autoplay\": BOOL, \"region\": \"2\"|\"all\", \"afterTitle\": \"next\"|\"endless\"|\n"
    "     \"stop\"|\"repeat\", \"sameAttributesForAllTitles\": BOOL},\n"
    "   \"timeList\": TIMELIST}\n"
    "VOBU numbers count from 1; startVobu/endVobu and the sectors are null where an entry\n"
    "runs from the start or to the end of its file. TIMELIST is as 'timelist show --json'\n"
    "prints it, without the lines.\n";

// Every file a plan names for reading: its titles' input files, VTSI files and chapter lists.
std::vector<std::string> PlanFiles(const ProjectPlan& plan) {
  // Duplicates are kept: the list is used only to compare against the output path, where a file
  // named by two titles does no harm. Input files come first for each title, then the files named
  // by options.
  std::vector<std::string> files;
  for (const TitlePlan& title : plan.titles) {
    files.insert(files.end(), title.load.files.begin(), title.load.files.end());
    // The braces build a temporary list of copies that lives until the loop ends. An option that
    // was not given is empty and is skipped, so a title loaded from plain files adds nothing here.
    for (const auto& named : {title.load.vtsi, title.chapterList, title.addChapterList})
      if (named) files.push_back(*named);
  }
  return files;
}

// Composes a project in a fresh session, saves it and prints what was saved. Problems on the
// command line are collected and reported together before the session exists. After that each
// failure returns kExitError ahead of the write, or from the write itself, and the text on
// console.out appears only once the file is saved.
int ProjectNew(const std::vector<std::string>& args, const Console& console) {
  // The split comes first because an option's meaning depends on its place: ahead of the first
  // --title it belongs to the disc or to all titles, after it to that title alone. The head gets a
  // reader of its own, and the title groups go to ReadProjectPlan as they are.
  const TitleGroups groups = SplitTitleGroups(args);
  ArgReader head(groups.head);
  const std::optional<bool> answer = head.Answer();
  const bool json = head.Flag("--json");
  ProjectPlan plan;
  Usage usage = ReadProjectPlan(head, groups.titles, plan);
  // Asked for after ReadProjectPlan, which still takes disc and attribute options from the same
  // reader. What remains then is the output path.
  const std::vector<std::string> rest = head.Positional();
  // Merged only now, so that problems the reader met during any of the calls above are included
  // with those of the plan.
  usage.Note(head.usage());
  // Both no path and two paths are refused. The return below therefore guarantees that rest[0]
  // exists when it is used further down.
  if (rest.size() != 1) usage.Note(UsageProblem::kNotOneProjectToWrite);
  if (usage.Found()) return UsageError("project new", usage, console);

  Session session;
  // The settings a first start of the program would have: no history is read.
  SetUpSession(session, StartSettings::kDefaults);
  ConsoleHost host(console, answer);
  // Made absolute before it is stored in the project, so the recorded path does not depend on the
  // folder the command was run in.
  const std::string path = AbsolutePath(rest[0]);
  // PrjFName holds the path the project was saved to, as the save command stores it.
  if (!SetFieldText(session.project().PrjFName, path)) {
    ui::ShowError(host, ProjectFileMessage(WorkspaceFileResult::kPathTooLong, path));
    return kExitError;
  }

  // The path has already been found to fit its field, so a path that is too long is refused before
  // any input is loaded. A status other than kExitError is kept and returned at the end, which
  // lets a warning from composing survive a successful save.
  const int status = ComposeProject(session, host, plan, console.err);
  if (status == kExitError) return status;
  // This has to stand between composing and writing: the session knows its inputs only after
  // ComposeProject has loaded them, and the write would replace the file. The two tests complement
  // each other. The session answers for what it holds now, while the plan lists what the command
  // line named for every title, chapter lists included. For example, an output path equal to the
  // --chapter-list file of the first title is found through the plan.
  if (IsSessionInput(session, path) || SameFileAsAny(path, PlanFiles(plan))) {
    std::fprintf(console.err, "nemra-cli project new: %s is one of the input files\n", path.c_str());
    return kExitError;
  }
  // The time list's lines are held by the session outside the project block, so they are handed
  // over separately; ReadProjectFile gives them back the same way.
  const WorkspaceFileResult written = WriteProjectFile(path, session.project(), session.lines);
  if (written != WorkspaceFileResult::kOk) {
    ui::ShowError(host, ProjectFileMessage(written, path));
    return kExitError;
  }
  ui::ShowInfo(host, kProjectSaved);
  // The returned string is a temporary that lives until fputs has finished. Keeping its c_str() in
  // a variable for a later statement would leave a dangling pointer.
  std::fputs((json ? ProjectJson(session.project()) : ProjectText(session.project())).c_str(), console.out);
  return status;
}

// Needs no session: the file is read into a block of its own and goes through the same two
// printers as after a save, so both verbs give the same form of output.
int ProjectShow(const std::vector<std::string>& args, const Console& console) {
  const std::optional<ShowArgs> show = ReadShowArgs("project show", args, false, console);
  if (!show) return kExitError;
  // The block is kept on the heap so that the whole project record does not take up stack space.
  auto prj = std::make_unique<ProjectBlock>();
  TimeListLines lines;
  // The reader fills the lines as well as the block, but neither printer takes them, so they are
  // dropped on return.
  const WorkspaceFileResult read = ReadProjectFile(show->path, *prj, lines);
  if (read != WorkspaceFileResult::kOk) {
    // The first false is a preset answer of No, not the absence of one, since it fills an
    // optional. The other two switch off prompting and the progress bar, neither of which a failed
    // read needs.
    ConsoleHost host(console.err, false, false, false);
    ui::ShowError(host, ProjectFileMessage(read, show->path));
    return kExitError;
  }
  std::fputs((show->json ? ProjectJson(*prj) : ProjectText(*prj)).c_str(), console.out);
  return kExitOk;
}

// The table ties each verb to its function. A new verb needs an entry here and its usage in kHelp.
int RunProject(const std::vector<std::string>& args, const Console& console) {
  return RunVerb("project", {{"new", ProjectNew}, {"show", ProjectShow}}, args, console);
}

}  // namespace

// Stands outside the unnamed namespace, unlike the functions above, which other files reach only
// through this record.
const Command kProjectCommand = {"project", "compose a project file from input files, or show one", kHelp, RunProject};

}  // namespace nemra::cli
