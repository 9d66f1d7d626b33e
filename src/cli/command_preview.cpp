// nemra-cli preview: the preview picture at a VOBU or a sector, saved as the program's
// "ﾌﾟﾚﾋﾞｭｰ画像保存" saves it.
#include <algorithm>
#include <charconv>

#include "cli/arg_reader.h"
#include "cli/command.h"
#include "cli/command_session.h"
#include "cli/console_host.h"
#include "cli/load_request.h"
#include "platform/file_id.h"
#include "platform/fs.h"
#include "preview/decode_picture_at.h"
#include "preview/picture_decode.h"
#include "preview/preview_image.h"
#include "workspace/path_field.h"
#include "workspace/session.h"
#include "workspace/session_inputs.h"

namespace nemra::cli {
namespace {

constexpr char kName[] = "nemra-cli preview";

constexpr char kHelp[] =
    "usage: nemra-cli preview FILE... [--sector N | --vobu N] -o OUT.bmp [--mode 4:3|16:9|raw]\n"
    "       nemra-cli preview --vtsi PATH/VTS_xx_0.IFO [--by-cell] --vobu N -o OUT.bmp [--mode ...]\n"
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
    "  -o OUT.bmp  the file to write; an existing one is replaced\n"
    "  --mode M    4:3 (the default, the first of the save commands), 16:9 or raw\n"
    "\n"
    "A position where no picture completes, a decode error or an output that cannot be\n"
    "written gives a message and exit status 2.\n";

std::optional<int64_t> ParseCount(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
  return value;
}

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
  std::string path, continuation;
  int64_t sector = 0;
};

int RunPreview(const std::vector<std::string>& args, const Console& console) {
  ArgReader reader(args);
  LoadRequest request;
  ReadLoadOptions(reader, request);
  const std::optional<bool> answer = reader.Answer();
  const std::optional<std::string> sectorText = reader.Value("--sector");
  const std::optional<std::string> vobuText = reader.Value("--vobu");
  const std::optional<std::string> output = reader.Value("-o");
  const std::optional<std::string> modeText = reader.Value("--mode");
  request.files = reader.Positional();

  Usage usage = reader.usage();
  const int64_t sector = sectorText ? ParseCount(*sectorText).value_or(-1) : 0;
  const int64_t vobu = vobuText ? ParseCount(*vobuText).value_or(0) : 0;
  const std::optional<PreviewImageMode> mode = modeText ? ParseMode(*modeText) : PreviewImageMode::Aspect43;
  if (!output) usage.Note(UsageProblem::kNoPreviewOutput);
  if (sectorText && vobuText) usage.Note(UsageProblem::kSectorAndVobu);
  if (sector < 0) usage.Note(UsageProblem::kBadSector);
  if (vobuText && vobu < 1) usage.Note(UsageProblem::kBadVobu);
  if (!mode) usage.Note(UsageProblem::kBadMode);
  if (!vobuText && (request.vtsi || request.sequential)) usage.Note(UsageProblem::kLoadWithoutVobu);
  usage.Note(CheckLoadRequest(request));
  if (!request.vtsi && request.files.empty()) usage.Note(UsageProblem::kNoInputFiles);
  if (usage.Found()) return UsageError("preview", usage, console);

  Session session;
  SetUpSession(session, StartSettings::kZero);
  ConsoleHost host(console, answer);

  Source source;
  if (vobuText) {
    // The files as one load, as the time list shows them; the VOBU's file continues in the next.
    if (LoadRequested(session, host, request, console.err) != LoadRequestResult::kLoaded) return kExitError;
    const TimeListBlock& tl = session.timeList();
    const int files = std::min(tl.TL_FileNum, kMaxInputFiles);
    if (vobu > tl.TL_VobuNum) {
      std::fprintf(console.err, "%s: VOBU %lld is past the end of the time list (%d VOBUs)\n", kName,
                   static_cast<long long>(vobu), static_cast<int>(tl.TL_VobuNum));
      return kExitError;
    }
    const size_t i = static_cast<size_t>(vobu - 1);
    const int f = tl.TL_VobuFileNo[i];
    if (f >= files) {
      std::fprintf(console.err, "%s: VOBU %lld names no loaded file\n", kName, static_cast<long long>(vobu));
      return kExitError;
    }
    source.path = FieldText(tl.TL_FName[f]);
    if (f + 1 < files) source.continuation = FieldText(tl.TL_FName[f + 1]);
    source.sector = tl.TL_VobuSector[i];
  } else {
    source.path = AbsolutePath(request.files[0]);
    if (request.files.size() > 1) source.continuation = AbsolutePath(request.files[1]);
    source.sector = sector;
  }

  const std::vector<std::string> read = {source.path, source.continuation};
  if (IsSessionInput(session, *output) || SameFileAsAny(*output, read)) {
    std::fprintf(console.err, "%s: %s is one of the input files\n", kName, output->c_str());
    return kExitError;
  }

  ui::Bitmap bitmap;
  bitmap.Resize(kPreviewWidth, kPreviewHeight);
  const DecodeResult decoded = DecodePictureAt(session, host, source.path, source.continuation, source.sector, bitmap);
  if (decoded == DecodeResult::kRejected) {
    std::fprintf(console.err, "%s: the stream's pictures are 240 lines or less, which the preview does not show\n",
                 kName);
    return kExitError;
  }
  if (decoded != DecodeResult::kFinished) return kExitError;  // the decode has said why
  if (!PictureConverted(*session.previewDecoder)) {
    std::fprintf(console.err, "%s: no picture at sector %lld of %s\n", kName, static_cast<long long>(source.sector),
                 source.path.c_str());
    return kExitError;
  }
  const PreviewImageResult written = WritePreviewImage(*output, bitmap, *mode);
  if (written != PreviewImageResult::kOk) {
    ui::ShowError(host, PreviewImageFileMessage(written, *output));
    return kExitError;
  }
  std::fprintf(console.out, "%s: %d x %d, sector %lld of %s\n", output->c_str(), PreviewImageWidth(*mode),
               kPreviewHeight, static_cast<long long>(source.sector), source.path.c_str());
  return kExitOk;
}

}  // namespace

const Command kPreviewCommand = {"preview", "save the preview picture of a VOBU or a sector as a BMP file", kHelp,
                                 RunPreview};

}  // namespace nemra::cli
