// nemra-cli load: the load command on files named on the command line.
#include <filesystem>

#include "authoring/vtsi_input.h"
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
  const std::optional<std::string> vtsi = reader.Value("--vtsi");
  const bool byCell = reader.Flag("--by-cell");
  const bool extendMode = reader.Flag("-E");
  const std::vector<std::string> files = reader.Positional();
  std::string usageError = reader.error();
  if (usageError.empty() && yes && no) usageError = "--yes and --no exclude each other";
  if (usageError.empty() && vtsi && !files.empty())
    usageError = "--vtsi takes the title set's files from the VTSI; name no files";
  if (usageError.empty() && !vtsi && (byCell || extendMode)) usageError = "--by-cell and -E need --vtsi";
  if (!usageError.empty()) {
    std::fprintf(console.err, "nemra-cli load: %s\n", usageError.c_str());
    return kExitError;
  }

  Session session;
  SetWorkspaceDefaults(session);
  std::optional<bool> preset;
  if (yes) preset = true;
  if (no) preset = false;
  ConsoleHost host(console.err, preset, console.stdinIsTerminal, console.stderrIsTerminal);
  TimeListBlock& tl = session.tl();
  if (vtsi) {
    // As the input dialog leaves it in VTSI mode.
    session.project().ExtendMode = extendMode ? 1 : 0;
    tl.TL_VtsiRead = 1;
    tl.TL_ChapterByCell = byCell ? 1 : 0;
    if (!TakeVtsiInput(session, host, std::filesystem::absolute(*vtsi).lexically_normal().string())) return kExitError;
  } else if (!SetInputFiles(session, files, console.err)) {
    return kExitError;
  }
  tl.TL_FastRead = sequential ? 0 : 1;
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
