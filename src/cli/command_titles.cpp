// nemra-cli titles and vtsi: what the input chooser reads from a DVD-Video folder's IFO files.
#include <filesystem>

#include "cli/command.h"
#include "cli/console_host.h"
#include "input/vmgi_title_list.h"
#include "input/vtsi_chapters.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

// The single positional argument of a command, made absolute; nullopt after a usage message.
std::optional<std::string> OnePath(const char* command, const std::vector<std::string>& args, const Console& console) {
  ArgReader reader(args);
  const std::vector<std::string> rest = reader.Positional();
  std::string error = reader.error();
  if (error.empty() && rest.size() != 1) error = "give exactly one path";
  if (!error.empty()) {
    std::fprintf(console.err, "nemra-cli %s: %s\n", command, error.c_str());
    return std::nullopt;
  }
  return std::filesystem::absolute(rest[0]).lexically_normal().string();
}

// FOLDER itself when it holds a VIDEO_TS.IFO, else its VIDEO_TS sub-folder when there is one.
std::string VideoTsFolder(std::string folder) {
  EnsureTrailingSeparator(folder);
  if (ResolveNoCase(folder, "VIDEO_TS.IFO")) return folder;
  if (const auto sub = ResolveNoCase(folder, "VIDEO_TS"); sub && DirectoryExists(*sub)) return *sub + "/";
  return folder;
}

}  // namespace

int TitlesCommand(const std::vector<std::string>& args, const Console& console) {
  const std::optional<std::string> folder = OnePath("titles", args, console);
  if (!folder) return kExitError;
  Session session;
  ConsoleHost host(console.err, false, false, false);
  std::vector<TitleSearchEntry> titles;
  const TitleListRead read = ReadTitleList(session, VideoTsIfoPath(VideoTsFolder(*folder)), titles);
  if (read != TitleListRead::kOk) {
    ui::ShowError(host, TitleListMessage(read));
    return kExitError;
  }
  for (const std::string& line : TitleLines(titles)) std::fprintf(console.out, "%s\n", line.c_str());
  return kExitOk;
}

int VtsiCommand(const std::vector<std::string>& args, const Console& console) {
  const std::optional<std::string> ifo = OnePath("vtsi", args, console);
  if (!ifo) return kExitError;
  Session session;
  ConsoleHost host(console.err, false, false, false);
  std::string text;
  const VtsiRead read = DumpVtsiChains(session, *ifo, text);
  if (read != VtsiRead::kOk) {
    ui::ShowError(host, VtsiReadMessage(read));
    return kExitError;
  }
  std::fputs(text.c_str(), console.out);
  return kExitOk;
}

}  // namespace nemra::cli
