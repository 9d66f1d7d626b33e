#include "input/entry_playback.h"

#include <algorithm>
#include <cstring>

#include "format/nav_pack.h"
#include "input/marks.h"
#include "input/playback_copy_scope.h"
#include "platform/locked_file.h"
#include "ui/dialog.h"
#include "ui/host.h"
#include "ui/translate.h"
#include "workspace/path_field.h"
#include "workspace/session.h"
#include "workspace/title_layout.h"

namespace nemra {
namespace {

constexpr char kCannotOpen[] = "再生できません（ファイルが開けません）.";
constexpr char kSeekError[] = "再生できません（シークエラー）.";
constexpr char kWriteError[] = "再生できません（作業用ファイルの書き込みでエラー）.";

constexpr size_t kNone = static_cast<size_t>(-1);

// The NAV packs of one buffer pass, counted up to the VOBUs still to play.
struct BufferWalk {
  int32_t vobus = 0;       // NAV packs found before stopAt
  size_t stopAt = kNone;   // byte offset of the NAV pack of the first VOBU beyond the limit
  size_t lastNav = kNone;  // byte offset of the last NAV pack counted
};

BufferWalk WalkBuffer(const uint8_t* buf, size_t bytes, int32_t limit) {
  BufferWalk walk;
  for (size_t at = 0; at + kSectorSize <= bytes; at += kSectorSize) {
    if (!IsNavPack(buf + at)) continue;
    if (walk.vobus == limit) {
      walk.stopAt = at;
      break;
    }
    ++walk.vobus;
    walk.lastNav = at;
  }
  return walk;
}

}  // namespace

PlaybackOutcome CopyEntryGroup(Session& s, ui::Host& host, int g0, int g1, int32_t maxVobus, const WorkFilePair& to) {
  const ContentsTables& dc = s.contents();
  if (g0 < 0 || g1 < g0 || g1 >= kListSlots) return {};
  const int64_t groupVobus = int64_t{dc.DC_EndMarkNo[g1]} - dc.DC_StartMarkNo[g0] + 1;
  if (dc.DC_StartMarkNo[g0] < 0 || dc.DC_EndMarkNo[g1] < 0 || groupVobus <= 0 || maxVobus <= 0) return {};
  const auto toPlay = static_cast<int32_t>(std::min<int64_t>(groupVobus, maxVobus));

  PlaybackCopyScope scope(s, host, true, toPlay > kEntryProgressAboveVobus);
  int entry = g0;
  File in = OpenLockedForReading(FieldText(dc.DC_SrcFName[entry]));
  if (!in) return scope.Fail(PlaybackResult::kCannotOpen, kCannotOpen);
  if (dc.DC_StartVobu[g0] < 0 || !in.Seek(int64_t{dc.DC_StartVobu[g0]} * static_cast<int64_t>(kSectorSize), 0))
    return scope.Fail(PlaybackResult::kSeekError, kSeekError);
  std::string workFile;
  File out = CreateWorkFile(to, workFile);
  if (!out) {
    const std::string& tried = to.second.empty() ? to.first : to.second;
    return scope.Fail(PlaybackResult::kCannotCreate,
                      ui::Translate("再生できません（作業用ファイル作成エラー(") + tried + ui::Translate(")）."));
  }

  // Each pass fills the buffer behind the bytes kept from the last one, writes the whole
  // VOBUs it holds and keeps the last VOBU, which may go on beyond the buffer.
  uint8_t* buf = s.ioBuffer();
  size_t kept = 0;
  int32_t written = 0;
  bool dataEnded = false;
  for (;;) {
    host.Pump();
    size_t fill = kept;
    while (fill < kIoBufferSize && !dataEnded) {
      const size_t want = kIoBufferSize - fill;
      const size_t got = ReadPiece(in, buf + fill, want);
      fill += got;
      if (got == want) break;
      if (entry < g1) {
        in = OpenLockedForReading(FieldText(dc.DC_SrcFName[++entry]));
        if (!in) return scope.Fail(PlaybackResult::kCannotOpen, kCannotOpen, workFile);
      } else {
        dataEnded = true;
      }
    }

    const BufferWalk walk = WalkBuffer(buf, fill, toPlay - written);
    size_t writeBytes = fill;
    int32_t vobus = walk.vobus;
    bool finished = true;
    // Beyond the limit, or at the end of the data, everything up to there is written. A buffer
    // with no NAV pack after its first sector holds a VOBU larger than itself: it is written
    // and the copy ends, since no whole VOBU can follow it.
    if (walk.stopAt != kNone) {
      writeBytes = walk.stopAt;
    } else if (!dataEnded && walk.lastNav != kNone && walk.lastNav > 0) {
      writeBytes = walk.lastNav;
      vobus -= 1;
      finished = false;
    }
    if (writeBytes > 0 && !out.Write(buf, writeBytes))
      return scope.Fail(PlaybackResult::kWriteError, kWriteError, workFile);
    written += vobus;
    scope.Draw(written, toPlay);
    if (finished) break;
    kept = fill - writeBytes;
    std::memmove(buf, buf + writeBytes, kept);
  }
  in.Close();
  out.Close();
  scope.Finish();
  return {PlaybackResult::kPlayed, workFile, false};
}

PlaybackOutcome PlayContentsEntry(Session& s, ui::Host& host, const ui::Control& contentsList, bool max) {
  const ContentsTables& dc = s.contents();
  if (s.Busy == 1 || !ContentsCountsValid(dc)) return {};
  const int t = dc.DC_CurTitle;
  if (t >= dc.DC_TitleNum) return {};
  DeletePlaybackWorkFiles(s.programDir);
  const EntryRange group = SelectedGroup(dc, t, CaretLine(contentsList, dc.DC_ListNum[t]));
  const int32_t limit = max ? kMaxEntryPlayVobus : PlayLengthVobus(s.settings().ST_PlayTime);
  return PlayCopied(
      host, s.settings(),
      CopyEntryGroup(s, host, group.first, group.last, limit, PlaybackWorkFiles(s.programDir, s.settings())));
}

}  // namespace nemra
