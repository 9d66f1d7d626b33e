/*
 * Finds the recorder's manager, reads it and reports failures to the user. LoadVrManager prefers a
 * file beside the input and, for a disc image, otherwise searches the image itself; both ways end
 * in one read into the caller's buffer. ReadVrManager runs this on the session's I/O buffer, has
 * the bytes parsed and fills the chapter mark table, or shows the message for the result.
 */
#include "dvdvr/vr_manager_reader.h"

#include <algorithm>
#include <span>

#include "format/nav_pack.h"
#include "format/vr_mangr.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "ui/host.h"
#include "ui/translate.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr char kManagerName[] = "VR_MANGR.IFO";
constexpr size_t kSearchBlock = 16u << 20;

// The image from its start, sector by sector, up to the manager's sector (the file is left
// there) or the first MPEG pack.
VrManagerResult SeekManagerInImage(File& image, uint8_t* buffer, size_t capacity) {
  // Rounded down to whole sectors so that no sector straddles two reads: a capacity of 5000 gives
  // 4096. The buffer must hold at least one sector.
  const size_t block = std::min(capacity, kSearchBlock) / kSectorSize * kSectorSize;
  int64_t sector = 0;
  for (;;) {
    const size_t got = image.Read(buffer, block);
    const size_t sectors = got / kSectorSize;
    for (size_t s = 0; s < sectors; ++s, ++sector) {
      const uint8_t* p = buffer + s * kSectorSize;
      if (IsVrManager(std::span<const uint8_t>(p, kSectorSize))) {
        // The block read has moved the file position beyond the manager, so it is set back. The
        // sector count runs on across blocks: sector 300 gives byte 614400.
        return image.Seek(sector * int64_t{kSectorSize}, 0) ? VrManagerResult::kRead : VrManagerResult::kImageSeekError;
      }
      if (IsPack(p)) return VrManagerResult::kNotDetected;
    }
    // The search ends at the end of the file; the read that follows meets it.
    if (got < block) return VrManagerResult::kRead;
  }
}

}  // namespace

std::string VrManagerMessage(VrManagerResult result, const std::string& imagePath) {
  switch (result) {
    case VrManagerResult::kRead:
      return "VR_MANGR.IFOを読み込みました.";
    case VrManagerResult::kNotFound:
      return "VR_MANGR.IFOが見つかりません.";
    case VrManagerResult::kCannotOpen:
      return "VR_MANGR.IFOが開けません.";
    case VrManagerResult::kImageCannotOpen:
      return imagePath + ui::Translate(" が開けません.");
    case VrManagerResult::kImageSeekError:
      return imagePath + ui::Translate(" の読み込みでエラーが発生しました（シークエラー）.");
    case VrManagerResult::kNotDetected:
      return imagePath + ui::Translate(" の読み込みでエラーが発生しました（VR_MANGR.IFO検出失敗）.");
    case VrManagerResult::kUnreadable:
      return "VR_MANGR.IFOの読み込みでエラーが発生しました.";
    case VrManagerResult::kParseError:
      break;
  }
  return "VR_MANGR.IFOの形式が異常です（解析エラー）.";
}

// The name is matched without regard to case; when nothing matches, the plain name is returned, so
// the path need not exist.
std::string VrManagerPathBeside(const std::string& input) {
  const std::string folder = ParentFolder(input);
  if (std::optional<std::string> found = ResolveNoCase(folder, kManagerName)) return *found;
  return folder + kManagerName;
}

VrManagerBytes LoadVrManager(const std::string& input, bool discImage, uint8_t* buffer, size_t capacity) {
  const std::string beside = VrManagerPathBeside(input);
  File f;
  if (FileExists(beside)) f = File::Open(beside, FileMode::Read);
  if (!f) {
    // The file handle is empty both for a missing and for an unopenable file; asking again tells
    // the two apart. For a disc image either case leads to the search instead.
    if (!discImage) return {FileExists(beside) ? VrManagerResult::kCannotOpen : VrManagerResult::kNotFound, 0};
    f = File::Open(input, FileMode::Read);
    if (!f) return {VrManagerResult::kImageCannotOpen, 0};
    const VrManagerResult found = SeekManagerInImage(f, buffer, capacity);
    if (found != VrManagerResult::kRead) return {found, 0};
  }
  // Starts at the manager in both cases and takes at most capacity bytes. An image that ended with
  // neither manager nor pack is already at its end, so it gives 0 bytes here and becomes
  // kUnreadable.
  const size_t got = f.Read(buffer, capacity);
  if (got == 0) return {VrManagerResult::kUnreadable, 0};
  return {VrManagerResult::kRead, got};
}

VrManagerResult ReadVrManager(Session& session, ui::Host& host, ChapterMarkTable& table) {
  // Cleared before anything can fail, so an error leaves no marks of an earlier input behind.
  table.Clear();
  const SettingsRecord& st = session.settings();
  const std::string input = FieldText(st.ST_VroInput);
  const VrManagerBytes bytes = LoadVrManager(input, st.ST_DiscImage != 0, session.ioBuffer(), kIoBufferSize);
  VrManagerResult result = bytes.result;
  if (result == VrManagerResult::kRead) {
    // Only the bytes actually read are passed on, as the rest of the buffer may hold older data.
    // The parsed manager keeps its own copies.
    const std::optional<VrManager> manager = ParseVrManager(std::span<const uint8_t>(session.ioBuffer(), bytes.size));
    if (manager)
      FillChapterMarks(*manager, table);
    else
      result = VrManagerResult::kParseError;
  }
  if (result != VrManagerResult::kRead) ui::ShowError(host, VrManagerMessage(result, input));
  return result;
}

}  // namespace nemra
