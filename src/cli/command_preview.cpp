// nemra-cli preview: the preview picture at a VOBU or a sector, saved as the program's
// "ﾌﾟﾚﾋﾞｭｰ画像保存" saves it.
#include <algorithm>
#include <charconv>

#include "cli/arg_reader.h"
#include "cli/command.h"
#include "cli/command_session.h"
#include "cli/console_host.h"
#include "cli/load_request.h"
#include "cli/project_plan.h"
#include "platform/file_id.h"
#include "platform/fs.h"
#include "preview/decode_picture_at.h"
#include "preview/picture_decode.h"
#include "preview/preview_image.h"
#include "ui/long_work_scope.h"
#include "workspace/path_field.h"
#include "workspace/session.h"
#include "workspace/session_inputs.h"

namespace nemra::cli {
namespace {

// Decodes preview pictures and writes them as BMP files, either one picture or one for each VOBU
// of a range. A position is first turned into a Source (file, following file, sector), either from
// the loaded time list or directly from the command line; DecodeSource fills a bitmap from it and
// WritePreviewImage saves that in the chosen mode. ExportRange repeats these steps over one
// session and one bitmap. Both routes compare the output with the input files before they decode
// or write.
constexpr char kName[] = "nemra-cli preview";

constexpr char kHelp[] =
    "usage: nemra-cli preview FILE... [--sector N | --vobu N] -o OUT.bmp [--mode 4:3|16:9|raw]\n"
    "       nemra-cli preview --vtsi PATH/VTS_xx_0.IFO [--by-cell] --vobu N -o OUT.bmp [--mode ...]\n"
    "       nemra-cli preview FILE... | --vtsi ... --vobus A-B -o FOLDER [--mode ...]\n"
    "\n"
    "Decodes the picture the preview window (\"プレビュー\") shows and saves it as a 24-bit BMP\n"
    "file, as \"ﾌﾟﾚﾋﾞｭｰ画像保存\" does: 240 lines, 320 pixels wide for 4:3, 427 for 16:9, or\n"
    "the 360 of the preview bitmap unchanged.\n"
    "\n"
    "  --vobu N    the picture at the start of VOBU N, numbered from 1 as the time list shows\n"
    "              it. The files are loaded as one load, as 'nemra-cli load' loads them (--seq,\n"
    "              --vtsi, --by-cell, --yes and --no as there); the file after the VOBU's file\n"
    "              continues the stream.\n"
    "  --sector N  the first picture at or after sector N (2048-byte units) of the first FILE,\n"
    "              which the second FILE, if given, continues. Nothing is loaded. Without\n"
    "              --vobu and --sector: sector 0.\n"
    "  --vobus A-B the picture of every VOBU from A to B (both included), loaded as for --vobu\n"
    "              and decoded one after the other in one run, each saved into FOLDER (made\n"
    "              when missing) as IMGnnnnn.bmp, nnnnn its VOBU number, the name the save\n"
    "              commands give the picture of that time-list line. A progress bar shows on a\n"
    "              terminal; Ctrl-C stops (status 2, the pictures written stay). A VOBU without\n"
    "              a picture is said and passed over (status 1).\n"
    "  -o OUT.bmp  the file to write; an existing one is replaced (with --vobus: -o FOLDER)\n"
    "  --mode M    4:3 (the default, the first of the save commands), 16:9 or raw\n"
    "\n"
    "A position where no picture completes, a decode error or an output that cannot be\n"
    "written gives a message and exit status 2.\n";

// Accepts a whole decimal number from 0 up. from_chars skips no spaces and takes no '+', and an
// empty or too large text sets ec. Comparing ptr with end refuses trailing characters, so "12x"
// gives nullopt instead of 12. A minus sign is parsed, which is why the value is tested too.
std::optional<int64_t> ParseCount(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
  return value;
}

// The names must match exactly; any other text gives nullopt, which the caller reports as a bad
// mode.
std::optional<PreviewImageMode> ParseMode(const std::string& text) {
  if (text == "4:3") return PreviewImageMode::Aspect43;
  if (text == "16:9") return PreviewImageMode::Aspect169;
  if (text == "raw") return PreviewImageMode::Raw;
  return std::nullopt;
}

// Whether the last decode converted a picture into the bitmap: it met the start of the picture
// behind its first one, and the first was not a B-picture (those are never shown).
bool PictureConverted(const DecoderContext& ctx) {
  return ctx.inputState == kInputPictureComplete && ctx.pic.pictureCodingType != kPictureB;
}

struct Source {
  // An empty continuation means that no file follows and the stream ends with path.
  std::string path, continuation;
  int64_t sector = 0;
};

// Where VOBU `vobu` (from 1, within the time list) starts: its file, the file after it and its
// sector; nullopt, said on stderr, for a line that names no loaded file.
std::optional<Source> VobuSource(const Session& session, int64_t vobu, const Console& console) {
  const TimeListBlock& tl = session.timeList();
  // Limits the file count to the size of the name table, so that the tests below keep both name
  // lookups inside it.
  const int files = std::min(tl.TL_FileNum, kMaxInputFiles);
  const size_t i = static_cast<size_t>(vobu - 1);
  const int f = tl.TL_VobuFileNo[i];
  if (f >= files) {
    std::fprintf(console.err, "%s: VOBU %lld names no loaded file\n", kName, static_cast<long long>(vobu));
    return std::nullopt;
  }
  Source source;
  source.path = FieldText(tl.TL_FName[f]);
  // With two loaded files, a VOBU of file 0 continues in file 1, while one of file 1 has no
  // continuation.
  if (f + 1 < files) source.continuation = FieldText(tl.TL_FName[f + 1]);
  source.sector = tl.TL_VobuSector[i];
  return source;
}

// kRejected and kFailed are kept apart for the range export: a rejected stream ends the whole run,
// while a failure costs only the one VOBU.
enum class Decoded { kPicture, kRejected, kFailed };

// The preview picture at the source into bitmap; every failure is said on stderr.
Decoded DecodeSource(Session& session, ui::Host& host, const Source& source, ui::Bitmap& bitmap,
                     const Console& console) {
  const DecodeResult decoded = DecodePictureAt(session, host, source.path, source.continuation, source.sector, bitmap);
  if (decoded == DecodeResult::kRejected) {
    std::fprintf(console.err, "%s: the stream's pictures are 240 lines or less, which the preview does not show\n",
                 kName);
    return Decoded::kRejected;
  }
  if (decoded != DecodeResult::kFinished) return Decoded::kFailed;  // the decode has said why
  // A finished decode does not yet mean a picture, for instance when the stream ends too early.
  // Without this test the bitmap would be saved without a new picture in it.
  if (!PictureConverted(*session.previewDecoder)) {
    std::fprintf(console.err, "%s: no picture at sector %lld of %s\n", kName, static_cast<long long>(source.sector),
                 source.path.c_str());
    return Decoded::kFailed;
  }
  return Decoded::kPicture;
}

// Both sources are needed: the session knows the files of a load, but with --sector nothing is
// loaded and only the source names the files being read.
bool IsAnInput(const Session& session, const std::string& output, const Source& source) {
  const std::vector<std::string> read = {source.path, source.continuation};
  return IsSessionInput(session, output) || SameFileAsAny(output, read);
}

// --vobus A-B: every VOBU's picture into the folder under the name the save commands give the
// picture of its time-list line, all with one decoder as the preview window steps through them.
// A VOBU without a picture is said and passed over (exit status 1); a stream the preview does
// not show, an output that cannot be written or a cancel stops.
int ExportRange(Session& session, ConsoleHost& host, const VobuRange& range, const std::string& folder,
                PreviewImageMode mode, const Console& console) {
  // range.first must be at least 1, since VobuSource subtracts 1 from it. The end is tested before
  // the folder is made, so a range that is too long leaves no empty folder behind.
  const int32_t vobus = session.timeList().TL_VobuNum;
  if (range.last > vobus) {
    std::fprintf(console.err, "%s: VOBUs %d-%d reach past the end of the time list (%d VOBUs)\n", kName, range.first,
                 range.last, static_cast<int>(vobus));
    return kExitError;
  }
  if (!DirectoryExists(folder) && !MakeAllDirectories(folder)) {
    std::fprintf(console.err, "%s: the folder %s cannot be made\n", kName, folder.c_str());
    return kExitError;
  }
  ui::LongWorkScope work(host, session.Busy, session.AbortReq);
  work.MarkBusy();
  work.OpenProgress("preview pictures");
  // One bitmap serves all pictures. This works because it is written to disk only after a decode
  // that returned kPicture.
  ui::Bitmap bitmap;
  bitmap.Resize(kPreviewWidth, kPreviewHeight);
  // Both ends belong to the range, hence the + 1: VOBUs 3-7 are five pictures. Widening the first
  // operand makes the calculation 64-bit.
  const int64_t count = int64_t{range.last} - range.first + 1;
  int64_t written = 0, missing = 0;
  for (int32_t vobu = range.first; vobu <= range.last; ++vobu) {
    // Pumping comes right before the test of AbortReq, so a cancel taken in here stops the run
    // before the next decode begins. Pictures written in earlier passes stay in the folder.
    host.Pump();
    if (session.AbortReq == 1) {
      work.Finish();
      std::fprintf(console.err, "%s: cancelled; %lld pictures of VOBUs %d-%d are in %s\n", kName,
                   static_cast<long long>(written), range.first, vobu - 1, folder.c_str());
      return kExitError;
    }
    // The position counts the VOBUs already dealt with: for 10-12 it is drawn as 0, 1 and 2 of 3.
    work.DrawProgress(vobu - range.first, count);
    const std::optional<Source> source = VobuSource(session, vobu, console);
    const std::string output = folder + "/" + PreviewImageFileName(vobu);
    // The output name changes with each VOBU and so may its source files, so the comparison is
    // repeated in every pass.
    if (source && IsAnInput(session, output, *source)) {
      // The progress display is closed before the message is printed, as on the other exits that
      // report an error from this loop.
      work.Finish();
      std::fprintf(console.err, "%s: %s is one of the input files\n", kName, output.c_str());
      return kExitError;
    }
    // A VOBU without a usable source is treated like a failed decode, so both end in the same
    // message and the same count.
    const Decoded decoded = source ? DecodeSource(session, host, *source, bitmap, console) : Decoded::kFailed;
    if (decoded == Decoded::kRejected) return kExitError;
    if (decoded == Decoded::kFailed) {
      std::fprintf(console.err, "%s: VOBU %d has no picture; %s is not written\n", kName, vobu, output.c_str());
      ++missing;
      // The next VOBU is tried. The gap shows in the numbering, because files are named by VOBU
      // number and not by a running count.
      continue;
    }
    const PreviewImageResult result = WritePreviewImage(output, bitmap, mode);
    if (result != PreviewImageResult::kOk) {
      work.Finish();
      ui::ShowError(host, PreviewImageFileMessage(result, output));
      return kExitError;
    }
    ++written;
  }
  work.Finish();
  std::fprintf(console.out, "%s: %lld pictures of %d x %d, VOBUs %d-%d\n", folder.c_str(),
               static_cast<long long>(written), PreviewImageWidth(mode), kPreviewHeight, range.first, range.last);
  // One VOBU without a picture is enough for kExitWarnings, whatever number was written.
  return missing != 0 ? kExitWarnings : kExitOk;
}

int RunPreview(const std::vector<std::string>& args, const Console& console) {
  ArgReader reader(args);
  LoadRequest request;
  ReadLoadOptions(reader, request);
  const std::optional<bool> answer = reader.Answer();
  const std::optional<std::string> sectorText = reader.Value("--sector");
  const std::optional<std::string> vobuText = reader.Value("--vobu");
  const std::optional<std::string> vobusText = reader.Value("--vobus");
  const std::optional<std::string> output = reader.Value("-o");
  const std::optional<std::string> modeText = reader.Value("--mode");
  request.files = reader.Positional();

  Usage usage = reader.usage();
  // An unreadable number becomes -1, which the check below refuses, while an omitted --sector
  // means sector 0.
  const int64_t sector = sectorText ? ParseCount(*sectorText).value_or(-1) : 0;
  // 0 stands for both an omitted and an unreadable number, as VOBUs count from 1. The check below
  // therefore also asks whether --vobu was given; "--vobu 0" is refused by the same test.
  const int64_t vobu = vobuText ? ParseCount(*vobuText).value_or(0) : 0;
  const std::optional<VobuRange> range = vobusText ? ParseRange(*vobusText) : std::nullopt;
  const std::optional<PreviewImageMode> mode = modeText ? ParseMode(*modeText) : PreviewImageMode::Aspect43;
  // The meaning of -o depends on --vobus, a folder with it and a file without it, so the message
  // for a missing one is chosen accordingly.
  if (!output) usage.Note(vobusText ? UsageProblem::kNoPreviewFolder : UsageProblem::kNoPreviewOutput);
  if (vobusText && (vobuText || sectorText)) usage.Note(UsageProblem::kVobusWithPosition);
  if (sectorText && vobuText) usage.Note(UsageProblem::kSectorAndVobu);
  if (sector < 0) usage.Note(UsageProblem::kBadSector);
  if (vobuText && vobu < 1) usage.Note(UsageProblem::kBadVobu);
  if (vobusText && !range) usage.Note(UsageProblem::kBadVobus);
  if (!mode) usage.Note(UsageProblem::kBadMode);
  // --vtsi and --seq describe how a load is done, and only --vobu and --vobus load anything, so
  // they are refused with a sector position.
  if (!vobuText && !vobusText && (request.vtsi || request.sequential)) usage.Note(UsageProblem::kLoadWithoutVobu);
  usage.Note(CheckLoadRequest(request));
  // With --vtsi the title set determines the files, so only the other forms need names on the
  // command line.
  if (!request.vtsi && request.files.empty()) usage.Note(UsageProblem::kNoInputFiles);
  if (usage.Found()) return UsageError("preview", usage, console);

  Session session;
  SetUpSession(session, StartSettings::kZero);
  ConsoleHost host(console, answer);

  std::optional<Source> source;
  if (vobuText || vobusText) {
    // The files as one load, as the time list shows them; the VOBU's file continues in the next.
    if (LoadRequested(session, host, request, console.err) != LoadRequestResult::kLoaded) return kExitError;
    // range has a value only when --vobus was given and well formed, so this separates the two
    // loading forms. The folder is made absolute before the picture names are appended to it.
    if (range) return ExportRange(session, host, *range, AbsolutePath(*output), *mode, console);
    // This is the precondition of VobuSource: the time list's length is known only after the load,
    // so the upper end cannot be part of the usage checks.
    if (vobu > session.timeList().TL_VobuNum) {
      std::fprintf(console.err, "%s: VOBU %lld is past the end of the time list (%d VOBUs)\n", kName,
                   static_cast<long long>(vobu), static_cast<int>(session.timeList().TL_VobuNum));
      return kExitError;
    }
    source = VobuSource(session, vobu, console);
    if (!source) return kExitError;
  } else {
    // The usage checks guarantee a first file here, since --vtsi is refused without a VOBU. A
    // second file becomes the continuation, and further ones are not used.
    source =
        Source{AbsolutePath(request.files[0]), request.files.size() > 1 ? AbsolutePath(request.files[1]) : "", sector};
  }

  // source is set on both ways to this line. Testing before the decode means that a refused output
  // costs no work and leaves the input file unchanged.
  if (IsAnInput(session, *output, *source)) {
    std::fprintf(console.err, "%s: %s is one of the input files\n", kName, output->c_str());
    return kExitError;
  }

  ui::Bitmap bitmap;
  // The bitmap has the preview's own size in every mode; the mode takes effect only when the file
  // is written, where 4:3 gives 320 columns and 16:9 gives 427.
  bitmap.Resize(kPreviewWidth, kPreviewHeight);
  // For a single picture, kRejected and kFailed come to the same. DecodeSource has given the
  // message, and no output file is written.
  if (DecodeSource(session, host, *source, bitmap, console) != Decoded::kPicture) return kExitError;
  const PreviewImageResult written = WritePreviewImage(*output, bitmap, *mode);
  if (written != PreviewImageResult::kOk) {
    ui::ShowError(host, PreviewImageFileMessage(written, *output));
    return kExitError;
  }
  std::fprintf(console.out, "%s: %d x %d, sector %lld of %s\n", output->c_str(), PreviewImageWidth(*mode),
               kPreviewHeight, static_cast<long long>(source->sector), source->path.c_str());
  return kExitOk;
}

}  // namespace

const Command kPreviewCommand = {"preview", "save the preview picture of a VOBU or a sector as a BMP file", kHelp,
                                 RunPreview};

}  // namespace nemra::cli
