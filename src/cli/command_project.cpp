// nemra-cli project and timelist: composing a project without the main window, and showing
// what project and time list files hold.
#include <filesystem>
#include <memory>

#include "cli/command.h"
#include "cli/console_host.h"
#include "cli/project_compose.h"
#include "cli/project_report.h"
#include "persist/project_file.h"
#include "persist/settings_defaults.h"
#include "platform/file_id.h"
#include "workspace/defaults.h"
#include "workspace/session.h"
#include "workspace/session_inputs.h"

namespace nemra::cli {
namespace {

std::string AbsolutePath(const std::string& path) {
  return std::filesystem::absolute(path).lexically_normal().string();
}

// Every file a plan names for reading: its titles' input files, VTSI files and chapter lists.
std::vector<std::string> PlanFiles(const ProjectPlan& plan) {
  std::vector<std::string> files;
  for (const TitlePlan& title : plan.titles) {
    files.insert(files.end(), title.load.files.begin(), title.load.files.end());
    for (const auto& named : {title.load.vtsi, title.chapterList, title.addChapterList})
      if (named) files.push_back(*named);
  }
  return files;
}

int UsageError(const char* command, const std::string& error, const Console& console) {
  std::fprintf(console.err, "nemra-cli %s: %s\n", command, error.c_str());
  return kExitError;
}

int ProjectNew(const std::vector<std::string>& args, const Console& console) {
  const TitleGroups groups = SplitTitleGroups(args);
  ArgReader head(groups.head);
  const std::optional<bool> answer = head.Answer();
  const bool json = head.Flag("--json");
  ProjectPlan plan;
  std::string error;
  ReadProjectPlan(head, groups.titles, plan, error);
  const std::vector<std::string> rest = head.Positional();
  if (error.empty()) error = head.error();
  if (error.empty() && rest.size() != 1) error = "name one project file to write, before the first --title";
  if (!error.empty()) return UsageError("project new", error, console);

  Session session;
  SetWorkspaceDefaults(session);
  // The settings a first start of the program would have: no history is read.
  SetSettingsDefaults(session.settings(), DetectStartupPaths(session.programDir));
  ConsoleHost host(console, answer);
  const std::string path = AbsolutePath(rest[0]);
  // PrjFName holds the path the project was saved to, as the save command stores it.
  if (!SetFieldText(session.project().PrjFName, path)) {
    ui::ShowError(host, ProjectFileMessage(WorkspaceFileResult::kPathTooLong, path));
    return kExitError;
  }

  const int status = ComposeProject(session, host, plan, console.err);
  if (status == kExitError) return status;
  if (IsSessionInput(session, path) || SameFileAsAny(path, PlanFiles(plan))) {
    std::fprintf(console.err, "nemra-cli project new: %s is one of the input files\n", path.c_str());
    return kExitError;
  }
  const WorkspaceFileResult written = WriteProjectFile(path, session.project(), session.lines);
  if (written != WorkspaceFileResult::kOk) {
    ui::ShowError(host, ProjectFileMessage(written, path));
    return kExitError;
  }
  ui::ShowInfo(host, kProjectSaved);
  std::fputs((json ? ProjectJson(session.project()) : ProjectText(session.project())).c_str(), console.out);
  return status;
}

// The one file argument of a show command and its --json flag; nullopt after a usage message.
struct ShowArgs {
  std::string path;
  bool json = false;
  bool summary = false;
};

std::optional<ShowArgs> ReadShowArgs(const char* command, const std::vector<std::string>& args, bool takesSummary,
                                     const Console& console) {
  ArgReader reader(args);
  ShowArgs show;
  show.json = reader.Flag("--json");
  if (takesSummary) show.summary = reader.Flag("--summary");
  const std::vector<std::string> rest = reader.Positional();
  std::string error = reader.error();
  if (error.empty() && rest.size() != 1) error = "name one file to show";
  if (!error.empty()) {
    UsageError(command, error, console);
    return std::nullopt;
  }
  show.path = AbsolutePath(rest[0]);
  return show;
}

int ProjectShow(const std::vector<std::string>& args, const Console& console) {
  const std::optional<ShowArgs> show = ReadShowArgs("project show", args, false, console);
  if (!show) return kExitError;
  auto prj = std::make_unique<ProjectBlock>();
  TimeListLines lines;
  const WorkspaceFileResult read = ReadProjectFile(show->path, *prj, lines);
  if (read != WorkspaceFileResult::kOk) {
    ConsoleHost host(console.err, false, false, false);
    ui::ShowError(host, ProjectFileMessage(read, show->path));
    return kExitError;
  }
  std::fputs((show->json ? ProjectJson(*prj) : ProjectText(*prj)).c_str(), console.out);
  return kExitOk;
}

int TimeListShow(const std::vector<std::string>& args, const Console& console) {
  const std::optional<ShowArgs> show = ReadShowArgs("timelist show", args, true, console);
  if (!show) return kExitError;
  auto tl = std::make_unique<TimeListBlock>();
  TimeListLines lines;
  const WorkspaceFileResult read = ReadTimeListFile(show->path, *tl, lines);
  if (read != WorkspaceFileResult::kOk) {
    ConsoleHost host(console.err, false, false, false);
    ui::ShowError(host, TimeListFileMessage(read, show->path));
    return kExitError;
  }
  const std::string text =
      show->json ? TimeListJson(*tl, lines, !show->summary) : TimeListText(*tl, lines, !show->summary);
  std::fputs(text.c_str(), console.out);
  return kExitOk;
}

struct Verb {
  const char* name;
  int (*run)(const std::vector<std::string>& args, const Console& console);
};

int RunVerb(const char* command, const std::vector<Verb>& verbs, const std::vector<std::string>& args,
            const Console& console) {
  if (!args.empty())
    for (const Verb& verb : verbs)
      if (args[0] == verb.name) return verb.run(std::vector<std::string>(args.begin() + 1, args.end()), console);
  std::string names;
  for (const Verb& verb : verbs) names += std::string(names.empty() ? "" : " or ") + verb.name;
  return UsageError(command, args.empty() ? "give " + names : "unknown verb '" + args[0] + "', give " + names, console);
}

}  // namespace

int ProjectCommand(const std::vector<std::string>& args, const Console& console) {
  return RunVerb("project", {{"new", ProjectNew}, {"show", ProjectShow}}, args, console);
}

int TimeListCommand(const std::vector<std::string>& args, const Console& console) {
  return RunVerb("timelist", {{"show", TimeListShow}}, args, console);
}

}  // namespace nemra::cli
