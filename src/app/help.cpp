/*
 * Loads the help page for the current language into memory and passes it to the host to display.
 * ShowHelp runs the steps in order: find, open, check the size, read, display. The first step that
 * fails ends the run through one local lambda, which shows the text built by HelpMessage and
 * returns the matching result code.
 */
#include "app/help.h"

#include <cerrno>
#include <cstring>

#include "platform/file.h"
#include "platform/program_dir.h"
#include "ui/translate.h"
#include "workspace/session.h"

namespace nemra::app {
namespace {

// Why a help file cannot be read, in the program's words where it has them.
std::string ReadCause(int error) {
  // Zero can only come from a failed open, because ShowHelp turns a zero after a failed read into
  // EIO before calling this.
  switch (error) {
    case EACCES:
    case EPERM:
      return "読み取りが許可されていません";
    case ENOENT:
      return "ファイルがありません";
    case 0:
      return "通常のファイルではありません";
    default:
      return std::strerror(error);
  }
}

// Keeps the trailing slash: "/opt/x/README.HTM" gives "/opt/x/", and a bare file name gives "".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string HelpMessage(HelpResult result, const std::string& path, const std::string& cause) {
  switch (result) {
    case HelpResult::kShown:
      return {};
    case HelpResult::kNotFound:
      // The path is empty in this case, so the message names the last file looked for in either
      // language.
      return std::string(ui::Translate("ﾍﾙﾌﾟﾌｧｲﾙ ")) + kHelpFileName + ui::Translate(" が見つかりません.");
    case HelpResult::kCannotRead:
      return ui::Translate("ﾍﾙﾌﾟﾌｧｲﾙ ") + path + ui::Translate(" が読めません（") + cause + ui::Translate("）.");
    case HelpResult::kTooLarge:
      return ui::Translate("ﾍﾙﾌﾟﾌｧｲﾙ ") + path + ui::Translate(" が大き過ぎます.");
    case HelpResult::kNoViewer:
      return ui::Translate("ﾍﾙﾌﾟﾌｧｲﾙ ") + path + ui::Translate(" を表示するプログラムがありません.");
  }
  return {};
}

std::string FindHelpFile(const std::string& programDir) {
  if (ui::CurrentLanguage() == Language::English) {
    std::string english = FindResourceFile(programDir, kEnglishHelpFileName);
    if (!english.empty()) return english;
  }
  return FindResourceFile(programDir, kHelpFileName);
}

HelpResult ShowHelp(Session& session, ui::Host& host) {
  const std::string path = FindHelpFile(session.programDir);
  auto fail = [&](HelpResult result, const std::string& cause = {}) {
    ui::ShowError(host, HelpMessage(result, path, cause));
    return result;
  };
  if (path.empty()) return fail(HelpResult::kNotFound);

  errno = 0;
  File file = File::Open(path, FileMode::Read);
  if (!file) return fail(HelpResult::kCannotRead, ReadCause(errno));
  const std::optional<int64_t> size = file.Size();
  if (size && *size > static_cast<int64_t>(kMaxHelpFileBytes)) return fail(HelpResult::kTooLarge);
  // One byte more than the limit allows tells a file that grew since its size was asked.
  std::string html(size ? static_cast<size_t>(*size) + 1 : kMaxHelpFileBytes + 1, '\0');
  // Cleared again so that a failed read cannot report an error left over from an earlier call.
  errno = 0;
  html.resize(file.Read(html.data(), html.size()));
  if (file.Failed()) return fail(HelpResult::kCannotRead, ReadCause(errno == 0 ? EIO : errno));
  // With the limit at 4194304 bytes, a file of exactly that size passes, while one extra byte read
  // makes 4194305 and is refused.
  if (html.size() > kMaxHelpFileBytes) return fail(HelpResult::kTooLarge);

  if (host.ShowHelpPage(html, FolderOf(path))) return HelpResult::kShown;
  // A host without a help window hands the file to the desktop, as before.
  if (host.OpenDocument(path)) return HelpResult::kShown;
  return fail(HelpResult::kNoViewer);
}

}  // namespace nemra::app
