// One subcommand of nemra-cli: its table entry is defined in its own command_*.cpp beside
// its help text and its run function; cli.cpp only lists the entries in the order --help
// shows them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_messages.h"

namespace nemra::cli {

struct Command {
  const char* name;
  const char* summary;
  const char* help;  // usage and options, printed by --help
  int (*run)(const std::vector<std::string>& args, const Console& console);
};

// The commands in the order the usage lists them.
const std::vector<const Command*>& Commands();

extern const Command kLoadCommand;        // command_load.cpp
extern const Command kTitlesCommand;      // command_titles.cpp
extern const Command kVtsiCommand;        // command_vtsi.cpp
extern const Command kDumpCommand;        // command_dump.cpp
extern const Command kProjectCommand;     // command_project.cpp
extern const Command kTimeListCommand;    // command_timelist.cpp
extern const Command kAuthorCommand;      // command_author.cpp
extern const Command kPreviewCommand;     // command_preview.cpp
extern const Command kCutCommand;         // command_cut.cpp
extern const Command kJumpTableCommand;   // command_jumptable.cpp
extern const Command kVrCommand;          // command_vr.cpp
extern const Command kVro2VobCommand;     // command_vro2vob.cpp
extern const Command kMenuImportCommand;  // command_menu_import.cpp
extern const Command kPathsCommand;       // command_paths.cpp

// "nemra-cli COMMAND: " and the problem's UsageMessage on stderr; kExitError.
int UsageError(const char* command, const Usage& usage, const Console& console);

// The one positional argument of a command that takes a single path, made absolute; nullopt
// after a usage message.
std::optional<std::string> OnePathArgument(const char* command, const std::vector<std::string>& args,
                                           const Console& console);

// A command made of verbs ("project new", "timelist show"): runs the verb args[0] names.
struct Verb {
  const char* name;
  int (*run)(const std::vector<std::string>& args, const Console& console);
};
int RunVerb(const char* command, const std::vector<Verb>& verbs, const std::vector<std::string>& args,
            const Console& console);

}  // namespace nemra::cli
