// nemra-cli vro2vob: a DVD-VR recording converted into title VOBs, as the conversion dialog's
// "実行(&G)" runs it, with the dialog's settings as options.
#include <charconv>

#include "cli/arg_reader.h"
#include "cli/cli_messages.h"
#include "cli/command.h"
#include "cli/command_session.h"
#include "cli/console_host.h"
#include "dvdvr/vro_conversion_run.h"
#include "persist/time_list_file.h"
#include "platform/file_id.h"
#include "platform/fs.h"
#include "workspace/path_field.h"
#include "workspace/session.h"
#include "workspace/session_inputs.h"

namespace nemra::cli {
namespace {

constexpr char kHelp[] =
    "usage: nemra-cli vro2vob INPUT --out FOLDER [--no-following] [--image] [--cut START-END]\n"
    "                         [--no-chapters] [--timelist FILE.tim] [--yes|--no]\n"
    "\n"
    "Converts a DVD-VR recording into VTS_01_1.VOB, VTS_01_2.VOB ... in FOLDER, each below 1 GiB,\n"
    "with a NAV pack at every VOBU, a cell wherever the recording's clock jumps and a chapter at\n"
    "each of the recorder's chapter marks, ready for 'nemra-cli load' and authoring. INPUT is the\n"
    "movie file (VR_MOVIE.VRO, or the first part X.VRO01 of a split one) or, with --image, the\n"
    "first part X.I01 of a raw disc image. Old *.VOB files in FOLDER are deleted after a question;\n"
    "FOLDER is made when missing. Each VOB is written under a temporary name and renamed once it\n"
    "is complete; the input is never written.\n"
    "\n"
    "  --out FOLDER      where the VOB files go (absolute, or relative to the current folder)\n"
    "  --no-following    read INPUT alone, not X.VRO02, X.VRO03 ... / X.I02 ... after it\n"
    "  --image           INPUT is a raw disc image: only its MPEG packs are kept, and\n"
    "                    VR_MANGR.IFO is found inside it unless it lies beside it\n"
    "  --cut START-END   convert only sectors START to END, counted over all parts, widened to\n"
    "                    whole VOBUs; no chapter marks are carried over then\n"
    "  --no-chapters     do not read VR_MANGR.IFO: chapters only where cells start\n"
    "  --timelist FILE.tim\n"
    "                    save the time list filled while converting, for \"ﾀｲﾑﾘｽﾄを開く\"\n"
    "  --yes, --no       answer the questions (delete old VOBs, go on without chapters, go on\n"
    "                    after a damaged pack); without them a terminal is asked, else No\n"
    "\n"
    "Exit status: 0 converted, 1 converted with damaged packs, 2 error or stopped.\n";

constexpr char kName[] = "nemra-cli vro2vob";

// Accepts plain decimal digits filling the whole text. The comparison with end refuses "12x",
// where from_chars stops after 12, and 2147483648 is refused through ec because it does not fit in
// int32_t. from_chars does accept a minus sign, hence the test for value >= 0.
bool ParseSector(std::string_view text, int32_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end && value >= 0;
}

// Splits at the first dash: "100-200" gives 100 and 200. "-5-9" leaves nothing before the dash and
// fails, and in "100--5" the second part is read as -5 and refused. start may already be written
// when the second part fails, so the values count only when the result is true.
bool ParseCut(const std::string& text, int32_t& start, int32_t& end) {
  const size_t dash = text.find('-');
  return dash != std::string::npos && ParseSector(std::string_view(text).substr(0, dash), start) &&
         ParseSector(std::string_view(text).substr(dash + 1), end);
}

// The initial values are those of a command line without options. An empty timeList means that
// none is to be saved, and cutStart and cutEnd count only while cut is true.
struct VroRequest {
  std::string input, out, timeList;
  bool following = true, image = false, chapters = true, cut = false;
  int32_t cutStart = 0, cutEnd = 0;
};

// Works in two stages: first the form of the command line, then the paths, which can be checked
// only once they are known to be there. The caller may use the request only when no problem is
// noted.
Usage ReadRequest(ArgReader& reader, VroRequest& r) {
  r.following = !reader.Flag("--no-following");
  r.image = reader.Flag("--image");
  r.chapters = !reader.Flag("--no-chapters");
  const std::optional<std::string> out = reader.Value("--out");
  const std::optional<std::string> cut = reader.Value("--cut");
  const std::optional<std::string> tim = reader.Value("--timelist");
  const std::vector<std::string> rest = reader.Positional();
  Usage usage = reader.usage();
  if (rest.size() != 1) usage.Note(UsageProblem::kNotOneRecording);
  if (!out || out->empty()) usage.Note(UsageProblem::kNoVroOutFolder);
  if (cut && !ParseCut(*cut, r.cutStart, r.cutEnd)) usage.Note(UsageProblem::kBadCut, {.value = *cut});
  // Must come before the lines below, which read rest[0] and *out without testing them again.
  if (usage.Found()) return usage;
  r.cut = cut.has_value();
  r.input = AbsolutePath(rest[0]);
  r.out = AbsolutePath(*out);
  if (tim) r.timeList = AbsolutePath(*tim);
  // The folder gets its separator in the field.
  if (r.input.size() >= kPathFieldSize) usage.Note(UsageProblem::kVroPathTooLong, {.value = r.input});
  // In a field of N bytes the input path may have up to N - 1 characters, the folder one fewer
  // because of the added separator.
  if (r.out.size() + 1 >= kPathFieldSize) usage.Note(UsageProblem::kVroPathTooLong, {.value = r.out});
  // Checked before converting, since saving the time list would overwrite a part of the recording.
  // The later parts of a split recording count only when they are to be read as well. The VOB
  // files to be written are compared after the run, when the session lists them.
  if (!r.timeList.empty()) {
    if (SameFileAsAny(r.timeList, VroRecordingFiles(r.input, r.following)))
      usage.Note(UsageProblem::kTimeListIsRecording, {.value = r.timeList});
  }
  return usage;
}

// The dialog's settings from the request: the cut-out switches inheritance off, as its check
// box does.
void SetSettings(SettingsRecord& st, const VroRequest& r) {
  // The results of the two SetFieldText calls are not looked at, because ReadRequest has already
  // refused paths that do not fit.
  SetFieldText(st.ST_VroInput, r.input);
  SetFieldText(st.ST_VroOutput, r.out);
  st.ST_Following = r.following ? 1 : 0;
  st.ST_DiscImage = r.image ? 1 : 0;
  st.ST_CutOn = r.cut ? 1 : 0;
  st.ST_CutStart = r.cutStart;
  st.ST_CutEnd = r.cutEnd;
  st.ST_InheritChapters = r.chapters && !r.cut ? 1 : 0;
  // Switched on even without --timelist: RunVro2Vob takes the file names, sizes and VOBU count it
  // prints from the time list filled during the conversion.
  st.ST_MakeTimeList = 1;
}

// Checks the request, lets RunVroConversion do the work from the session's settings, then reports
// from the time list it leaves behind and saves that list if asked.
int RunVro2Vob(const std::vector<std::string>& args, const Console& console) {
  ArgReader reader(args);
  // Taken before ReadRequest, which ends by collecting the positional arguments and the reader's
  // problems; --yes or --no has to be claimed by then.
  const std::optional<bool> answer = reader.Answer();
  VroRequest request;
  const Usage usage = ReadRequest(reader, request);
  if (usage.Found()) return UsageError("vro2vob", usage, console);

  Session session;
  SetUpSession(session, StartSettings::kDefaults);
  // Follows SetUpSession so that the request replaces the defaults; in the other order the
  // defaults would replace the request.
  SetSettings(session.settings(), request);
  ConsoleHost host(console, answer);
  const VroRunOutcome outcome = RunVroConversion(session, host);
  // Success needs both: the run took place and it ended as converted. Damaged packs do not count
  // as failure here; they only change the exit status at the end.
  if (outcome.result != VroRunResult::kRan || outcome.converted != VroConvertResult::kConverted) return kExitError;

  const TimeListBlock& tl = session.timeList();
  for (int i = 0; i < tl.TL_FileNum; ++i)
    std::fprintf(console.out, "%s: %.0f bytes\n", FieldText(tl.TL_FName[i]).c_str(), tl.TL_FSize[i]);
  std::fprintf(console.out, "%d VOBUs, %s\n", static_cast<int>(tl.TL_VobuNum), session.labels.inputSize.c_str());
  if (!request.timeList.empty()) {
    // The output VOBs are the time list's files now: it must not be written over one of them.
    if (IsSessionInput(session, request.timeList)) {
      std::fprintf(console.err, "%s: %s is one of the VOB files\n", kName, request.timeList.c_str());
      return kExitError;
    }
    // The VOB files are finished by now, so a failure here returns kExitError but leaves them in
    // the folder.
    const WorkspaceFileResult saved = WriteTimeListFile(request.timeList, tl, session.lines);
    if (saved != WorkspaceFileResult::kOk) {
      ui::ShowError(host, TimeListFileMessage(saved, request.timeList));
      return kExitError;
    }
    ui::ShowInfo(host, kTimeListSaved);
  }
  // Reached only when everything asked for was written. No bad pack gives kExitOk, three of them
  // give kExitWarnings; a time list that could not be saved has already returned the more serious
  // status.
  return session.BadPackNum != 0 ? kExitWarnings : kExitOk;
}

}  // namespace

const Command kVro2VobCommand = {"vro2vob", "convert a DVD-VR recording (VRO, split VRO, disc image) into VOB files",
                                 kHelp, RunVro2Vob};

}  // namespace nemra::cli
