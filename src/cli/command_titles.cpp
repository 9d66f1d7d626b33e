// nemra-cli titles: the title list the input chooser reads from a DVD-Video folder's
// VIDEO_TS.IFO.
#include "cli/command.h"
#include "cli/command_session.h"
#include "cli/console_host.h"
#include "input/vmgi_title_list.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

constexpr char kHelp[] =
    "usage: nemra-cli titles FOLDER\n"
    "\n"
    "Prints one line per title of the title search pointer table of FOLDER's VIDEO_TS.IFO,\n"
    "as \"ﾀｲﾄﾙ情報表示\" shows it. FOLDER is the VIDEO_TS folder or the folder holding it.\n";

// FOLDER itself when it holds a VIDEO_TS.IFO, else its VIDEO_TS sub-folder when there is one.
std::string VideoTsFolder(std::string folder) {
  // The separator comes first because the VIDEO_TS.IFO path is formed from this string. With /dvd
  // given and the IFO in /dvd/VIDEO_TS, the first lookup fails and the second returns that
  // sub-folder with a slash added. When neither lookup succeeds the folder is returned as given,
  // and the read that follows reports the failure.
  EnsureTrailingSeparator(folder);
  if (ResolveNoCase(folder, "VIDEO_TS.IFO")) return folder;
  if (const auto sub = ResolveNoCase(folder, "VIDEO_TS"); sub && DirectoryExists(*sub)) return *sub + "/";
  return folder;
}

int RunTitles(const std::vector<std::string>& args, const Console& console) {
  const std::optional<std::string> folder = OnePathArgument("titles", args, console);
  if (!folder) return kExitError;
  Session session;
  // kZero suffices, as reading a title list needs no stored setting.
  SetUpSession(session, StartSettings::kZero);
  ConsoleHost host(console.err, false, false, false);
  std::vector<TitleSearchEntry> titles;
  // The titles are printed only after the whole read succeeded, so a failure leaves standard
  // output empty.
  const TitleListRead read = ReadTitleList(session, VideoTsIfoPath(VideoTsFolder(*folder)), titles);
  if (read != TitleListRead::kOk) {
    ui::ShowError(host, TitleListMessage(read));
    return kExitError;
  }
  // Each line goes through %s, so a percent sign in it is printed as it stands.
  for (const std::string& line : TitleLines(titles)) std::fprintf(console.out, "%s\n", line.c_str());
  return kExitOk;
}

}  // namespace

const Command kTitlesCommand = {"titles", "print the title list of a DVD-Video folder's VIDEO_TS.IFO", kHelp,
                                RunTitles};

}  // namespace nemra::cli
