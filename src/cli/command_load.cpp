// nemra-cli load: the load command on files named on the command line.
#include <filesystem>

#include "cli/command.h"
#include "cli/console_host.h"
#include "cli/load_request.h"
#include "persist/time_list_file.h"
#include "workspace/defaults.h"
#include "workspace/display_text.h"
#include "workspace/session.h"
#include "workspace/session_inputs.h"

namespace nemra::cli {
namespace {

void PrintSummary(Session& s, std::FILE* out) {
  const TimeListBlock& tl = s.timeList();
  std::fprintf(out, "VOBUs: %d\n", tl.TL_VobuNum);
  std::fprintf(out, "Files: %d\n", tl.TL_FileNum);
  std::fprintf(out, "Input: %s\n", s.labels.inputSize.c_str());
  std::fprintf(out, "Marks: %s %s\n", s.labels.startMark.c_str(), s.labels.endMark.c_str());
  std::fprintf(out, "Bad packs: %d\n", s.BadPackNum);
  std::fprintf(out, "Interleave: %s\n", s.project().IlvFound ? "found" : "none");
}

}  // namespace

int LoadCommand(const std::vector<std::string>& args, const Console& console) {
  ArgReader reader(args);
  LoadRequest request;
  ReadLoadOptions(reader, request);
  const std::optional<bool> answer = reader.Answer();
  const bool summaryOnly = reader.Flag("--summary");
  const bool extendMode = reader.Flag("-E");
  const std::optional<std::string> saveTimeList = reader.Value("--save-timelist");
  request.files = reader.Positional();
  std::string usageError = reader.error();
  if (usageError.empty() && !request.vtsi && (request.byCell || extendMode))
    usageError = "--by-cell and -E need --vtsi";
  if (usageError.empty()) usageError = LoadRequestError(request);
  if (!usageError.empty()) {
    std::fprintf(console.err, "nemra-cli load: %s\n", usageError.c_str());
    return kExitError;
  }

  Session session;
  SetWorkspaceDefaults(session);
  ConsoleHost host(console, answer);
  session.project().ExtendMode = extendMode ? 1 : 0;
  if (!LoadRequested(session, host, request, console.err)) return kExitError;
  if (saveTimeList) {
    const std::string path = std::filesystem::absolute(*saveTimeList).lexically_normal().string();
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
      std::fwrite(line.data(), 1, line.size(), console.out);
      std::fputc('\n', console.out);
    }
  }
  PrintSummary(session, console.out);
  return session.BadPackNum != 0 ? kExitWarnings : kExitOk;
}

}  // namespace nemra::cli
