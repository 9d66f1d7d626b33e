// The main window's help: README.HTM (README_EN.HTM in English) shown in the program's own help
// window, so that help needs no desktop launcher.
#pragma once

#include <string>

#include "ui/host.h"

namespace nemra {
class Session;
}

namespace nemra::app {

inline constexpr char kHelpFileName[] = "README.HTM";
inline constexpr char kEnglishHelpFileName[] = "README_EN.HTM";
// The largest help file read; a page beyond it is not a help page.
inline constexpr size_t kMaxHelpFileBytes = size_t{4} << 20;

enum class HelpResult {
  kShown,       // in the help window (or, for a host without one, by the desktop's handler)
  kNotFound,    // no README.HTM beside the program, installed or in the sources
  kCannotRead,  // found but not readable: the cause is in the message
  kTooLarge,    // more than kMaxHelpFileBytes
  kNoViewer,    // a host without a help window, and the desktop's handler did not start
};

// The help page of the current language (FindResourceFile): README_EN.HTM in English when one
// is found, else README.HTM; "" when there is none.
std::string FindHelpFile(const std::string& programDir);

// Menu item 1910 and button 121: finds the help page (FindHelpFile) and shows it; every
// failure's message is shown by then.
HelpResult ShowHelp(Session& session, ui::Host& host);

// The message of a failed result; `path` is the file found, `cause` the system's reason for
// kCannotRead.
std::string HelpMessage(HelpResult result, const std::string& path, const std::string& cause = {});

}  // namespace nemra::app
