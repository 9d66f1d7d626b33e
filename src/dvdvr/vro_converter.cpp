/*
 * Turns the recording into VOBs in one pass through the session's I/O buffer. Each round fills the
 * space behind the carried bytes, processes the new sectors in place, writes what lies before the
 * last VOBU start and moves that open VOBU to the front. It is held back because its NAV pack can
 * be completed only when the next start, or the end of the input, gives its length. Output sector
 * numbers run on across files, for the NAV packs and the time list alike.
 */
#include "dvdvr/vro_converter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dvdvr/vobu_start_split.h"
#include "dvdvr/vro_input.h"
#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "format/time_code.h"
#include "platform/atomic_file.h"
#include "platform/file_id.h"
#include "platform/strings.h"
#include "ui/host.h"
#include "ui/long_work_scope.h"
#include "ui/translate.h"
#include "workspace/display_text.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr int64_t kSectorsPerOutputFile = 0x7FFFF;  // 524,287: output files stay below 1 GiB
constexpr uint32_t kNewCellMs = 150;                // a clock jump of more than 150 ms, either way
// Clocks count 90 ticks to the millisecond, so 22500 is 0.25 s and 67500 is 0.75 s.
constexpr uint32_t kStartOffset = 22500;            // VOBU_S_PTM after the pack clock
constexpr uint32_t kEndOffset = 67500;              // provisional VOBU_E_PTM after the clock
constexpr uint32_t kMarkTolerance = 22500;          // a mark up to a quarter second ahead
constexpr uint32_t kTicksPerFrame = 3000;           // 30 frames a second
constexpr uint32_t kNoClock = 0x7FFFFFFF;           // the previous clock before the first pack

// The system header and the packet heads of the NAV packs written here.
constexpr size_t kNavClearFrom = 0x12;
constexpr uint8_t kSystemHeader[] = {0x00, 0x12, 0x80, 0xC4, 0xE1, 0x00, 0xE1, 0x7F, 0xB9, 0xE0,
                                     0xE8, 0xB8, 0xC0, 0x20, 0xBD, 0xE0, 0x3A, 0xBF, 0xE0, 0x02};
constexpr size_t kAudioBound = 0x17;
constexpr uint8_t kAudioBoundSplit = 0x04;
constexpr size_t kPciPacket = 0x26;
constexpr uint8_t kPciHead[] = {0x00, 0x00, 0x01, 0xBF, 0x03, 0xD4, 0x00};
constexpr size_t kDsiPacket = 0x400;
constexpr uint8_t kDsiHead[] = {0x00, 0x00, 0x01, 0xBF, 0x03, 0xFA, 0x01};

// The translated text serves as the snprintf format, so a translation must keep exactly this one
// conversion.
constexpr char kBadPackQuestion[] =
    "PACKヘッダが異常です（データが部分的に壊れています：PACK No.=%08Xh）.\n"
    "処理を続行しますか（軽微な損傷の場合は、正常に再生される可能性があります）？";

// Byte 21 holds the PES flags, whose top bit says that a PTS is present; Process counts such packs
// in pictures_.
bool IsVideoPackWithPts(const uint8_t* s) {
  return GetBE32(s + kSystemHeaderStart) == 0x000001E0 && (s[21] & 0x80) != 0;
}

// Serves a single Run. Steps that can fail return kConverted to go on; any other value ends the
// run and becomes its result.
class Converter {
 public:
  Converter(Session& session, ui::Host& host, ui::LongWorkScope& work, const ChapterMarkTable& marks,
            int64_t totalSectors)
      : s_(session),
        host_(host),
        work_(work),
        marks_(marks),
        st_(session.settings()),
        tl_(session.timeList()),
        buf_(session.ioBuffer()),
        total_(totalSectors),
        input_(set_, st_.ST_DiscImage != 0) {}

  VroConvertResult Run();

 private:
  VroConvertResult Start();
  bool DecideSplit();
  // Reads the next fill behind the carry; with split starts, in pieces that can each double.
  size_t Fill();
  VroConvertResult Process(size_t from, size_t to);
  void BuildNavPack(size_t x, uint32_t clock, bool& chapter, bool& newCell);
  void CompleteNavPack(size_t at, size_t end, bool endTimes, uint32_t nextStart);
  VroConvertResult AddTimeListEntry(uint32_t clock, bool newCell, bool chapter);
  VroConvertResult Write(const uint8_t* data, size_t bytes);
  VroConvertResult OpenOutputFile();
  VroConvertResult CloseOutputFile();
  void FinaliseTimeList();
  bool Inheriting() const { return st_.ST_InheritChapters == 1 && cellIndex_ >= 0 && cellIndex_ < marks_.CellCount; }

  Session& s_;
  ui::Host& host_;
  ui::LongWorkScope& work_;
  const ChapterMarkTable& marks_;
  SettingsRecord& st_;
  TimeListBlock& tl_;
  uint8_t* buf_;
  int64_t total_;
  InputFileSet set_;
  VroInput input_;
  std::string outDir_;

  bool split_ = false;
  // Bytes at the front of buf_ that were processed in an earlier round but not yet written.
  size_t carry_ = 0;
  // Offset in buf_ of the open VOBU's NAV pack; -1 when there is none or it has already been
  // written out.
  int64_t lastNav_ = -1;
  int64_t progress_ = 0;
  uint32_t outSector_ = 0;
  int outFileNo_ = 0;
  int64_t sectorsInFile_ = 0;
  int64_t bytesInFile_ = 0;
  AtomicFile out_;
  int64_t dropped_ = 0;
  bool sawVobu_ = false;

  int cellIndex_ = -1;
  int pendingMark_ = 1;
  uint32_t cellOffset_ = 0;
  uint32_t prevClock_ = kNoClock;
  uint32_t cellStartFrames_ = 0;
  uint32_t cellStartTime_ = 0;
  int pictures_ = 0;
  uint32_t refs_[3] = {};
};

// The first pack found in the set's first file decides for the whole run; without one nothing is
// split. buf_ is the scratch space, so this must come before the first Fill.
bool Converter::DecideSplit() {
  File f = File::Open(set_.paths[0], FileMode::Read);
  if (!f) return false;
  for (;;) {
    const size_t got = f.Read(buf_, kIoBufferSize) / kSectorSize;
    if (got == 0) return false;
    for (size_t i = 0; i < got; ++i) {
      const uint8_t* p = buf_ + i * kSectorSize;
      if (IsPack(p)) return CarriesDataAfterSystemHeader(p);
    }
  }
}

VroConvertResult Converter::Start() {
  if (st_.ST_MakeTimeList == 1) {
    tl_.TL_FirstCellSector = 0;
    std::memset(tl_.TL_CellChapterFlg, 0, sizeof tl_.TL_CellChapterFlg);
    tl_.TL_ChapterSectorNum = 0;
    // AddTimeListEntry ORs its bits in, so old flags must be gone first.
    std::memset(tl_.TL_VobuFlg, 0, sizeof tl_.TL_VobuFlg);
    s_.lines.Clear();
    tl_.TL_FileNum = 0;
    tl_.TL_VobuNum = 0;
  }
  const std::string input = FieldText(st_.ST_VroInput);
  BuildInputFileSet(set_, input, st_.ST_Following == 1);
  if (set_.fileCount == 0) return VroConvertResult::kCannotOpenInput;
  split_ = DecideSplit();

  int64_t first = 0;
  if (st_.ST_CutOn == 1) {
    // The widened range limits the input and also replaces the total, so progress is measured
    // against the cut.
    const std::optional<SectorRange> range = WidenCutOut(set_, st_.ST_CutStart, st_.ST_CutEnd, buf_, kIoBufferSize);
    if (!range) return VroConvertResult::kCannotOpenInput;
    first = range->first;
    total_ = range->Length();
    input_.LimitTo(total_);
  }
  if (!input_.OpenAt(first)) return VroConvertResult::kCannotOpenInput;

  outDir_ = FieldText(st_.ST_VroOutput);
  EnsureTrailingSeparator(outDir_);
  return OpenOutputFile();
}

VroConvertResult Converter::OpenOutputFile() {
  ++outFileNo_;
  const std::string path = VroOutputPath(outDir_, outFileNo_);
  // Never replace an input: a VOB of the output folder may be a link to one of them.
  if (SameFileAsAny(path, std::span<const std::string>(set_.paths, static_cast<size_t>(set_.fileCount))))
    return VroConvertResult::kCannotCreateOutput;
  out_ = AtomicFile::Begin(path);
  if (!out_) return VroConvertResult::kCannotCreateOutput;
  sectorsInFile_ = 0;
  bytesInFile_ = 0;
  if (st_.ST_MakeTimeList == 1) {
    if (outFileNo_ > kMaxInputFiles) return VroConvertResult::kTimeListFull;
    SetFieldText(tl_.TL_FName[outFileNo_ - 1], path);
    tl_.TL_FSize[outFileNo_ - 1] = 0;
  }
  return VroConvertResult::kConverted;
}

VroConvertResult Converter::CloseOutputFile() {
  if (bytesInFile_ == 0) {
    out_.Abandon();  // an empty last file is not kept
    return VroConvertResult::kConverted;
  }
  return out_.Commit() ? VroConvertResult::kConverted : VroConvertResult::kWriteError;
}

// Fills the current file to its limit before opening the next: with 524,280 sectors in it and 10
// to write, 7 go there and 3 into the next file. A new file is opened only while bytes remain, so
// output ending exactly at the limit adds no empty one.
VroConvertResult Converter::Write(const uint8_t* data, size_t bytes) {
  while (bytes > 0) {
    const int64_t room = kSectorsPerOutputFile - sectorsInFile_;
    const size_t now = static_cast<size_t>(std::min<int64_t>(room * int64_t{kSectorSize}, static_cast<int64_t>(bytes)));
    if (now > 0) {
      if (!out_.Write(data, now)) return VroConvertResult::kWriteError;
      sectorsInFile_ += static_cast<int64_t>(now / kSectorSize);
      bytesInFile_ += static_cast<int64_t>(now);
      if (st_.ST_MakeTimeList == 1) {
        tl_.TL_FSize[outFileNo_ - 1] += static_cast<double>(now);
        tl_.TL_FileNum = outFileNo_;
      }
      data += now;
      bytes -= now;
    }
    if (sectorsInFile_ >= kSectorsPerOutputFile && bytes > 0) {
      // The cut falls at the 524,287th sector, inside a VOBU if need be.
      if (VroConvertResult r = CloseOutputFile(); r != VroConvertResult::kConverted) return r;
      if (VroConvertResult r = OpenOutputFile(); r != VroConvertResult::kConverted) return r;
    }
  }
  return VroConvertResult::kConverted;
}

size_t Converter::Fill() {
  const size_t space = kIoBufferSize - carry_;
  if (!split_) return input_.Read(buf_ + carry_, space);
  // Each piece is read into the back half of the free space and split down to its front: the
  // output, at most twice the piece, never overtakes its input, whatever the recording holds.
  size_t got = 0;
  while (!input_.AtEnd()) {
    const size_t free = space - got;
    // Of 10 free sectors, 5 are read into sectors 5 to 9 and may grow to 10; if they become 6, the
    // next piece is 2 of the remaining 4.
    const size_t piece = free / 2 / kSectorSize * kSectorSize;
    if (piece == 0) break;
    uint8_t* out = buf_ + carry_ + got;
    uint8_t* in = out + (free - piece);
    const size_t read = input_.Read(in, piece);
    got += SplitVobuStarts(out, in, read / kSectorSize) * kSectorSize;
    if (read < piece) break;
  }
  return got;
}

// Fills in what was unknown when the pack was built, so the pack must still be in buf_. The end is
// the offset just behind the VOBU: 10 sectors give an end address of 9. Without endTimes the
// provisional end times stay.
void Converter::CompleteNavPack(size_t at, size_t end, bool endTimes, uint32_t nextStart) {
  uint8_t* nav = buf_ + at;
  PutBE32(nav + kDsiVobuEa, static_cast<uint32_t>((end - at) / kSectorSize - 1));
  if (endTimes) {
    PutBE32(nav + kPciVobuEPtm, nextStart);
    PutBE32(nav + kDsiVobVEPtm, nextStart);
  }
  PutBE32(nav + kDsiVobu1stRefEa, refs_[0]);
  PutBE32(nav + kDsiVobu2ndRefEa, refs_[1]);
  PutBE32(nav + kDsiVobu3rdRefEa, refs_[2]);
}

void Converter::BuildNavPack(size_t x, uint32_t clock, bool& chapter, bool& newCell) {
  uint8_t* nav = buf_ + x;
  // Unsigned subtraction turns a backward jump into a huge value, so one test covers both
  // directions. A recording starting at clock 0 gives 0x80000001 / 90 = 23,860,929 ms against
  // kNoClock and opens the first cell. The comparison is with the pack directly before, not with
  // the previous VOBU start.
  newCell = (clock - prevClock_) / 90 > kNewCellMs;
  chapter = false;
  // The first 18 bytes of the pack stay; later bytes not set below are zero.
  std::memset(nav + kNavClearFrom, 0, kSectorSize - kNavClearFrom);
  PutBE16(nav + kNavWriterMarker, kMarkerWrittenHere);
  if (newCell) {
    ++cellIndex_;
    pendingMark_ = 1;
    // Lines the cell's first clock up with its mark 0. For a cell starting at 900,000 with mark 0
    // at 90,000 the offset is 810,000, so a VOBU at 1,170,000 counts as 360,000. A mark at 380,000
    // is taken there, being 20,000 ahead and under the 22,500 allowed.
    cellOffset_ = Inheriting() ? clock - marks_.Times[cellIndex_][0] : 0;
    cellStartFrames_ = clock / kTicksPerFrame;
    PutBE16(nav + kNavMarker, kMarkerCellStart);
  } else if (Inheriting()) {
    const uint32_t rel = clock - cellOffset_;
    for (int k = pendingMark_; k < marks_.TimeCount[cellIndex_] && k < kMarkTableTimes; ++k) {
      const uint32_t m = marks_.Times[cellIndex_][k];
      if (m <= rel || m - rel < kMarkTolerance) {
        PutBE16(nav + kNavMarker, kMarkerChapterStart);
        chapter = true;
        // At most one mark is used per VOBU; a second one already due waits for the next VOBU of
        // the cell.
        ++pendingMark_;
        break;
      }
    }
  }
  const uint32_t start = clock + kStartOffset;
  if (newCell) cellStartTime_ = start;

  std::memcpy(nav + kNavClearFrom, kSystemHeader, sizeof kSystemHeader);
  // Replaces a byte of the header just copied, so it must follow the copy.
  if (split_) nav[kAudioBound] = kAudioBoundSplit;
  std::memcpy(nav + kPciPacket, kPciHead, sizeof kPciHead);
  PutBE32(nav + kPciNvPckLbn, outSector_);
  PutBE32(nav + kPciVobuSPtm, start);
  PutBE32(nav + kPciVobuEPtm, clock + kEndOffset);
  // Both clocks are cut to whole frames before subtracting: a cell begun at 900,000 is at frame
  // 300 and a VOBU at 945,000 at frame 315, so 15 frames have elapsed.
  const TimeCode tc = FrameCountToTimeCode(clock / kTicksPerFrame - cellStartFrames_, TvSystem::k525_60);
  std::memcpy(nav + kPciCEltm, tc.data(), tc.size());
  std::memcpy(nav + kDsiPacket, kDsiHead, sizeof kDsiHead);
  PutBE32(nav + kDsiNvPckScr, clock);
  PutBE32(nav + kDsiNvPckLbn, outSector_);
  PutBE16(nav + kDsiVobuVobIdn, 1);
  PutBE16(nav + kDsiVobuCIdn, 1);
  std::memcpy(nav + kDsiCEltm, tc.data(), tc.size());
  PutBE32(nav + kDsiVobVSPtm, cellStartTime_);
  PutBE32(nav + kDsiVobVEPtm, clock + kEndOffset);

  // The previous VOBU ends where this pack begins. Its end time becomes this start only within a
  // cell; across a clock jump the provisional time is kept. lastNav_ and refs_ must still describe
  // the previous VOBU here, so Process moves lastNav_ on only afterwards.
  if (lastNav_ >= 0) CompleteNavPack(static_cast<size_t>(lastNav_), x, !newCell, start);
}

VroConvertResult Converter::AddTimeListEntry(uint32_t clock, bool newCell, bool chapter) {
  const int32_t n = tl_.TL_VobuNum;
  // Each file but the last holds exactly kSectorsPerOutputFile sectors, so division finds the
  // place Write will use: output sector 524,290 is sector 3 of file index 1.
  tl_.TL_VobuFileNo[n] = static_cast<uint8_t>(outSector_ / kSectorsPerOutputFile);
  tl_.TL_VobuSector[n] = static_cast<int32_t>(outSector_ % kSectorsPerOutputFile);
  char chapterMark = ' ', cellMark = ' ';
  if (newCell) {
    tl_.TL_VobuFlg[n] |= kVobuCellStart | kVobuChapterStart;
    chapterMark = '>';
    cellMark = '*';
  } else if (chapter) {
    tl_.TL_VobuFlg[n] |= kVobuChapterStart;
    chapterMark = '>';
  }
  tl_.TL_VobuNum = n + 1;
  AppendTimeListLine(s_.lines, chapterMark, cellMark, n + 1, clock);
  // The last slot stays for the sentinel.
  if (tl_.TL_VobuNum >= kVobuSlots - 1) return VroConvertResult::kTimeListFull;
  return VroConvertResult::kConverted;
}

VroConvertResult Converter::Process(size_t from, size_t to) {
  for (size_t x = from; x < to; x += kSectorSize) {
    uint8_t* p = buf_ + x;
    if (!IsPack(p)) {
      // A damaged sector is counted but still goes to the output, and prevClock_ keeps the clock
      // of the last intact pack. For a disc image VroInput has already dropped the non-pack
      // sectors.
      if (s_.AskBadPack == 1 && st_.ST_DiscImage == 0) {
        char text[512];
        std::snprintf(text, sizeof text, ui::Translate(kBadPackQuestion), static_cast<unsigned>(progress_));
        if (!ui::AskYesNo(host_, text)) return VroConvertResult::kStoppedAtBadPack;
        s_.AskBadPack = 0;
      }
      ++s_.BadPackNum;
    } else {
      const uint32_t clock = PackScr(p);
      if (IsNavPack(p)) {
        bool chapter = false, newCell = false;
        BuildNavPack(x, clock, chapter, newCell);
        sawVobu_ = true;
        if (st_.ST_MakeTimeList == 1)
          if (VroConvertResult r = AddTimeListEntry(clock, newCell, chapter); r != VroConvertResult::kConverted)
            return r;
        lastNav_ = static_cast<int64_t>(x);
        pictures_ = 0;
        work_.DrawProgress(progress_, total_);
      } else if (IsVideoPackWithPts(p)) {
        // The distances in sectors from the NAV pack to the 2nd, 5th and 8th video pack with a PTS
        // are kept: 1 / 3, 4 / 3 and 7 / 3 give the indexes 0, 1 and 2.
        if (lastNav_ >= 0 && (pictures_ == 1 || pictures_ == 4 || pictures_ == 7))
          refs_[pictures_ / 3] = static_cast<uint32_t>((x - static_cast<size_t>(lastNav_)) / kSectorSize);
        ++pictures_;
      }
      prevClock_ = clock;
    }
    if (s_.AbortReq == 1) return VroConvertResult::kCancelled;
    // Splitting can produce more sectors than were read, so the count is held at the total.
    if (progress_ < total_) ++progress_;
    ++outSector_;
  }
  return VroConvertResult::kConverted;
}

// Writes the sentinel behind the last VOBU: one file of 1,000 sectors gives file 1, sector 1,000.
// The marks then span the whole list; n is at least 1, because Run has already required a VOBU
// start.
void Converter::FinaliseTimeList() {
  double sum = 0;
  for (int i = 0; i < tl_.TL_FileNum; ++i) sum += tl_.TL_FSize[i];
  const int32_t n = tl_.TL_VobuNum;
  tl_.TL_VobuFileNo[n] = static_cast<uint8_t>(tl_.TL_FileNum);
  tl_.TL_VobuSector[n] =
      tl_.TL_FileNum > 0 ? static_cast<int32_t>(std::lround(tl_.TL_FSize[tl_.TL_FileNum - 1] / kSectorSize)) : 0;
  tl_.TL_StartMark = 0;
  tl_.TL_EndMark = n - 1;
  s_.labels.startMark = StartMarkLabel(0);
  s_.labels.endMark = EndMarkLabel(tl_.TL_EndMark);
  s_.labels.inputSize = FormatGbSize(sum);
}

VroConvertResult Converter::Run() {
  if (VroConvertResult r = Start(); r != VroConvertResult::kConverted) return r;
  if (st_.ST_MakeTimeList == 1) s_.lines.Reserve(kVobuSlots);
  for (;;) {
    const size_t got = Fill();
    const bool end = input_.AtEnd();
    // Sectors dropped by the input never reach Process, so those dropped since the last fill are
    // added here.
    progress_ = std::min(total_, progress_ + (input_.dropped() - dropped_));
    dropped_ = input_.dropped();
    // Nothing is read when the previous fill ended exactly with the set; the carried VOBU is still
    // finished and written below.
    if (got > 0) {
      host_.Pump();
      if (VroConvertResult r = Process(carry_, carry_ + got); r != VroConvertResult::kConverted) return r;
    }
    const size_t filled = carry_ + got;
    // With the last start at sector 990 of 1,000, 990 sectors are written and 10 carried. A start
    // already at offset 0 gives part 0: nothing is written and more is read behind it.
    size_t part = lastNav_ > 0 ? static_cast<size_t>(lastNav_) : 0;
    if (end) {
      if (lastNav_ >= 0) CompleteNavPack(static_cast<size_t>(lastNav_), filled, false, 0);
      part = filled;
    } else if (part == 0 && kIoBufferSize - filled < (split_ ? 2 : 1) * kSectorSize) {
      // One VOBU longer than the whole buffer (or no VOBU start yet): written as far as it
      // goes, its NAV pack counting the sectors seen so far.
      if (lastNav_ >= 0) CompleteNavPack(static_cast<size_t>(lastNav_), filled, false, 0);
      part = filled;
      lastNav_ = -1;
    }
    if (VroConvertResult r = Write(buf_, part); r != VroConvertResult::kConverted) return r;
    if (end) break;
    carry_ = filled - part;
    std::memmove(buf_, buf_ + part, carry_);
    if (lastNav_ >= 0) lastNav_ = 0;
  }
  if (!sawVobu_) return VroConvertResult::kNoVobuStart;
  if (VroConvertResult r = CloseOutputFile(); r != VroConvertResult::kConverted) return r;
  if (st_.ST_MakeTimeList == 1) FinaliseTimeList();
  return VroConvertResult::kConverted;
}

}  // namespace

std::string VroOutputPath(const std::string& outDir, int fileNumber) {
  char name[32];
  std::snprintf(name, sizeof name, "VTS_01_%1u.VOB", static_cast<unsigned>(fileNumber));
  return outDir + name;
}

// Without a default label a compiler can warn of a result that has no message; kTimeListFull
// breaks out to the final return.
std::string VroConvertMessage(VroConvertResult result, const std::string& input, int32_t badPacks) {
  switch (result) {
    case VroConvertResult::kConverted:
      if (badPacks == 0) return "正常終了しました.";
      return ui::Translate("正常終了しました（NG PACK数=") + std::to_string(badPacks) + ui::Translate("）.");
    case VroConvertResult::kCannotOpenInput:
      return input + ui::Translate(" が開けません.");
    case VroConvertResult::kCannotCreateOutput:
      return "出力ファイルが作成できません.";
    case VroConvertResult::kStoppedAtBadPack:
    case VroConvertResult::kNoVobuStart:
      return ui::Translate("変換処理を中止しました（") + input + ui::Translate(" の内容が異常です）.");
    case VroConvertResult::kWriteError:
      return "出力ファイルの書き込みでエラーが発生しました.";
    case VroConvertResult::kCancelled:
      return "変換処理を中止しました.";
    case VroConvertResult::kTimeListFull:
      break;
  }
  return "入力データサイズが大き過ぎます.\n通常のVROファイルではありません.";
}

VroConvertResult ConvertVroToVob(Session& session, ui::Host& host, ui::LongWorkScope& work,
                                 const ChapterMarkTable& marks, int64_t totalSectors) {
  Converter c(session, host, work, marks, totalSectors);
  return c.Run();
}

}  // namespace nemra
