// nemra-cli author: writes the DVD-Video folder of a project file, as the main window's
// "DVDｲﾒｰｼﾞ作成(&G)" does with the output folder box's text.
#include <filesystem>

#include "authoring/authoring_state.h"
#include "authoring/create_dvd_image.h"
#include "cli/command.h"
#include "cli/console_host.h"
#include "cli/project_compose.h"
#include "cli/project_plan.h"
#include "persist/project_file.h"
#include "persist/settings_defaults.h"
#include "platform/program_dir.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra::cli {

int AuthorCommand(const std::vector<std::string>& args, const Console& console) {
  // With --title the contents are composed here, as 'project new' composes them.
  const TitleGroups groups = SplitTitleGroups(args);
  const bool composed = !groups.titles.empty();
  ArgReader reader(groups.head);
  const std::optional<bool> answer = reader.Answer();
  const std::optional<std::string> out = reader.Value("--out");
  ProjectPlan plan;
  std::string error;
  if (composed) ReadProjectPlan(reader, groups.titles, plan, error);
  const std::vector<std::string> rest = reader.Positional();
  if (error.empty()) error = reader.error();
  if (error.empty() && composed && !rest.empty()) error = "give either a project file or --title, not both";
  if (error.empty() && !composed && rest.size() != 1) error = "name one project file";
  if (error.empty() && !out) error = "give the output folder with --out FOLDER";
  if (!error.empty()) {
    std::fprintf(console.err, "nemra-cli author: %s\n", error.c_str());
    return kExitError;
  }

  ConsoleHost host(console, answer);
  Session session;
  SetWorkspaceDefaults(session);
  if (composed) {
    // The settings a first start of the program would have, as for 'project new'.
    SetSettingsDefaults(session.settings(), DetectStartupPaths(session.programDir));
    if (ComposeProject(session, host, plan, console.err) == kExitError) return kExitError;
  } else {
    const std::string project = std::filesystem::absolute(rest[0]).lexically_normal().string();
    const WorkspaceFileResult read = ReadProjectFile(project, session.project(), session.lines);
    if (read != WorkspaceFileResult::kOk) {
      ui::ShowError(host, ProjectFileMessage(read, project));
      return kExitError;
    }
  }
  // The program folder the desktop program uses, so its NEMRA.OBJ asks for DEBUG.TXT here too.
  session.programDir = ResolveProgramDir();

  // A relative folder is meant from the current folder; the box itself wants a full path.
  std::string folder = *out;
  if (!folder.empty()) folder = std::filesystem::absolute(folder).lexically_normal().string();
  switch (CreateDvdImage(session, host, folder)) {
    case CreateImageResult::kCompleted:
      return session.BadPackNum != 0 || AuthoringStateOf(session).CutShortVobus != 0 ? kExitWarnings : kExitOk;
    case CreateImageResult::kNotStarted:
    case CreateImageResult::kFailed:
      break;
  }
  return kExitError;
}

}  // namespace nemra::cli
