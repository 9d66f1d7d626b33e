// nemra-cli cut: the packs of a VOBU range copied into one file as "A-B間" copies them for
// playback, a lossless cut; optionally played in the configured player.
#include <charconv>

#include "cli/arg_reader.h"
#include "cli/command.h"
#include "cli/command_session.h"
#include "cli/console_host.h"
#include "cli/load_request.h"
#include "input/range_playback.h"
#include "platform/fs.h"
#include "workspace/path_field.h"
#include "workspace/session.h"
#include "workspace/session_inputs.h"

namespace nemra::cli {
namespace {

constexpr char kHelp[] =
    "usage: nemra-cli cut FILE... --vobus A-B -o OUT.vob [--play] [--seq] [--yes|--no]\n"
    "       nemra-cli cut --vtsi PATH/VTS_xx_0.IFO [--by-cell] --vobus A-B -o OUT.vob [--play] ...\n"
    "\n"
    "Loads the files as 'nemra-cli load' does and copies VOBUs A to B, numbered from 1 as the\n"
    "time list shows them and both included, into OUT.vob: the packs as they are, without\n"
    "re-encoding, the same copy \"A-B間\" makes for playback. A range may run across files; a\n"
    "range that ends with the last VOBU takes its file to the end. As for that playback at most\n"
    "1 GiB is copied.\n"
    "\n"
    "  --vobus A-B  the first and the last VOBU (A-A for one)\n"
    "  -o OUT.vob   the file to write; an existing one is replaced, an input never\n"
    "  --play       then start the VOB player of the settings (the options dialog's \"設定...\",\n"
    "               kept in Nemra.DAT of the data folder: $NEMRA_HOME, else\n"
    "               $XDG_DATA_HOME/nemra/, else ~/.local/share/nemra/) with OUT.vob as its one\n"
    "               argument; it is not waited for. A player that cannot be started gives\n"
    "               exit status 2.\n"
    "  --seq, --vtsi, --by-cell, --yes, --no\n"
    "               as for load\n";

// Prefix of the errors found after the arguments were accepted; usage errors get theirs from
// UsageError.
constexpr char kName[] = "nemra-cli cut";

// The range as typed: counted from 1, both ends included. It stays 64-bit until it has been
// checked against the time list, so a huge number is refused and not wrapped.
struct VobuRange {
  int64_t first = 0;
  int64_t last = 0;
};

// Takes the whole text as one decimal number. Comparing ptr with the end refuses "12x", and a
// value too large for 64 bits comes back as an error code. Leading blanks and "+" are refused, but
// a minus sign is accepted, so callers must check the lower bound.
std::optional<int64_t> ParseNumber(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// "A-B" with 1 <= A <= B.
bool ParseRange(const std::string& text, VobuRange& range) {
  // Splits at the first dash, so "-3-5" has an empty first number and is refused, while "3--5"
  // yields -5 as its end and fails the order test below.
  const size_t dash = text.find('-');
  if (dash == std::string::npos) return false;
  const std::optional<int64_t> a = ParseNumber(std::string_view(text).substr(0, dash));
  const std::optional<int64_t> b = ParseNumber(std::string_view(text).substr(dash + 1));
  if (!a || !b || *a < 1 || *b < *a) return false;
  // Written only once everything has passed; a refused text leaves the caller's range as it was.
  range = {*a, *b};
  return true;
}

// Reads and checks all arguments before any file is touched, then loads the inputs, checks the
// range against the resulting time list, copies, and last starts the player if asked.
int RunCut(const std::vector<std::string>& args, const Console& console) {
  ArgReader reader(args);
  LoadRequest request;
  ReadLoadOptions(reader, request);
  const std::optional<bool> answer = reader.Answer();
  const bool play = reader.Flag("--play");
  const std::optional<std::string> rangeText = reader.Value("--vobus");
  const std::optional<std::string> output = reader.Value("-o");
  // Must follow the reads above: whatever they have not removed is either a file name or an
  // unknown option.
  request.files = reader.Positional();

  Usage usage = reader.usage();
  VobuRange range;
  if (!rangeText) usage.Note(UsageProblem::kNoVobus);
  // A missing --vobus gets here too, but kNoVobus is already noted and stays; the first test only
  // keeps the empty optional from being read.
  if (!rangeText || !ParseRange(*rangeText, range)) usage.Note(UsageProblem::kBadVobus);
  if (!output || output->empty()) usage.Note(UsageProblem::kNoCutOutput);
  usage.Note(CheckLoadRequest(request));
  if (!request.vtsi && request.files.empty()) usage.Note(UsageProblem::kNoInputFiles);
  if (usage.Found()) return UsageError("cut", usage, console);

  Session session;
  SetUpSession(session, StartSettings::kHistory);  // --play starts the desktop program's player
  ConsoleHost host(console, answer);
  if (LoadRequested(session, host, request, console.err) != LoadRequestResult::kLoaded) return kExitError;

  const int32_t vobus = session.timeList().TL_VobuNum;
  // The length of the time list is known only after the load, so this cannot be a usage error.
  // Passing it also guarantees that both numbers fit the 32-bit casts below.
  if (range.last > vobus) {
    std::fprintf(console.err, "%s: VOBUs %lld-%lld reach past the end of the time list (%d VOBUs)\n", kName,
                 static_cast<long long>(range.first), static_cast<long long>(range.last), static_cast<int>(vobus));
    return kExitError;
  }
  const std::string out = AbsolutePath(*output);
  // Writing an input would destroy the packs being copied.
  if (IsSessionInput(session, out)) {
    std::fprintf(console.err, "%s: %s is one of the input files\n", kName, out.c_str());
    return kExitError;
  }

  // From numbers counted from 1 with both ends included to indexes from 0 with the end excluded:
  // 3-5 becomes first 2 and end 5, which is three VOBUs.
  const auto first = static_cast<int32_t>(range.first - 1);
  const auto end = static_cast<int32_t>(range.last);
  const PlaybackOutcome copied = CopyTimeListRange(session, host, first, end, {out, ""}, RangeCopyMode::kSelection);
  if (copied.result != PlaybackResult::kPlayed) return kExitError;  // the copy has said why
  // Asked for the report only; if the file cannot be examined the line shows 0 bytes and the
  // command carries on.
  const std::optional<FileInfo> info = Stat(out);
  std::fprintf(console.out, "%s: %lld bytes, VOBUs %lld-%lld\n", out.c_str(),
               static_cast<long long>(info ? info->size : 0), static_cast<long long>(range.first),
               static_cast<long long>(range.last));

  // The copy is finished and reported by now, so a player that does not start changes the exit
  // status but leaves OUT.vob in place.
  if (play && !StartPlayer(host, session.settings(), out)) {
    const std::string player = FieldText(session.settings().ST_Player);
    if (player.empty())
      std::fprintf(console.err, "%s: no VOB player is set (and none of the usual ones is on PATH)\n", kName);
    else
      std::fprintf(console.err, "%s: the player %s cannot be started\n", kName, player.c_str());
    return kExitError;
  }
  // Bad packs do not stop the cut; they only turn success into the warning status.
  return session.BadPackNum != 0 ? kExitWarnings : kExitOk;
}

}  // namespace

const Command kCutCommand = {"cut", "copy VOBUs A to B of VOB files into one file, losslessly, and play it", kHelp,
                             RunCut};

}  // namespace nemra::cli
