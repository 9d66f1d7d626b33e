// nemra-cli load: the load command on files named on the command line.
#include <filesystem>

#include "cli/command.h"
#include "cli/console_host.h"
#include "input/loader.h"
#include "workspace/defaults.h"
#include "workspace/display_text.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

void PrintSummary(Session& s, std::FILE* out) {
  const TimeListBlock& tl = s.tl();
  std::fprintf(out, "VOBUs: %d\n", tl.TL_VobuNum);
  std::fprintf(out, "Files: %d\n", tl.TL_FileNum);
  std::fprintf(out, "Input: %s\n", s.labels.inputSize.c_str());
  std::fprintf(out, "Marks: %s %s\n", s.labels.startMark.c_str(), s.labels.endMark.c_str());
  std::fprintf(out, "Bad packs: %d\n", s.BadPackNum);
  std::fprintf(out, "Interleave: %s\n", s.project().IlvFound ? "found" : "none");
}

}  // namespace

// Fills the time list block's file list; false with a message when a name cannot be stored.
bool SetInputFiles(Session& s, const std::vector<std::string>& files, std::FILE* err) {
  TimeListBlock& tl = s.tl();
  if (files.empty()) {
    std::fputs("nemra-cli: no input files\n", err);
    return false;
  }
  if (files.size() > static_cast<size_t>(kMaxInputFiles)) {
    std::fprintf(err, "nemra-cli: at most %d input files can be loaded\n", kMaxInputFiles);
    return false;
  }
  for (size_t j = 0; j < files.size(); ++j) {
    const std::string path = std::filesystem::absolute(files[j]).lexically_normal().string();
    if (!SetFieldText(tl.TL_FName[j], path)) {
      std::fprintf(err, "nemra-cli: path too long (%zu bytes, at most 259): %s\n", path.size(), path.c_str());
      return false;
    }
  }
  tl.TL_FileNum = static_cast<int32_t>(files.size());
  return true;
}

int LoadCommand(const std::vector<std::string>& args, const Console& console) {
  ArgReader reader(args);
  const bool sequential = reader.Flag("--seq");
  const bool yes = reader.Flag("--yes");
  const bool no = reader.Flag("--no");
  const bool summaryOnly = reader.Flag("--summary");
  const std::vector<std::string> files = reader.Positional();
  if (!reader.error().empty() || (yes && no)) {
    std::fprintf(console.err, "nemra-cli load: %s\n",
                 reader.error().empty() ? "--yes and --no exclude each other" : reader.error().c_str());
    return kExitError;
  }

  Session session;
  SetWorkspaceDefaults(session);
  if (!SetInputFiles(session, files, console.err)) return kExitError;
  session.tl().TL_FastRead = sequential ? 0 : 1;

  std::optional<bool> preset;
  if (yes) preset = true;
  if (no) preset = false;
  ConsoleHost host(console.err, preset, console.stdinIsTerminal, console.stderrIsTerminal);
  if (!LoadInput(session, host)) return kExitError;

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
