// nemra-cli author: writes the DVD-Video folder of a project file, as the main window's
// "DVDｲﾒｰｼﾞ作成(&G)" does with the output folder box's text, and with --iso its ISO image.
#include "authoring/authoring_state.h"
#include "authoring/create_dvd_image.h"
#include "cli/arg_reader.h"
#include "cli/command.h"
#include "cli/command_session.h"
#include "cli/console_host.h"
#include "cli/project_compose.h"
#include "cli/project_plan.h"
#include "persist/project_file.h"
#include "platform/fs.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

constexpr char kHelp[] =
    "usage: nemra-cli author PROJECT.prj --out FOLDER [--iso FILE.iso] [--yes|--no]\n"
    "       nemra-cli author --out FOLDER [--iso FILE.iso] [--yes|--no] [DISC] [ATTRIBUTES] --title TITLE\n"
    "                        [--title TITLE]...\n"
    "\n"
    "Writes the DVD Contents of a project file as a DVD-Video folder, as \"DVDｲﾒｰｼﾞ作成(&G)\"\n"
    "does with FOLDER in the output folder box: per title VTS_nn_m.VOB, VTS_nn_0.IFO and .BUP,\n"
    "then VIDEO_TS.IFO and .BUP. The folder is created when missing; a relative FOLDER is taken\n"
    "from the current folder. The system's checks and messages apply: a source in FOLDER\n"
    "refuses, existing VOB, IFO and BUP files are deleted only when the question is answered\n"
    "yes. A progress bar shows on a terminal.\n"
    "\n"
    "The second form composes the DVD Contents on the command line as 'nemra-cli project new'\n"
    "does (the same DISC, ATTRIBUTES and TITLE options, see 'nemra-cli project --help') and\n"
    "writes them without a project file.\n"
    "\n"
    "  --out FOLDER  the output folder\n"
    "  --iso FILE    after the folder, also write it as a DVD-Video ISO image (ISO 9660 and\n"
    "                UDF 1.02, made by genisoimage or mkisofs) to FILE, which must lie\n"
    "                outside FOLDER; an existing FILE is replaced only when the image is\n"
    "                complete, after the question\n"
    "  --yes, --no   answer every question (titles without attributes, deleting old output,\n"
    "                a disc over 4.3 GB, a damaged pack); without them a terminal is asked\n"
    "                and anything else answers no\n"
    "\n"
    "A source that ends inside a VOBU (a VOB set's next file missing) is written as far as it\n"
    "goes, with a warning naming the file; the exit status is then 1.\n";

int RunAuthor(const std::vector<std::string>& args, const Console& console) {
  // With --title the contents are composed here, as 'project new' composes them.
  const TitleGroups groups = SplitTitleGroups(args);
  const bool composed = !groups.titles.empty();
  ArgReader reader(groups.head);
  const std::optional<bool> answer = reader.Answer();
  const std::optional<std::string> out = reader.Value("--out");
  const std::optional<std::string> iso = reader.Value("--iso");
  ProjectPlan plan;
  Usage usage;
  if (composed) usage = ReadProjectPlan(reader, groups.titles, plan);
  const std::vector<std::string> rest = reader.Positional();
  usage.Note(reader.usage());
  if (composed && !rest.empty()) usage.Note(UsageProblem::kProjectFileAndTitles);
  if (!composed && rest.size() != 1) usage.Note(UsageProblem::kNotOneProjectFile);
  if (!out) usage.Note(UsageProblem::kNoOutFolder);
  if (usage.Found()) return UsageError("author", usage, console);

  ConsoleHost host(console, answer);
  Session session;
  // Composed here, the settings are those a first start of the program would have, as for
  // 'project new'; a project file brings its own. The data folder is the desktop program's, so
  // its NEMRA.OBJ asks for DEBUG.TXT here too.
  SetUpSession(session, composed ? StartSettings::kDefaults : StartSettings::kZero);
  if (composed) {
    if (ComposeProject(session, host, plan, console.err) == kExitError) return kExitError;
  } else {
    const std::string project = AbsolutePath(rest[0]);
    const WorkspaceFileResult read = ReadProjectFile(project, session.project(), session.lines);
    if (read != WorkspaceFileResult::kOk) {
      ui::ShowError(host, ProjectFileMessage(read, project));
      return kExitError;
    }
  }
  // A relative folder is meant from the current folder; the box itself wants a full path.
  std::string folder = *out;
  if (!folder.empty()) folder = AbsolutePath(folder);
  // Absolute, so a name beginning with '-' never reaches the image tool as an option.
  const std::optional<std::string> isoPath = iso ? std::optional<std::string>(AbsolutePath(*iso)) : std::nullopt;
  switch (CreateDvdImage(session, host, folder, isoPath)) {
    case CreateImageResult::kCompleted:
      return session.BadPackNum != 0 || AuthoringStateOf(session).CutShortVobus != 0 ? kExitWarnings : kExitOk;
    case CreateImageResult::kNotStarted:
    case CreateImageResult::kFailed:
      break;
  }
  return kExitError;
}

}  // namespace

const Command kAuthorCommand = {"author", "write the DVD-Video folder of a project, or of titles given here", kHelp,
                                RunAuthor};

}  // namespace nemra::cli
