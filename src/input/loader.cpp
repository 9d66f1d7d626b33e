#include "input/loader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "input/vobu_marker.h"
#include "input/vtsi_title_vobus.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "ui/host.h"
#include "ui/long_work_scope.h"
#include "ui/translate.h"
#include "workspace/display_text.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr int64_t kSector = static_cast<int64_t>(kSectorSize);
constexpr int64_t kMaxFileSectors = 1048575;  // files of 2 GiB and more are refused
constexpr int64_t kFastTailSectors = 2048;    // the end of each file is read whole
constexpr int kFastPumpEvery = 10;
constexpr size_t kFirstNavPiece = size_t{64} << 10;  // bytes read at a time to the first NAV pack

std::string Format(const char* pattern, const std::string& path) {
  std::string text = ui::Translate(pattern);
  text.replace(text.find("%s"), 2, path);
  return text;
}

// The running position of one file's scan.
struct Scan {
  Session& s;
  ui::Host& host;
  LoadState& state;
  int32_t file;
  uint8_t* buf;
  int32_t inFileSector = 0;

  void Advance(int64_t sectors) {
    inFileSector = static_cast<int32_t>(inFileSector + sectors);
    state.runningPack = static_cast<uint32_t>(state.runningPack + static_cast<uint64_t>(sectors));
    state.sectorsDone += sectors;
    s.timeList().TL_FSize[file] += static_cast<double>(sectors * kSector);
  }
  void Draw() { host.DrawProgress(state.sectorsDone, state.totalSectors); }
};

// Damaged packs are counted and skipped; the user is asked once per load. False = stop.
bool AcceptDamagedPack(Session& s, ui::Host& host, uint32_t runningPack) {
  if (s.AskBadPack == 1) {
    char text[512];
    std::snprintf(text, sizeof text,
                  ui::Translate("PACKヘッダが異常です（データが部分的に壊れています：PACK No.=%08Xh）.\n"
                                "処理を続行しますか（軽微な損傷の場合は、正常に再生される可能性があります）？"),
                  runningPack);
    if (!ui::AskYesNo(host, text)) return false;
    s.AskBadPack = 0;
  }
  ++s.BadPackNum;
  return true;
}

ScanResult ScanSequential(Scan& scan, const std::string& path) {
  File f = File::Open(path, FileMode::Read);
  if (!f) return ScanResult::kCannotOpen;
  TimeListBlock& tl = scan.s.timeList();
  for (;;) {
    scan.host.Pump();
    const size_t got = f.Read(scan.buf, kIoBufferSize);
    if (f.Failed()) return ScanResult::kSeekError;
    const size_t sectors = got / kSectorSize;
    for (size_t i = 0; i < sectors; ++i) {
      const uint8_t* sector = scan.buf + i * kSectorSize;
      if (!IsPack(sector)) {
        if (!AcceptDamagedPack(scan.s, scan.host, scan.state.runningPack)) return ScanResult::kNoPackHeader;
      } else if (IsNavPack(sector)) {
        if (!AddVobu(scan.s, scan.state, sector, scan.inFileSector, scan.file)) return ScanResult::kTooManyVobus;
      }
      ++scan.inFileSector;
      ++scan.state.runningPack;
    }
    if (scan.s.AbortReq == 1) return ScanResult::kCancelled;
    scan.state.sectorsDone += static_cast<int64_t>(sectors);
    scan.Draw();
    tl.TL_FSize[scan.file] += static_cast<double>(got);
    if (got < kIoBufferSize) return ScanResult::kComplete;
  }
}

ScanResult ScanFast(Scan& scan, const std::string& path) {
  const auto info = Stat(path);
  if (!info || info->isDirectory) return ScanResult::kCannotOpen;
  File f = File::Open(path, FileMode::Read);
  if (!f) return ScanResult::kCannotOpen;
  const int64_t fileSectors = info->size / kSector;

  // The first NAV pack within the first 16 MiB is where hopping starts. The block is read in
  // small pieces up to that pack: reading all 16 MiB of every file costs more than the hops.
  int64_t p = 0;
  for (size_t have = 0; have < kIoBufferSize;) {
    const size_t want = std::min(kFirstNavPiece, kIoBufferSize - have);
    const size_t got = f.Read(scan.buf + have, want);
    if (f.Failed()) return ScanResult::kSeekError;
    bool found = false;
    for (size_t i = have / kSectorSize; i < (have + got) / kSectorSize && !found; ++i) {
      const uint8_t* sector = scan.buf + i * kSectorSize;
      if (!IsPack(sector)) return ScanResult::kNoPackHeader;
      if (IsNavPack(sector)) {
        p = static_cast<int64_t>(i);
        found = true;
      }
    }
    have += got;
    if (found || got < want) break;
  }
  scan.Advance(p);
  bool positioned = false;  // the hops read at p without moving the file position
  bool hopped = false;      // p was reached by a hop, not found by reading

  for (int iteration = 0;; ++iteration) {
    if (iteration % kFastPumpEvery == 0) scan.host.Pump();
    bool lastReadShort = false;
    if (p < fileSectors - kFastTailSectors) {
      uint8_t* sector = scan.buf;
      if (f.ReadAt(p * kSector, sector, kSectorSize) < kSectorSize) return ScanResult::kSeekError;
      if (!IsPack(sector)) return ScanResult::kNoPackHeader;
      if (!IsNavPack(sector)) return ScanResult::kNoNavPack;
      if (!AddVobu(scan.s, scan.state, sector, scan.inFileSector, scan.file)) return ScanResult::kTooManyVobus;
      const int64_t hop = int64_t{GetBE32(sector + kDsiVobuEa)} + 1;
      // A VOBU reaching past the end of its file cannot be followed.
      if (p + hop > fileSectors) return ScanResult::kSeekError;
      p += hop;
      scan.Advance(hop);
      hopped = true;
    } else {
      if (!positioned && !f.Seek(p * kSector, 0)) return ScanResult::kSeekError;
      const size_t got = f.Read(scan.buf, kIoBufferSize);
      if (f.Failed()) return ScanResult::kSeekError;
      // A hop into the tail must land on a NAV pack as every other hop must; read on from a
      // wrong landing, the VOBUs before the next NAV pack would vanish without a word.
      if (!positioned && hopped && got >= kSectorSize) {
        if (!IsPack(scan.buf)) return ScanResult::kNoPackHeader;
        if (!IsNavPack(scan.buf)) return ScanResult::kNoNavPack;
      }
      positioned = true;
      for (size_t i = 0; i < got / kSectorSize; ++i) {
        const uint8_t* sector = scan.buf + i * kSectorSize;
        if (!IsPack(sector)) return ScanResult::kNoPackHeader;
        if (IsNavPack(sector) && !AddVobu(scan.s, scan.state, sector, scan.inFileSector, scan.file))
          return ScanResult::kTooManyVobus;
        ++p;
        scan.Advance(1);
      }
      lastReadShort = got < kIoBufferSize;
    }
    if (scan.s.AbortReq == 1) return ScanResult::kCancelled;
    if (iteration % kFastPumpEvery == 0) scan.Draw();
    if (lastReadShort) return ScanResult::kComplete;
  }
}

// Pre-check: every file found must be whole sectors and below 2 GiB. Returns the message of
// the first file refused, or empty.
// The sizes of every file before any is scanned; `path` names the file that failed.
ScanResult PreCheck(const TimeListBlock& tl, LoadState& state, std::string& path) {
  state.totalSectors = 0;
  for (int j = 0; j < tl.TL_FileNum; ++j) {
    path = FieldText(tl.TL_FName[j]);
    const auto info = Stat(path);
    if (!info || info->isDirectory) continue;  // reported by the scan
    if (info->size % kSector != 0) return ScanResult::kNotWholeSectors;
    if (info->size / kSector > kMaxFileSectors) return ScanResult::kFileTooLarge;
    state.totalSectors += info->size / kSector;
  }
  if (state.totalSectors == 0) state.totalSectors = 1;
  return ScanResult::kComplete;
}

void ClearTimeList(Session& s) {
  std::memset(s.timeList().TL_VobuFlg, 0, sizeof s.timeList().TL_VobuFlg);
  s.lines.Clear();
}

}  // namespace

std::string ScanFailureMessage(ScanResult result, bool fastScan, const std::string& path) {
  switch (result) {
    case ScanResult::kComplete:
    case ScanResult::kCancelled:
      return {};
    case ScanResult::kCannotOpen:
      return Format("%s が開けません.", path);
    case ScanResult::kNoPackHeader:
      return fastScan ? Format("%s の内容が異常です（PACKヘッダ検出不能）.", path)
                      : Format("処理を中止しました（%s の内容が異常です）.", path);
    case ScanResult::kSeekError:
      return Format("%s の内容が異常です（シークエラー）.", path);
    case ScanResult::kNoNavPack:
      return Format("%s の内容が異常です（VOBUヘッダ検出不能）.", path);
    case ScanResult::kTooManyVobus:
      return "入力データサイズが大き過ぎます.\n通常のDVDビデオではありません.";
    case ScanResult::kNotWholeSectors:
      return Format("%s が2KBの整数倍になっていません.\n通常のDVDビデオのファイルではありません.", path);
    case ScanResult::kFileTooLarge:
      return Format("%s のサイズが2GB以上です.\n通常のDVDビデオのファイルではありません.", path);
  }
  return {};
}

LoadResult LoadInput(Session& s, ui::Host& host) {
  TimeListBlock& tl = s.timeList();
  if (tl.TL_FileNum <= 0 || tl.TL_FileNum > kMaxInputFiles) {
    tl.TL_FileNum = 0;
    ui::ShowError(host, kNoInputMessage);
    return LoadResult::kNoInput;
  }

  // Busy stays set through the closing messages.
  if (tl.TL_VtsiRead == 0) s.vtsiTitle = {};
  ui::LongWorkScope work(host, s.Busy, s.AbortReq);
  work.MarkBusy();
  ClearTimeList(s);
  s.lines.Reserve(kVobuSlots);
  work.OpenProgress(kLoadProgressCaption);
  s.playResume = 0;

  LoadState state;
  const bool fast = tl.TL_FastRead == 1;
  std::string path;
  ScanResult result = PreCheck(tl, state, path);
  if (result == ScanResult::kComplete) {
    tl.TL_VobuNum = 0;
    s.BadPackNum = 0;
    s.AskBadPack = 1;
    PrepareChapterLookup(s, state);
    for (int32_t j = 0; j < tl.TL_FileNum && result == ScanResult::kComplete; ++j) {
      path = FieldText(tl.TL_FName[j]);
      tl.TL_FSize[j] = 0;
      Scan scan{s, host, state, j, s.ioBuffer()};
      result = fast ? ScanFast(scan, path) : ScanSequential(scan, path);
    }
    // Files that hold packs but no VOBU at all would leave an empty list reported as loaded.
    if (result == ScanResult::kComplete && tl.TL_VobuNum == 0) {
      result = ScanResult::kNoNavPack;
      path = FieldText(tl.TL_FName[0]);
    }
  }

  if (result != ScanResult::kComplete) {
    tl.TL_FileNum = 0;
    tl.TL_VobuNum = 0;
    s.vtsiTitle = {};
    ClearTimeList(s);
    work.CloseProgress();
    if (result == ScanResult::kCancelled) return LoadResult::kCancelled;
    ui::ShowError(host, ScanFailureMessage(result, fast, path));
    return LoadResult::kFailed;
  }

  const int32_t n = tl.TL_VobuNum;
  tl.TL_VobuFileNo[n] = static_cast<uint8_t>(tl.TL_FileNum);
  tl.TL_VobuSector[n] = static_cast<int32_t>(std::llround(tl.TL_FSize[tl.TL_FileNum - 1] / 2048.0));
  tl.TL_StartMark = 0;
  tl.TL_EndMark = n - 1;
  // A chosen title's first and last VOBU in file order.
  if (tl.TL_VtsiRead == 1 && s.vtsiTitle.title != 0)
    TitleFileOrderSpan(tl, s.vtsiTitle, tl.TL_StartMark, tl.TL_EndMark);
  s.labels.startMark = StartMarkLabel(tl.TL_StartMark);
  s.labels.endMark = EndMarkLabel(tl.TL_EndMark);
  s.labels.inputSize = FormatGbSize(InputTotalBytes(tl));
  work.CloseProgress();

  if (state.interleaveSeen) {
    s.project().IlvFound = 1;
    ui::ShowInfo(host, kInterleaveMessage);
  } else if (s.contents().DC_TitleNum == 0) {
    s.project().IlvFound = 0;
  }
  if (s.BadPackNum != 0) {
    char text[128];
    std::snprintf(text, sizeof text, ui::Translate("読み込みを終了しました（NG PACK数=%d）."), s.BadPackNum);
    ui::ShowInfo(host, text);
  }
  return LoadResult::kLoaded;
}

}  // namespace nemra
