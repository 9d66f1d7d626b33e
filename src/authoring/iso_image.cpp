/*
 * Makes one ISO image from a finished DVD-Video output folder by running an external program.
 * CheckIsoTarget first judges the image path and looks for the tool; WriteIsoImage then builds a
 * temporary tree of links to the disc files, runs the tool on that tree and commits the result.
 * The tool writes to the temporary of an AtomicFile, which is committed once the program has
 * exited with code 0. What the program printed comes back through toolOutput, and IsoImageMessage
 * quotes its last line when the run failed.
 */
#include "authoring/iso_image.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "authoring/run_output.h"
#include "platform/atomic_file.h"
#include "platform/exec_path.h"
#include "platform/file_id.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "ui/translate.h"
#include "workspace/session_inputs.h"

namespace nemra {
namespace {

constexpr char kToolPackage[] = "genisoimage";
constexpr size_t kMaxVolumeLabel = 32;  // the ISO 9660 volume identifier
constexpr char kDefaultLabel[] = "DVD_VIDEO";

// "/home/u/a.iso" gives "/home/u"; "/a.iso" and a name without a slash both give "/".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Trailing white space goes first, or a final newline would make the last line empty. Splitting at
// '\r' as well as '\n' picks the newest text of a line redrawn in place: "a\rb\n" gives "b".
std::string LastLine(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  const size_t start = text.find_last_of("\r\n");
  return start == std::string::npos ? text : text.substr(start + 1);
}

// The last " 12.34% done" genisoimage printed, in per mille; -1 when there is none yet.
int PerMilleDone(const std::string& output) {
  const size_t mark = output.rfind("% done");
  if (mark == std::string::npos) return -1;
  size_t start = mark;
  // Walks back over the number before the mark: in " 12.34% done" it stops at the space, leaving
  // "12.34", which is returned as 123 because the cast below cuts off the rest.
  while (start > 0 && (std::isdigit(static_cast<unsigned char>(output[start - 1])) || output[start - 1] == '.'))
    --start;
  if (start == mark) return -1;
  const double percent = std::strtod(output.substr(start, mark - start).c_str(), nullptr);
  if (!(percent >= 0)) return -1;
  return percent >= 100 ? 1000 : static_cast<int>(percent * 10);
}

// A folder under the temporary folder holding VIDEO_TS/ with a link to each disc file and an
// empty AUDIO_TS/, as the tool wants its DVD-Video root; taken away again on destruction.
class ImageRoot {
 public:
  // ok_ is set at the very end, so a return at a failed step leaves it false, while root_ and
  // links_ already tell the destructor what there is to take away.
  ImageRoot(const std::string& outDir, int titles) : root_(MakeTemporaryFolder()) {
    if (root_.empty()) return;
    if (!MakeFolder(root_ + "/VIDEO_TS") || !MakeFolder(root_ + "/AUDIO_TS")) return;
    for (const std::string& name : ListRunOutput(outDir, titles)) {
      const std::string link = root_ + "/VIDEO_TS/" + name;
      // Nothing is put between outDir and the name, so outDir must end in '/'.
      if (!MakeSymbolicLink(outDir + name, link)) return;
      links_.push_back(link);
    }
    // A folder without a single disc file counts as a failure, so the tool is not run on an empty
    // VIDEO_TS.
    ok_ = !links_.empty();
  }
  // Works from the inside out: the links, the two folders, then the root. After a constructor that
  // stopped early, links_ holds just the links that were made.
  ~ImageRoot() {
    if (root_.empty()) return;
    for (const std::string& link : links_) RemoveFile(link);
    RemoveFolder(root_ + "/VIDEO_TS");
    RemoveFolder(root_ + "/AUDIO_TS");
    RemoveFolder(root_);
  }
  // A copy would remove the same tree in its destructor while the other object still needs it.
  ImageRoot(const ImageRoot&) = delete;
  ImageRoot& operator=(const ImageRoot&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return root_; }

 private:
  std::string root_;
  std::vector<std::string> links_;
  bool ok_ = false;
};

}  // namespace

// `path` matters for kWritten and kCannotCreate, `toolOutput` for kToolFailed; the other results
// have fixed texts.
std::string IsoImageMessage(IsoImageResult result, const std::string& path, const std::string& toolOutput) {
  switch (result) {
    case IsoImageResult::kWritten:
      return path + ui::Translate(" を作成しました.");
    case IsoImageResult::kNoTool:
      return std::string(
                 ui::Translate("ISOイメージを作成するプログラム（genisoimage）が見つかりません.\nパッケージ ")) +
             kToolPackage + ui::Translate(" をインストールしてください.");
    case IsoImageResult::kNoName:
      return "出力先フォルダがルートのため、ISOイメージファイルの名前が決められません.";
    case IsoImageResult::kNotFullPath:
      return "ISOイメージファイルはフルパスで指定してください.";
    case IsoImageResult::kInsideOutputFolder:
      return "ISOイメージファイルは出力先フォルダの中には作成できません.";
    case IsoImageResult::kIsInput:
      return "ISOイメージファイルが入力データと同じです.";
    case IsoImageResult::kCannotCreate:
      return path + ui::Translate(" が作成できません.");
    case IsoImageResult::kToolFailed: {
      std::string text = "ISOイメージの作成に失敗しました.";
      const std::string line = LastLine(toolOutput);
      if (!line.empty()) text += "\n" + line;
      return text;
    }
    case IsoImageResult::kCancelled:
      return "ISOイメージの作成を中止しました.";
  }
  return {};
}

std::string FindIsoTool() {
  for (const char* tool : {"genisoimage", "mkisofs"}) {
    std::string path = FindExecutable(tool);
    if (!path.empty()) return path;
  }
  return {};
}

std::string IsoPathBeside(const std::string& outDir) {
  std::string folder = outDir;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The loop above stops at one character, so "///" arrives here as "/" and gives no name.
  if (folder.empty() || folder == "/") return {};
  return folder + ".iso";
}

// The first check that fails decides the message the user sees, so the order matters: the form of
// the path, then its place, then the tool.
IsoImageResult CheckIsoTarget(const ContentsTables& dc, const std::string& outDir, const std::string& isoPath) {
  if (isoPath.empty()) return IsoImageResult::kNoName;
  // An absolute path also keeps the tool from reading the name as one of its options.
  if (isoPath.front() != '/' || isoPath.back() == '/' || DirectoryExists(isoPath)) return IsoImageResult::kNotFullPath;
  // Folder ids are compared instead of text, so another spelling of outDir is still recognised.
  if (RealFolderId(isoPath) == GetFileId(outDir) || GetFileId(FolderOf(isoPath)) == GetFileId(outDir))
    return IsoImageResult::kInsideOutputFolder;
  const std::vector<std::string> sources = ContentsSourceFiles(dc);
  if (SameFileAsAny(isoPath, sources)) return IsoImageResult::kIsInput;
  // Something that exists but is not a regular file is refused; a path where nothing exists yet
  // passes.
  if (Stat(isoPath) && !FileExists(isoPath)) return IsoImageResult::kCannotCreate;
  if (!DirectoryExists(FolderOf(isoPath))) return IsoImageResult::kCannotCreate;
  if (FindIsoTool().empty()) return IsoImageResult::kNoTool;
  // Here kWritten means that no check failed; nothing has been written yet.
  return IsoImageResult::kWritten;
}

// "/home/u/My Disc.v2.iso" gives "MY_DISC_V2": the folder and the last extension go, and the space
// and the inner dot become '_'.
std::string IsoVolumeLabel(const std::string& isoPath) {
  std::string name = isoPath.substr(isoPath.rfind('/') + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  std::string label;
  for (const char c : name) {
    if (label.size() == kMaxVolumeLabel) break;
    const auto u = static_cast<unsigned char>(c);
    // The test for u < 0x80 keeps out letters that a locale may add above ASCII, so each byte of a
    // multi-byte UTF-8 character becomes its own '_'.
    label.push_back(std::isalnum(u) && u < 0x80 ? static_cast<char>(std::toupper(u)) : '_');
  }
  // True for an empty label too, and for a name written wholly in non-ASCII characters, which
  // would otherwise give a row of underscores.
  if (label.find_first_not_of('_') == std::string::npos) return kDefaultLabel;
  return label;
}

IsoImageResult WriteIsoImage(const std::string& outDir, int titles, const std::string& isoPath,
                             const std::function<bool(int perMille)>& progress, std::string& toolOutput) {
  toolOutput.clear();
  const std::string tool = FindIsoTool();
  if (tool.empty()) return IsoImageResult::kNoTool;
  // Must live until the program has ended, since its destructor takes away the links the program
  // reads.
  const ImageRoot root(outDir, titles);
  if (!root.ok()) return IsoImageResult::kCannotCreate;
  AtomicFile image = AtomicFile::Begin(isoPath);
  if (!image) return IsoImageResult::kCannotCreate;

  // -f: the root holds links to the disc files; every path is absolute, so none reads as an option.
  const std::vector<std::string> argv = {tool, "-dvd-video",      "-udf",     "-f", "-V", IsoVolumeLabel(isoPath),
                                         "-o", image.temporary(), root.path()};
  // progress gets -1 until the first percentage has been printed. Without a progress function the
  // run is not stopped from here.
  const ProcessOutcome run =
      RunProcess(argv, [&](const std::string& output) { return !progress || progress(PerMilleDone(output)); });
  // Stored before the outcome is judged, so a failed run still has its last line for the message.
  toolOutput = run.output;
  switch (run.end) {
    case ProcessEnd::kStopped:
      return IsoImageResult::kCancelled;
    case ProcessEnd::kNotStarted:
      return IsoImageResult::kNoTool;
    case ProcessEnd::kSignalled:
      return IsoImageResult::kToolFailed;
    case ProcessEnd::kExited:
      break;
  }
  // The exit code is looked at only after a normal exit; the other ways to end have returned
  // above.
  if (run.exitCode != 0) return IsoImageResult::kToolFailed;
  if (!image.Commit()) return IsoImageResult::kCannotCreate;
  return IsoImageResult::kWritten;
}

}  // namespace nemra
