#include "input/range_playback.h"

#include <algorithm>
#include <cmath>

#include "format/nav_pack.h"
#include "input/marks.h"
#include "input/playback_copy_scope.h"
#include "platform/locked_file.h"
#include "ui/dialog.h"
#include "ui/host.h"
#include "ui/translate.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr char kNoInput[] = "入力データがありません.";
constexpr char kNoSelection[] = "範囲が選択されていません.";
constexpr char kEndOfInput[] = "ファイルの終端です.";
constexpr char kSelectionTooLarge[] = "選択範囲が大き過ぎます（>1GB）.";
constexpr char kSizeError[] = "作業用ファイルサイズの計算でエラーが発生しました.";
constexpr char kCannotOpen[] = "ファイルが開けません.";
constexpr char kSeekError[] = "表示位置指定が正しくありません（シークエラー）.";
constexpr char kWriteError[] = "作業用ファイルの書き込みでエラーが発生しました.";

constexpr int64_t kSector = static_cast<int64_t>(kSectorSize);
// Larger than any file the loader accepts; keeps every sum of sizes far from overflowing.
constexpr double kMaxFileBytes = 1099511627776.0;

// A TL_FSize value as a byte count; -1 when it is none (a time list read from a file may hold
// anything).
int64_t FileBytes(const TimeListBlock& tl, int32_t file) {
  const double bytes = tl.TL_FSize[file];
  // Tested before the cast, because converting a NaN or an out-of-range double to an integer is
  // undefined.
  if (!std::isfinite(bytes) || bytes < 0 || bytes > kMaxFileBytes) return -1;
  return static_cast<int64_t>(bytes);
}

// "作業用ファイルが作成できません(%s)." with the name tried last.
std::string CannotCreateText(const WorkFilePair& to) {
  return ui::Translate("作業用ファイルが作成できません(") + (to.second.empty() ? to.first : to.second) + ").";
}

// The checks every time-list command starts with. False when it must not go on.
bool MayPlay(Session& s, ui::Host& host, PlaybackOutcome& outcome) {
  // Tested before the deletion below, since a running copy may be writing one of those files. The
  // outcome keeps its default, kIgnored.
  if (s.Busy == 1) return false;
  if (VobuCount(s) == 0) {
    ui::ShowError(host, kNoInput);
    outcome.result = PlaybackResult::kNoInput;
    return false;
  }
  // A command refused after this point, for example for an empty selection, has already removed
  // the old work files.
  DeletePlaybackWorkFiles(s.programDir);
  return true;
}

PlaybackOutcome Refuse(ui::Host& host, PlaybackResult result, const char* text) {
  ui::ShowError(host, text);
  return {result, {}, false};
}

}  // namespace

TimeListSpan MeasureTimeListRange(const TimeListBlock& tl, int32_t first, int32_t end) {
  TimeListSpan span;
  // Clamping a damaged count keeps each VOBU index used below under kVobuSlots - 1. The early
  // returns leave size at -1, which the caller refuses.
  const int32_t n = std::clamp(tl.TL_VobuNum, 0, kVobuSlots - 1);
  const int32_t files = tl.TL_FileNum;
  if (first < 0 || first >= n || end <= first || files <= 0 || files > kMaxInputFiles) return span;
  span.end = std::min(end, n);
  span.firstFile = tl.TL_VobuFileNo[first];
  span.startByte = int64_t{tl.TL_VobuSector[first]} * kSector;
  // No VOBU starts at n, so the range then ends where the last file ends instead of at the start
  // of another VOBU.
  if (span.end == n) {
    span.lastFile = files - 1;
    span.endByte = FileBytes(tl, span.lastFile);
  } else {
    span.lastFile = tl.TL_VobuFileNo[span.end];
    span.endByte = int64_t{tl.TL_VobuSector[span.end]} * kSector;
  }
  if (span.firstFile >= files || span.lastFile >= files || span.firstFile > span.lastFile) return span;
  // Within one file, starts at sectors 100 and 350 give 250 sectors. Starts that are out of order
  // give a negative size.
  if (span.firstFile == span.lastFile) {
    span.size = span.endByte - span.startByte;
    return span;
  }
  // Across files, with a first file of 1000 sectors entered at 900, a middle file of 500 and an
  // end at sector 50 of the last, the sum is 100 + 500 + 50 = 650 sectors.
  int64_t size = FileBytes(tl, span.firstFile);
  if (size < 0) return span;
  size -= span.startByte;
  for (int32_t f = span.firstFile + 1; f < span.lastFile; ++f) {
    const int64_t bytes = FileBytes(tl, f);
    if (bytes < 0) return span;
    size += bytes;
  }
  span.size = size + span.endByte;
  return span;
}

PlaybackOutcome CopyTimeListRange(Session& s, ui::Host& host, int32_t first, int32_t end, const WorkFilePair& to,
                                  RangeCopyMode mode) {
  const TimeListBlock& tl = s.timeList();
  const TimeListSpan span = MeasureTimeListRange(tl, first, end);
  // Refused before the scope exists, so Refuse is used here and scope.Fail from then on.
  if (span.size < 0 || span.size > kMaxPlayRangeBytes)
    return Refuse(host, PlaybackResult::kBadSize, mode == RangeCopyMode::kSelection ? kSelectionTooLarge : kSizeError);

  const bool full = mode != RangeCopyMode::kOneVobu;
  PlaybackCopyScope scope(s, host, full, full && span.size >= kPlayProgressFromSectors * kSector);

  int32_t file = span.firstFile;
  // The input is opened and positioned before the work file is created, so a bad input leaves no
  // new work file.
  File in = OpenLockedForReading(FieldText(tl.TL_FName[file]));
  if (!in) return scope.Fail(PlaybackResult::kCannotOpen, kCannotOpen);
  if (span.startByte < 0 || !in.Seek(span.startByte, 0)) return scope.Fail(PlaybackResult::kSeekError, kSeekError);
  std::string workFile;
  File out = CreateWorkFile(to, workFile);
  if (!out) return scope.Fail(PlaybackResult::kCannotCreate, CannotCreateText(to));

  uint8_t* buf = s.ioBuffer();
  int64_t remaining = span.size;
  while (remaining > 0) {
    host.Pump();
    const auto want = static_cast<size_t>(std::min<int64_t>(remaining, static_cast<int64_t>(kIoBufferSize)));
    const size_t got = ReadPiece(in, buf, want);
    if (got > 0 && !out.Write(buf, got)) return scope.Fail(PlaybackResult::kWriteError, kWriteError, workFile);
    // Counts the bytes really read, so a short piece leaves the rest of the range to be read from
    // the next file.
    remaining -= static_cast<int64_t>(got);
    scope.Draw(span.size - remaining, span.size);
    // If 1000 bytes are wanted and 300 come, those 300 are written and the next file is read from
    // its first byte. A file that ends exactly on a piece boundary gives 0 bytes on the next read,
    // writes nothing and moves on in the same way.
    if (got == want) continue;
    // A file ends early (or its read failed): the range goes on in the next file, if any.
    if (file >= span.lastFile) break;
    in = OpenLockedForReading(FieldText(tl.TL_FName[++file]));
    if (!in) return scope.Fail(PlaybackResult::kCannotOpen, kCannotOpen, workFile);
  }
  in.Close();
  out.Close();
  // The cut end is stored, not the requested one. With 100 VOBUs, a range of 90 to 110 stores 100,
  // and the next PlayOn reports the end of the input.
  s.playResume = span.end;
  scope.Finish();
  return {PlaybackResult::kPlayed, workFile, false};
}

PlaybackOutcome PlayFromCaret(Session& s, ui::Host& host, const ui::Control& inputList) {
  PlaybackOutcome outcome;
  if (!MayPlay(s, host, outcome)) return outcome;
  const int32_t b = CaretLine(inputList, VobuCount(s));
  // May lie past the last VOBU; MeasureTimeListRange cuts it.
  const int32_t e = b + PlayLengthVobus(s.settings().ST_PlayTime);
  return PlayCopied(
      host, s.settings(),
      CopyTimeListRange(s, host, b, e, PlaybackWorkFiles(s.programDir, s.settings()), RangeCopyMode::kCommand));
}

PlaybackOutcome PlayOn(Session& s, ui::Host& host, ui::Control& inputList) {
  PlaybackOutcome outcome;
  if (!MayPlay(s, host, outcome)) return outcome;
  const int32_t n = VobuCount(s);
  const int32_t b = std::max(s.playResume, 0);
  if (b >= n) return Refuse(host, PlaybackResult::kEndOfInput, kEndOfInput);
  const int32_t e = b + PlayLengthVobus(s.settings().ST_PlayTime);
  inputList.selected.clear();
  for (int32_t i = b; i < std::min(e, n); ++i) inputList.selected.push_back(i);
  inputList.topIndex = b;
  inputList.selection = b;
  return PlayCopied(
      host, s.settings(),
      CopyTimeListRange(s, host, b, e, PlaybackWorkFiles(s.programDir, s.settings()), RangeCopyMode::kCommand));
}

PlaybackOutcome PlaySelection(Session& s, ui::Host& host, const ui::Control& inputList) {
  PlaybackOutcome outcome;
  if (!MayPlay(s, host, outcome)) return outcome;
  if (inputList.selected.empty()) return Refuse(host, PlaybackResult::kNoSelection, kNoSelection);
  const int32_t last = VobuCount(s) - 1;
  const auto [lo, hi] = std::minmax_element(inputList.selected.begin(), inputList.selected.end());
  // MayPlay has refused an empty list, so last is at least 0 and the clamp bounds are in order.
  const int32_t b = std::clamp(*lo, 0, last);
  const int32_t e = std::clamp(*hi, 0, last) + 1;
  return PlayCopied(
      host, s.settings(),
      CopyTimeListRange(s, host, b, e, PlaybackWorkFiles(s.programDir, s.settings()), RangeCopyMode::kSelection));
}

PlaybackOutcome PlayLine(Session& s, ui::Host& host, const ui::Control& inputList) {
  PlaybackOutcome outcome;
  if (!MayPlay(s, host, outcome)) return outcome;
  const int32_t b = CaretLine(inputList, VobuCount(s));
  // A successful copy moves the resume position to b + 1, so PlayOn continues with the VOBU after
  // this one.
  return PlayCopied(
      host, s.settings(),
      CopyTimeListRange(s, host, b, b + 1, PlaybackWorkFiles(s.programDir, s.settings()), RangeCopyMode::kOneVobu));
}

}  // namespace nemra
