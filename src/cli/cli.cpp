/*
 * Dispatches a command line to the subcommand its first word names, and gives the subcommands
 * their shared argument helpers. RunCli answers help requests itself; otherwise it finds the entry
 * in the list from Commands() and passes the remaining words to its run function, whose result
 * becomes the exit status. Mistakes in a command's arguments go through UsageError, which prints
 * one line on stderr and gives kExitError.
 */
#include "cli/cli.h"

#include <algorithm>

#include "cli/arg_reader.h"
#include "cli/command.h"
#include "platform/fs.h"

namespace nemra::cli {
namespace {

void PrintUsage(std::FILE* f) {
  std::fputs("usage: nemra-cli <command> [options]\n\ncommands:\n", f);
  // Names are padded to 11 columns; a longer one prints whole and pushes its summary to the right.
  for (const Command* c : Commands()) std::fprintf(f, "  %-11s %s\n", c->name, c->summary);
  std::fputs(
      "\n'nemra-cli <command> --help' describes a command.\n"
      "Exit status: 0 success, 1 finished with warnings (bad packs), 2 error.\n",
      f);
}

const Command* FindCommand(const std::string& name) {
  for (const Command* c : Commands())
    if (name == c->name) return c;
  return nullptr;
}

}  // namespace

// Built on the first call and holding only addresses, so the list does not depend on when the
// entries in the other sources are initialised.
const std::vector<const Command*>& Commands() {
  static const std::vector<const Command*> commands = {
      &kLoadCommand,     &kTitlesCommand,  &kVtsiCommand,       &kDumpCommand,  &kProjectCommand,
      &kTimeListCommand, &kAuthorCommand,  &kPreviewCommand,    &kCutCommand,   &kJumpTableCommand,
      &kVrCommand,       &kVro2VobCommand, &kMenuImportCommand, &kPathsCommand,
  };
  return commands;
}

int UsageError(const char* command, const Usage& usage, const Console& console) {
  std::fprintf(console.err, "nemra-cli %s: %s\n", command, UsageMessage(usage.problem, usage.detail).c_str());
  return kExitError;
}

std::optional<std::string> OnePathArgument(const char* command, const std::vector<std::string>& args,
                                           const Console& console) {
  ArgReader reader(args);
  const std::vector<std::string> rest = reader.Positional();
  // Taken after Positional(), which is what notes an unknown option; that problem then wins over a
  // wrong count.
  Usage usage = reader.usage();
  if (rest.size() != 1) usage.Note(UsageProblem::kNotOnePath);
  if (usage.Found()) {
    UsageError(command, usage, console);
    return std::nullopt;
  }
  return AbsolutePath(rest[0]);
}

int RunVerb(const char* command, const std::vector<Verb>& verbs, const std::vector<std::string>& args,
            const Console& console) {
  if (!args.empty())
    for (const Verb& verb : verbs)
      if (args[0] == verb.name) return verb.run(std::vector<std::string>(args.begin() + 1, args.end()), console);
  // Reached when no verb matched; both messages list the verbs in table order.
  UsageDetail detail;
  for (const Verb& verb : verbs) detail.choices.emplace_back(verb.name);
  if (args.empty()) return UsageError(command, {UsageProblem::kNoVerb, detail}, console);
  detail.value = args[0];
  return UsageError(command, {UsageProblem::kUnknownVerb, detail}, console);
}

int RunCli(const std::vector<std::string>& args, const Console& console) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    // "help cut" prints the help of cut; an unknown name after "help" falls through to the general
    // usage and still succeeds.
    if (args.size() >= 2)
      if (const Command* c = FindCommand(args[1])) {
        std::fputs(c->help, console.out);
        return kExitOk;
      }
    PrintUsage(args.empty() ? console.err : console.out);
    return args.empty() ? kExitError : kExitOk;
  }
  if (const Command* c = FindCommand(args[0])) {
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Looked for anywhere after the command name, before the command reads its options, so
    // "project new --help" prints the help and runs nothing.
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
      std::fputs(c->help, console.out);
      return kExitOk;
    }
    return c->run(rest, console);
  }
  std::fprintf(console.err, "nemra-cli: unknown command '%s'\n\n", args[0].c_str());
  PrintUsage(console.err);
  return kExitError;
}

}  // namespace nemra::cli
