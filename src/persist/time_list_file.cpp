/*
 * Does the reading, checking and writing behind both time list and project files, and carries out
 * the commands that open and save a time list. A save puts magic, raw block and text lines into an
 * AtomicFile and commits last. A read runs through the ReadBlockFile template: OpenBlockFile
 * checks the magic, a soundness test vets the block, SplitStoredLines cuts the text and
 * ReplaceLines fills the list. That order matters, because the number of lines to expect comes
 * from the block itself.
 */
#include "persist/time_list_file.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "persist/block_file.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/file_id.h"
#include "platform/fs.h"
#include "ui/translate.h"
#include "workspace/display_text.h"
#include "workspace/path_field.h"
#include "workspace/session.h"
#include "workspace/session_inputs.h"

namespace nemra {

namespace {

constexpr size_t kMaxStoredLine = TimeListLines::kMaxLineLength;
constexpr char kTimeListNoun[] = "タイムリスト";

// The cast keeps bytes from 0x80 up out of the first test where char is signed, so multibyte text
// passes. Tab and '\r' do count as control bytes, which means a line ended by "\r\n" is refused.
bool IsControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

bool IsSize(double bytes) { return std::isfinite(bytes) && bytes >= 0; }

// Marks name VOBUs of the list; with an empty list they still index inside the tables, one
// slot kept for the VOBU after the E mark.
bool MarksInRange(const TimeListBlock& tl) {
  const int32_t s = tl.TL_StartMark, e = tl.TL_EndMark;
  // With 10 VOBUs, marks 3 and 9 pass while an E mark of 10 fails. The order of the two marks is
  // only required when the list has VOBUs.
  if (tl.TL_VobuNum > 0) return 0 <= s && s <= e && e < tl.TL_VobuNum;
  return 0 <= s && s < kVobuSlots - 1 && 0 <= e && e < kVobuSlots - 1;
}

// Reads entry n as well as the n entries of the list, so the caller must first have made sure that
// TL_VobuNum is below kVobuSlots.
bool VobusInRange(const TimeListBlock& tl) {
  const int32_t n = tl.TL_VobuNum;
  if (n == 0) return true;  // a failed load leaves stale entries behind; nothing reads them
  if (tl.TL_FileNum < 1) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (tl.TL_VobuFileNo[i] >= tl.TL_FileNum || tl.TL_VobuSector[i] < 0) return false;
  }
  // The sentinel: the VOBU after the last one lies behind the last file.
  return tl.TL_VobuFileNo[n] == tl.TL_FileNum && tl.TL_VobuSector[n] >= 0;
}

// A failed save never touches the file it was to replace; say so when there is one.
std::string OldFileNote(const std::string& path) {
  // The messages can be asked for without a path; the note is then left out.
  return !path.empty() && FileExists(path) ? ui::Translate(ui::kOldFileKeptNote) : "";
}

void RefreshInputLabels(Session& s) {
  const TimeListBlock& tl = s.timeList();
  s.labels.startMark = StartMarkLabel(tl.TL_StartMark);
  s.labels.endMark = EndMarkLabel(tl.TL_EndMark);
  s.labels.inputSize = FormatGbSize(InputTotalBytes(tl));
}

}  // namespace

// Tells a file of another version from a foreign one by comparing the parts around the four
// version digits. For "TIM", a magic of "NEMRAWARE0231TIM" gives kOtherVersion, while
// "NEMRAWARE0232PRJ" gives kOtherKind. The bytes carry no NUL, hence memcmp with fixed sizes.
MagicMatch CompareFormatMagic(const char (&bytes)[kFormatMagicSize], const char* kind) {
  const std::array<char, kFormatMagicSize> magic = BuildFormatMagic(kind);
  if (std::memcmp(bytes, magic.data(), kFormatMagicSize) == 0) return MagicMatch::kMatch;
  constexpr size_t kKindAt = kFormatMagicSize - kFormatKindSize;
  const bool prefix = std::memcmp(bytes, magic.data(), kFormatMagicPrefix.size()) == 0;
  const bool sameKind = std::memcmp(bytes + kKindAt, magic.data() + kKindAt, kFormatKindSize) == 0;
  // An all-NUL magic (a kind that is not three letters) matches nothing.
  if (!prefix || !sameKind || magic[0] == '\0') return MagicMatch::kOtherKind;
  return MagicMatch::kOtherVersion;
}

// The counts are checked first because the later checks use them as loop limits and table indexes.
// TL_VobuNum must stay below kVobuSlots, not just reach it, to leave room for the sentinel entry.
bool IsSoundTimeListBlock(const TimeListBlock& tl) {
  if (tl.TL_FileNum < 0 || tl.TL_FileNum > kMaxInputFiles) return false;
  if (tl.TL_VobuNum < 0 || tl.TL_VobuNum >= kVobuSlots) return false;
  if (tl.TL_ChapterSectorNum < 0 || tl.TL_ChapterSectorNum > kMaxChapterSectors) return false;
  if (!MarksInRange(tl) || !VobusInRange(tl)) return false;
  for (int32_t j = 0; j < tl.TL_FileNum; ++j) {
    if (!IsSize(tl.TL_FSize[j])) return false;
  }
  return true;
}

// The text carries no count of its own: a reader expects TL_VobuNum lines, so the list must hold
// that many when it is saved. The 25 only sizes the reservation; longer lines make the string
// grow.
std::string StoredLinesText(const TimeListLines& lines) {
  std::string text;
  text.reserve(lines.Count() * 25);
  for (size_t i = 0; i < lines.Count(); ++i) {
    text += lines.Item(i);
    text += '\n';
  }
  return text;
}

// The extra byte per line is its '\n'. Without the test, a negative count would turn into a huge
// size in the cast.
size_t MaxStoredLinesSize(int32_t count) { return count > 0 ? static_cast<size_t>(count) * (kMaxStoredLine + 1) : 0; }

// The results are views into `text`, which must outlive them. Whatever follows the last expected
// line break is ignored. With count 2, "ab\ncd" yields "ab", then finds no second break and
// returns kReadError; `lines` keeps what was accepted up to then.
WorkspaceFileResult SplitStoredLines(std::string_view text, int32_t count, std::vector<std::string_view>& lines) {
  lines.clear();
  if (count <= 0) return WorkspaceFileResult::kOk;
  lines.reserve(static_cast<size_t>(count));
  size_t at = 0;
  for (int32_t i = 0; i < count; ++i) {
    const size_t end = text.find('\n', at);
    const size_t length = (end == std::string_view::npos ? text.size() : end) - at;
    // Tested before the missing break, so an overlong run without any '\n' is reported as a bad
    // format and not as a file cut short.
    if (length > kMaxStoredLine) return WorkspaceFileResult::kBadFormat;
    if (end == std::string_view::npos) return WorkspaceFileResult::kReadError;  // the file ends early
    const std::string_view line = text.substr(at, length);
    for (char c : line) {
      if (IsControlByte(c)) return WorkspaceFileResult::kBadFormat;
    }
    lines.push_back(line);
    at = end + 1;
  }
  return WorkspaceFileResult::kOk;
}

// The views must not point into `lines` itself, because it is cleared before they are copied.
void ReplaceLines(TimeListLines& lines, const std::vector<std::string_view>& stored) {
  lines.Clear();
  lines.Reserve(stored.size());
  for (std::string_view line : stored) lines.Append(line);  // every line fits: SplitStoredLines checked
}

// "/a/b/x.tim" opens the dialog in "/a/b/" with "x.tim" filled in. A last path without a slash is
// treated like none: the dialog starts in programDir with the pattern.
ui::FileDialogRequest WorkspaceFileDialog(const std::string& lastPath, const std::string& programDir,
                                          const char* filter, const char* extension) {
  ui::FileDialogRequest request;
  request.filter = filter;
  request.defaultExt = extension;
  const size_t slash = lastPath.rfind('/');
  if (lastPath.empty() || slash == std::string::npos) {
    request.initialDir = programDir;
    request.defaultName = std::string("*.") + extension;
  } else {
    request.initialDir = lastPath.substr(0, slash + 1);
    request.defaultName = lastPath.substr(slash + 1);
  }
  return request;
}

std::string PathTooLongMessage(const std::string& path) { return path + "\n" + kPathTooLongMessage; }

WorkspaceFileResult WriteBlockFile(const std::string& path, const char* magic, const void* block, size_t size,
                                   const TimeListLines& lines) {
  AtomicFile file = AtomicFile::Begin(path);
  if (!file) return WorkspaceFileResult::kCannotCreate;
  const std::string text = StoredLinesText(lines);
  // The order of the writes is the file layout. The chain stops at the first failure, so Commit is
  // reached only when all three parts were written.
  if (!file.Write(magic, kFormatMagicSize) || !file.Write(block, size) || !file.Write(text.data(), text.size()) ||
      !file.Commit())
    return WorkspaceFileResult::kWriteError;  // the old file, if any, is as it was
  return WorkspaceFileResult::kOk;
}

WorkspaceFileResult OpenBlockFile(const std::string& path, const char* kind, File& file) {
  file = File::Open(path, FileMode::Read);
  if (!file.IsOpen()) return WorkspaceFileResult::kCannotOpen;
  char magic[kFormatMagicSize];
  // Reading the magic also moves the file to the start of the block, where ReadBlockFile goes on.
  if (file.Read(magic, sizeof magic) != sizeof magic) return WorkspaceFileResult::kReadError;
  switch (CompareFormatMagic(magic, kind)) {
    case MagicMatch::kMatch:
      return WorkspaceFileResult::kOk;
    case MagicMatch::kOtherKind:
      return WorkspaceFileResult::kBadFormat;
    case MagicMatch::kOtherVersion:
      return WorkspaceFileResult::kOtherVersion;
  }
  return WorkspaceFileResult::kBadFormat;
}

WorkspaceFileResult WriteTimeListFile(const std::string& path, const TimeListBlock& tl, const TimeListLines& lines) {
  return WriteBlockFile(path, kTimeListMagic, &tl, sizeof tl, lines);
}

// Uses ReadBlockFile's default kZero: once the magic has matched, a failure clears both `tl` and
// `lines`.
WorkspaceFileResult ReadTimeListFile(const std::string& path, TimeListBlock& tl, TimeListLines& lines) {
  return ReadBlockFile(path, "TIM", tl, lines, IsSoundTimeListBlock,
                       [](const TimeListBlock& block) { return block.TL_VobuNum; });
}

std::string BlockFileMessage(WorkspaceFileResult result, const std::string& path, const std::string& japaneseNoun) {
  const std::string noun = ui::Translate(japaneseNoun);
  switch (result) {
    case WorkspaceFileResult::kOk:
    case WorkspaceFileResult::kBusy:
    case WorkspaceFileResult::kCancelled:
      return {};
    case WorkspaceFileResult::kPathTooLong:
      return PathTooLongMessage(path);
    case WorkspaceFileResult::kCannotOpen:
      return noun + ui::Translate("ファイルが開けません.");
    case WorkspaceFileResult::kReadError:
      return noun + ui::Translate("の読み込みでエラーが発生しました.");
    case WorkspaceFileResult::kBadFormat:
      return noun + ui::Translate("の形式が異常です.");
    case WorkspaceFileResult::kOtherVersion:
      return noun + ui::Translate("の形式が異常です.\n異なるバージョンの") + noun + ui::Translate("は使用できません.");
    case WorkspaceFileResult::kCannotCreate:
      return noun + ui::Translate("ファイルが作成できません.") + OldFileNote(path);
    case WorkspaceFileResult::kWriteError:
      return noun + ui::Translate("の書き込みでエラーが発生しました.") + OldFileNote(path);
    case WorkspaceFileResult::kTargetIsInput:
      return InputOverwriteMessage(path);
  }
  return {};
}

WorkspaceFileResult ChooseBlockFile(ui::Host& host, bool save, char (&field)[kPathFieldSize],
                                    const std::string& programDir, const char* filter, const char* extension,
                                    const std::string& noun, std::string& path,
                                    const std::vector<std::string>& inputs) {
  const ui::FileDialogRequest request = WorkspaceFileDialog(FieldText(field), programDir, filter, extension);
  const auto chosen = save ? host.FileSaveDialog(request) : host.FileOpenDialog(request);
  if (!chosen) return WorkspaceFileResult::kCancelled;
  path = *chosen;
  // Must come before SetFieldText, so that a refused target does not become the remembered path.
  // When opening, `inputs` is left empty by the callers.
  if (SameFileAsAny(path, inputs)) {
    ui::ShowError(host, BlockFileMessage(WorkspaceFileResult::kTargetIsInput, path, noun));
    return WorkspaceFileResult::kTargetIsInput;
  }
  if (!SetFieldText(field, path)) {
    ui::ShowError(host, BlockFileMessage(WorkspaceFileResult::kPathTooLong, path, noun));
    return WorkspaceFileResult::kPathTooLong;
  }
  return WorkspaceFileResult::kOk;
}

void ReportBlockFileSaved(ui::Host& host, WorkspaceFileResult result, const std::string& path, const std::string& noun,
                          const char* savedText) {
  if (result == WorkspaceFileResult::kOk) {
    ui::ShowInfo(host, savedText);
  } else {
    ui::ShowError(host, BlockFileMessage(result, path, noun));
  }
}

std::string TimeListFileMessage(WorkspaceFileResult result, const std::string& path) {
  return BlockFileMessage(result, path, kTimeListNoun);
}

WorkspaceFileResult OpenTimeList(Session& s, ui::Host& host) {
  if (s.Busy == 1) return WorkspaceFileResult::kBusy;
  std::string path;
  if (const WorkspaceFileResult chosen =
          ChooseBlockFile(host, false, s.project().TimFName, s.programDir, kTimeListFilter, "tim", kTimeListNoun, path);
      chosen != WorkspaceFileResult::kOk)
    return chosen;
  const WorkspaceFileResult result = ReadTimeListFile(path, s.timeList(), s.lines);
  // There is no early return on failure, unlike in OpenProject: the failed read may have zeroed
  // the list, and the steps below must then still run.
  if (result != WorkspaceFileResult::kOk) ui::ShowError(host, TimeListFileMessage(result, path));
  // A VTSI title chosen for the last load does not name the cells of a stored list.
  s.vtsiTitle = {};
  // The labels follow the block, whether it was replaced, emptied or left as it was.
  RefreshInputLabels(s);
  return result;
}

WorkspaceFileResult SaveTimeList(Session& s, ui::Host& host) {
  if (s.Busy == 1) return WorkspaceFileResult::kBusy;
  std::string path;
  if (const WorkspaceFileResult chosen =
          ChooseBlockFile(host, true, s.project().TimFName, s.programDir, kTimeListFilter, "tim", kTimeListNoun, path,
                          SessionInputFiles(s));
      chosen != WorkspaceFileResult::kOk)
    return chosen;
  // TimFName was set when the file was chosen and is not put back if the write fails, so the next
  // dialog starts from the same path.
  const WorkspaceFileResult result = WriteTimeListFile(path, s.timeList(), s.lines);
  ReportBlockFileSaved(host, result, path, kTimeListNoun, kTimeListSaved);
  return result;
}

}  // namespace nemra
