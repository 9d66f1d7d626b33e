#include "authoring/title_vob_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "authoring/authoring_state.h"
#include "authoring/title_standard.h"
#include "authoring/title_vob_copier.h"
#include "authoring/vobu_filters.h"
#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "format/sequence_header.h"
#include "format/time_code.h"
#include "platform/file_view.h"
#include "platform/fs.h"
#include "ui/host.h"
#include "ui/translate.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr uint32_t kNoScr = 0x7FFFFFFF;  // previous SCR at the start of a title or segment
constexpr int64_t kTmapStep = 270000;    // 3 s of 90 kHz ticks between time map entries
// VOBU_EA and the three reference end addresses behind it.
constexpr size_t kNavEndFieldsLen = 16;
static_assert(kDsiVobu1stRefEa == kDsiVobuEa + 4 && kDsiVobu3rdRefEa + 4 == kDsiVobuEa + kNavEndFieldsLen);

// The 9-bit SCR extension of an MPEG-2 pack header.
uint32_t PackScrExt(const uint8_t* s) { return ((s[8] & 0x03u) << 7) | (s[9] >> 1); }

bool HasStreamId(const uint8_t* s, uint8_t lo, uint8_t hi) {
  return s[14] == 0 && s[15] == 0 && s[16] == 1 && s[17] >= lo && s[17] <= hi;
}

// The coding of a VTS audio attribute entry (its first byte's top three bits); nullopt for a
// coding the table does not name.
std::optional<AudioCoding> AttributeCoding(uint8_t first) {
  switch (first >> 5) {
    case 0:
      return AudioCoding::kAc3;
    case 2:
    case 3:
      return AudioCoding::kMpeg;
    case 4:
      return AudioCoding::kLpcm;
    case 6:
      return AudioCoding::kDts;
    default:
      return std::nullopt;
  }
}

// Audio and sub-picture keep maps from the VTSI attribute image; true when thinning is on.
// A stream control names the stream's number within its coding, so the coding comes from the
// stream's attribute entry.
bool BuildKeepMaps(const ContentsTables& dc, int t, AuthoringState& au) {
  std::memset(au.AudioKeep, 0, sizeof au.AudioKeep);
  std::memset(au.SubpKeep, 0, sizeof au.SubpKeep);
  if (dc.DC_VtsiEnable[t] != 1) return false;
  const uint8_t* img = dc.DC_AtrImage[t];
  bool thin = false;
  const int audioCount = std::min<int>(img[0x103], 8);
  for (int i = 0; i < audioCount; ++i) {
    const uint8_t ctl = img[512 + 2 * i];
    if (dc.DC_A_Use[t][i] != 1) {
      thin = true;
    } else if (ctl & 0x80) {
      const std::optional<AudioCoding> coding = AttributeCoding(img[0x104 + 8 * i]);
      if (coding) {
        au.AudioKeep[static_cast<int>(*coding)][ctl & 7] = 1;
      } else {  // an unnamed coding: keep the number in every private-stream coding
        for (AudioCoding c : {AudioCoding::kAc3, AudioCoding::kDts, AudioCoding::kLpcm})
          au.AudioKeep[static_cast<int>(c)][ctl & 7] = 1;
      }
    }
  }
  // A sub-picture control names the stream for 4:3 in its first byte; the wide and letterbox
  // numbers after it mean something only for 16:9 video (for 4:3 they are 0, not stream 0).
  const bool wide = (img[0x100] & 0x0C) == 0x0C;
  const int subpCount = std::min<int>(img[0x155], 32);
  for (int j = 0; j < subpCount; ++j) {
    const uint8_t* ctl = img + 528 + 4 * j;
    if (dc.DC_C_Use[t][j] != 1) {
      thin = true;
    } else if (ctl[0] & 0x80) {
      for (int b = 0; b < (wide ? 3 : 1); ++b) au.SubpKeep[ctl[b] & 0x1F] = 1;
    }
  }
  return thin;
}

std::string CutShortVobuWarning(const std::string& srcName) {
  return srcName +
         ui::Translate(
             " の最後のVOBUが途中で切れています.\nVOBUの終了アドレスを書き込んだデータに合わせて補正しました.");
}

std::string BadPackQuestion(int32_t packNo) {
  char text[320];
  std::snprintf(text, sizeof text,
                ui::Translate("PACKヘッダが異常です（データが部分的に壊れています：PACK No.=%08Xh）.\n"
                              "処理を続行しますか（軽微な損傷の場合は、正常に再生される可能性があります）？"),
                static_cast<unsigned>(packNo));
  return text;
}

// What ProcessSector reads of a sector before it changes anything.
struct PackFacts {
  bool pack = false;
  bool nav = false;
  bool video = false;
  uint32_t scr = 0, ext = 0;
};

// A NAV pack as written, kept so that its end addresses can be corrected once the group's
// last VOBU turns out shorter than it claimed. Outside the writer class: a nested struct with
// member initialisers is not default-constructible for optional::emplace inside its class.
struct WrittenNav {
  int32_t sector = 0;      // title-relative
  int32_t vobFileNo = 1;   // the VOB file holding it
  int64_t fileSector = 0;  // its sector in that file
  uint32_t ea = 0;
  uint32_t refEa[3] = {};
};

// One call of WriteTitleVob: the run state that lives for the title only.
class TitleWriter {
 public:
  TitleWriter(Session& s, ui::Host& host, int t)
      : s_(s),
        host_(host),
        t_(t),
        au_(AuthoringStateOf(s)),
        dc_(s.contents()),
        prg_(s.programTable()),
        buf_(s.ioBuffer()),
        copier_(src_, au_.VobFile) {}

  VobWriteResult Run();

 private:
  VobWriteResult WriteSegments();
  bool OpenSegment(int k);
  bool ReadSource(size_t want, size_t& got);
  bool Rewrites(const uint8_t* s) const;
  VobWriteResult ProcessBuffer(size_t sectors, bool moreToRead);
  VobWriteResult ProcessView(size_t& sectors);
  PackFacts LookAt(const uint8_t* s);
  bool LookAtViewSector(size_t i, uint8_t*& s, PackFacts& facts);
  VobWriteResult ProcessSector(size_t i, uint8_t* s, const PackFacts& facts);
  VobWriteResult ProcessNavPack(uint8_t* s);
  void FindSequenceHeader(const uint8_t* s);
  void MarkBrokenLink(uint8_t* s);
  bool Flush(size_t end);

  VobWriteResult EndGroup(int k);
  bool PatchNavPack(const WrittenNav& nav, const uint8_t* fields);

  Session& s_;
  ui::Host& host_;
  const int t_;
  AuthoringState& au_;
  const ContentsTables& dc_;
  ProgramTable& prg_;
  uint8_t* buf_;

  File src_;
  bool thinning_ = false;
  InterleaveFilter ilv_;
  ThinningFilter thin_;
  size_t held_ = 0;      // held-back sectors at the buffer's start
  size_t writePos_ = 0;  // first sector of the buffer (or the view) not yet written

  // Without filters the packs are looked at through a read-only view of the source and the
  // runs left unchanged are copied by the kernel; only the packs rewritten pass through
  // rewrite_, so every byte is copied once. The copier carries the writes out on a thread of
  // its own while the next view is checked. The filters move and drop packs in buf_.
  TitleVobCopier copier_;   // holds the view of the source's sectors being processed
  bool viewed_ = false;     // those sectors are in the copier's view, not in buf_
  int64_t viewOffset_ = 0;  // the source offset of the view's first byte
  alignas(16) uint8_t rewrite_[kSectorSize];

  bool forceCell_ = false;
  bool tmapDiscPending_ = false;
  bool brokenLinkPending_ = false;
  uint32_t prevScr_ = kNoScr;
  uint32_t prevElapsed_ = 0;
  // Ticks since the last time map entry. Signed, so a clock that steps back inside a cell
  // delays the next entry instead of wrapping into one entry per VOBU.
  int64_t tmapAcc_ = 0;
  uint32_t cellBaseScr_ = 0, cellBaseExt_ = 0;
  uint32_t autoVobId_ = 0, autoCellId_ = 0;
  std::optional<WrittenNav> lastNav_;  // the NAV pack written last
};

bool TitleWriter::OpenSegment(int k) {
  src_ = File::Open(FieldText(dc_.DC_SrcFName[k]), FileMode::Read);
  if (!src_) return false;
  if (dc_.DC_StartVobu[k] != -1) {
    if (dc_.DC_StartVobu[k] < 0) return false;
    if (!src_.Seek(int64_t{dc_.DC_StartVobu[k]} * static_cast<int64_t>(kSectorSize), 0)) return false;
    forceCell_ = true;
    prevScr_ = kNoScr;
  }
  return true;
}

// Every write handed to the copier is done before the result is known: one that failed is the
// result, as it would have been had it been made when it was handed over.
VobWriteResult TitleWriter::Run() {
  const VobWriteResult r = WriteSegments();
  const bool written = copier_.Settle();
  src_.Close();
  return written ? r : VobWriteResult::kCannotWriteVob;
}

VobWriteResult TitleWriter::WriteSegments() {
  thinning_ = BuildKeepMaps(dc_, t_, au_);
  std::memset(au_.ChapterMap, 0, sizeof au_.ChapterMap);
  const int chapters = std::clamp(dc_.DC_ChapterNum[t_], 0, kChapterSlots);
  for (int i = 0; i < chapters; ++i) {
    const int32_t v = dc_.DC_ChapterIdxTbl[t_][i];
    if (v >= 0 && v < kVobuSlots) au_.ChapterMap[v] = 1;
  }
  au_.LastVideoVobu = 0;
  au_.SeqHSize = au_.SeqVSize = 0;
  au_.Streams = StreamSet{};
  // Known before the first NAV pack, whose C_ELTM already counts frames at the title's rate.
  au_.VideoSystem[t_] = SurveyTitleStandard(dc_, t_, au_.CurEntry).system;

  const int segments = dc_.DC_ListNum[t_];
  bool continued = false;  // the segment before goes on into this one
  for (int seg = 0; seg < segments; ++seg) {
    const int k = au_.CurEntry;
    if (k < 0 || k >= kListSlots || !OpenSegment(k)) return VobWriteResult::kCannotOpenSource;
    // An entry that starts at its file's start carries on the data of the one before (a group
    // over several files), so a VOBU may run from one into the other.
    const bool continues = seg + 1 < segments && k + 1 < kListSlots && dc_.DC_StartVobu[k + 1] == -1;
    if (!continued) thin_ = ThinningFilter{};
    double remaining = dc_.DC_TotalSize[k];
    bool segmentDone = false;
    while (remaining > 0 && !segmentDone) {
      host_.Pump();
      const size_t room = kIoBufferSize - held_ * kSectorSize;
      const size_t want = static_cast<size_t>(std::min<double>(static_cast<double>(room), std::round(remaining)));
      size_t got = 0;
      const bool viewed = ReadSource(want, got);
      VobWriteResult r = VobWriteResult::kOk;
      if (viewed) {
        // A source cut short under the view ends at the first sector that is gone.
        size_t sectors = got / kSectorSize;
        r = ProcessView(sectors);
        if (sectors < got / kSectorSize) got = sectors * kSectorSize;
      }
      remaining -= static_cast<double>(got);
      // A source shorter than its entry says ends the segment here; the next segment then
      // starts in a buffer of its own, so its forced cell lands on its own first NAV pack.
      if (got < want || want == 0) segmentDone = true;
      if (!viewed) r = ProcessBuffer(held_ + got / kSectorSize, (remaining > 0 && !segmentDone) || continues);
      if (r != VobWriteResult::kOk) return r;
    }
    if (!copier_.Settle()) return VobWriteResult::kCannotWriteVob;
    src_.Close();
    if (!continues) {
      // A VOBU held back for a continuation that brought nothing more.
      VobWriteResult r = held_ > 0 ? ProcessBuffer(held_, false) : VobWriteResult::kOk;
      if (r == VobWriteResult::kOk) r = EndGroup(k);
      if (r != VobWriteResult::kOk) return r;
    }
    continued = continues;
    ++au_.CurEntry;
  }
  return VobWriteResult::kOk;
}

// The data of a group has ended: its last VOBU must not claim sectors beyond it. When the source
// ends inside that VOBU (its file is the last, or the file that continues it is missing), the
// VOBU is kept as far as it goes, its end addresses are cut to what was written, and the user
// is told which file ended early.
VobWriteResult TitleWriter::EndGroup(int k) {
  const bool filterCutShort = thin_.cutShort;
  thin_.cutShort = false;
  if (!lastNav_) return VobWriteResult::kOk;
  const WrittenNav nav = *lastNav_;
  lastNav_.reset();
  const auto written = static_cast<uint32_t>(au_.OutSector - nav.sector - 1);
  if (!filterCutShort && nav.ea <= written) return VobWriteResult::kOk;

  uint8_t fields[kNavEndFieldsLen];
  PutBE32(fields, std::min(nav.ea, written));
  for (int r = 0; r < 3; ++r) PutBE32(fields + 4 + 4 * r, std::min(nav.refEa[r], written));
  if (!PatchNavPack(nav, fields)) return VobWriteResult::kCannotWriteVob;
  ++au_.CutShortVobus;
  host_.MessageBox(CutShortVobuWarning(FieldText(dc_.DC_SrcFName[k])), ui::kCaptionWarning, ui::MsgIcon::Exclamation,
                   ui::MsgButtons::Ok);
  return VobWriteResult::kOk;
}

// Rewrites VOBU_EA and the three reference end addresses of a NAV pack already written, in the
// open VOB file or in an earlier one of the title.
bool TitleWriter::PatchNavPack(const WrittenNav& nav, const uint8_t* fields) {
  const int64_t at = nav.fileSector * static_cast<int64_t>(kSectorSize) + static_cast<int64_t>(kDsiVobuEa);
  if (nav.vobFileNo == au_.VobFileNo) {
    File& f = au_.VobFile;
    const int64_t end = f.Tell();
    return end >= 0 && f.Seek(at, 0) && f.Write(fields, kNavEndFieldsLen) && f.Seek(end, 0);
  }
  File f = File::Open(TitleVobPath(au_, t_, nav.vobFileNo), FileMode::ReadWrite);
  return f.IsOpen() && f.Seek(at, 0) && f.Write(fields, kNavEndFieldsLen);
}

// The next `want` bytes of the source: through a view when no filter will move or drop packs
// (true), else read into buf_ behind the held-back sectors, as also where no view can be had.
bool TitleWriter::ReadSource(size_t want, size_t& got) {
  viewed_ = false;
  if (!thinning_ && s_.project().IlvFound != 1 && held_ == 0) {
    const int64_t at = src_.Tell();
    FileView view = at >= 0 ? FileView::Map(src_, at, want) : FileView();
    if (view.IsValid() && src_.Seek(at + static_cast<int64_t>(view.size()), 0)) {
      got = view.size();
      viewOffset_ = at;
      copier_.Begin(std::move(view), at);
      viewed_ = true;
      return true;
    }
  }
  got = src_.Read(buf_ + held_ * kSectorSize, want);
  return false;
}

// The packs ProcessSector changes: NAV packs, and the video pack that follows a forced cell
// start when open GOPs are to be marked broken.
bool TitleWriter::Rewrites(const uint8_t* s) const {
  if (!IsPack(s)) return false;
  if (IsNavPack(s)) return true;
  return brokenLinkPending_ && dc_.DC_BrokenLink == 1 && HasStreamId(s, 0xE0, 0xEF);
}

PackFacts TitleWriter::LookAt(const uint8_t* s) {
  PackFacts f;
  f.pack = IsPack(s);
  if (!f.pack) return f;
  f.nav = IsNavPack(s);
  f.video = HasStreamId(s, 0xE0, 0xEF);
  f.scr = PackScr(s);
  f.ext = PackScrExt(s);
  au_.Streams.Note(s);  // last: it changes the stream set only once it has read the pack
  return f;
}

// Sector i of the view, read only inside a look so that a source cut short under it cannot end
// the process; a pack to be rewritten is copied into rewrite_ (s), every other one only read (s
// null). False when the sector is gone: the source now ends before it.
bool TitleWriter::LookAtViewSector(size_t i, uint8_t*& s, PackFacts& facts) {
  const FileView& view = copier_.view();
  const uint8_t* v = view.data() + i * kSectorSize;
  s = nullptr;
  bool copied = false;
  if (!view.Look([&] {
        copied = Rewrites(v);
        if (copied) {
          std::memcpy(rewrite_, v, kSectorSize);
        } else {
          facts = LookAt(v);
        }
      })) {
    return false;
  }
  if (copied) {
    s = rewrite_;
    facts = LookAt(s);
  } else if (!facts.pack) {
    // The zeros a mapping shows past the end of a file cut inside a page are no damaged pack.
    const std::optional<int64_t> size = src_.Size();
    if (!size || *size < viewOffset_ + static_cast<int64_t>((i + 1) * kSectorSize)) return false;
  }
  return true;
}

// The sectors of the view, as ProcessBuffer does them without filters; `sectors` becomes the
// count before the first one gone when the source was cut short under the view.
VobWriteResult TitleWriter::ProcessView(size_t& sectors) {
  const FileView& view = copier_.view();
  view.Look([&] {
    for (size_t i = 0; i < sectors && au_.SeqHSize == 0; ++i) {
      FindSequenceHeader(view.data() + i * kSectorSize);  // a cut stops the search, as the loop below
    }
  });
  writePos_ = 0;
  for (size_t i = 0; i < sectors; ++i) {
    uint8_t* s = nullptr;
    PackFacts facts;
    if (!LookAtViewSector(i, s, facts)) {
      sectors = i;
      break;
    }
    const VobWriteResult r = ProcessSector(i, s, facts);
    if (r != VobWriteResult::kOk) return r;
  }
  Flush(sectors);
  copier_.Post();
  viewed_ = false;
  prg_.TotalSize[t_] += static_cast<double>(sectors * kSectorSize);
  return VobWriteResult::kOk;
}

VobWriteResult TitleWriter::ProcessBuffer(size_t sectors, bool moreToRead) {
  for (size_t i = held_; i < sectors && au_.SeqHSize == 0; ++i) {
    FindSequenceHeader(buf_ + i * kSectorSize);
  }
  if (s_.project().IlvFound == 1) sectors = RunInterleaveFilter(ilv_, buf_, held_, sectors, au_);
  size_t processed = sectors;
  size_t nextHeld = 0;
  if (thinning_) {
    const ThinningResult tr = RunThinningFilter(thin_, buf_, held_, sectors, moreToRead, au_);
    processed = tr.processed;
    nextHeld = tr.held;
  }
  writePos_ = 0;
  for (size_t i = 0; i < processed; ++i) {
    uint8_t* s = buf_ + i * kSectorSize;
    const VobWriteResult r = ProcessSector(i, s, LookAt(s));
    if (r != VobWriteResult::kOk) return r;
  }
  if (!Flush(processed)) return VobWriteResult::kCannotWriteVob;
  if (nextHeld > 0) {
    std::memmove(buf_, buf_ + processed * kSectorSize, nextHeld * kSectorSize);
  }
  held_ = nextHeld;
  prg_.TotalSize[t_] += static_cast<double>(processed * kSectorSize);
  return VobWriteResult::kOk;
}

// Writes the sectors from writePos_ to `end`: from the view they are handed to the copier (and
// cannot fail here); from buf_ they are written at once, after what the copier still holds.
bool TitleWriter::Flush(size_t end) {
  if (end <= writePos_) return true;
  const size_t begin = writePos_;
  writePos_ = end;
  if (viewed_) {
    copier_.Copy(begin, end);
    return true;
  }
  return copier_.Settle() && au_.VobFile.Write(buf_ + begin * kSectorSize, (end - begin) * kSectorSize);
}

void TitleWriter::FindSequenceHeader(const uint8_t* s) {
  SequenceHeader seq;
  if (!IsPack(s) || !nemra::FindSequenceHeader(s, 18, 511, seq)) return;
  au_.SeqHSize = static_cast<int32_t>(seq.hSize);
  au_.SeqVSize = static_cast<int32_t>(seq.vSize);
}

// An open GOP after a forced cell start refers to pictures that are not there any more.
void TitleWriter::MarkBrokenLink(uint8_t* s) {
  for (size_t p = 18; p <= 2039; ++p) {
    if (GetBE32(s + p) == 0x000001B8) {
      if ((s[p + 7] & 0x40) == 0) s[p + 7] = static_cast<uint8_t>(s[p + 7] | 0x20);
      break;
    }
  }
  brokenLinkPending_ = false;
}

// `s` is the sector where it may be changed (in buf_ or rewrite_); null for a pack of the view
// that is only read, whose facts say all that is needed of it.
VobWriteResult TitleWriter::ProcessSector(size_t i, uint8_t* s, const PackFacts& facts) {
  if (!facts.pack) {
    if (s_.AskBadPack == 1) {
      if (!copier_.Settle()) return VobWriteResult::kCannotWriteVob;  // a write before it failed
      if (host_.MessageBox(BadPackQuestion(au_.PackDone), ui::kCaptionConfirm, ui::MsgIcon::Question,
                           ui::MsgButtons::YesNo) != ui::MsgAnswer::Yes) {
        return VobWriteResult::kStoppedAtBadPack;
      }
      s_.AskBadPack = 0;
    }
    ++s_.BadPackNum;
  } else {
    if (facts.nav) {
      const VobWriteResult r = ProcessNavPack(s);
      if (r != VobWriteResult::kOk) return r;
    } else if (facts.video) {
      if (au_.VobuCount > 0) au_.LastVideoVobu = au_.VobuCount - 1;
      if (brokenLinkPending_) {
        if (dc_.DC_BrokenLink == 1) MarkBrokenLink(s);
        brokenLinkPending_ = false;
      }
    }
    const uint32_t scr = facts.scr;
    const uint32_t ext = facts.ext;
    uint32_t elapsed = scr;
    if (cellBaseScr_ != 0 || cellBaseExt_ != 0) {
      elapsed = scr - cellBaseScr_ - (ext < cellBaseExt_ ? 1u : 0u);
    }
    tmapAcc_ += static_cast<int32_t>(elapsed - prevElapsed_);
    prevElapsed_ = elapsed;
    prevScr_ = scr;
  }
  if (s == rewrite_) {
    // The unchanged sectors before it go out first, then the rewritten pack.
    Flush(i);
    copier_.Put(i, rewrite_);
    writePos_ = i + 1;
  }

  ++au_.OutSector;
  if (s_.AbortReq == 1) return VobWriteResult::kCancelled;
  if (au_.PackDone < au_.PackTotal) ++au_.PackDone;
  if (++au_.VobFileSectors >= au_.VobSectorLimit) {
    if (!Flush(i + 1) || !copier_.Settle()) return VobWriteResult::kCannotWriteVob;
    au_.VobFile.Close();
    ++au_.VobFileNo;
    au_.VobFileSectors = 0;
    au_.VobFile = File::Open(TitleVobPath(au_, t_, au_.VobFileNo), FileMode::Write);
    if (!au_.VobFile) return VobWriteResult::kCannotWriteVob;
  }
  return VobWriteResult::kOk;
}

VobWriteResult TitleWriter::ProcessNavPack(uint8_t* s) {
  const int32_t v = au_.VobuCount;
  if (v >= kVobuSlots) return VobWriteResult::kTooManyVobus;
  const uint32_t scr = PackScr(s);
  const uint32_t ext = PackScrExt(s);
  const int32_t celt = TimeCodeToFrames(s + kPciCEltm);
  const uint8_t chapter = au_.ChapterMap[v];
  // The time the VOBU presents; one whose end lies before its start presents none. The
  // difference is taken modulo 2^32, so a clock that wraps still counts right.
  const int32_t span = static_cast<int32_t>(GetBE32(s + kPciVobuEPtm) - GetBE32(s + kPciVobuSPtm));
  const int64_t vobuTicks = std::max(span, 0);

  if (chapter != 0 && scr != 0 && (scr - prevScr_) / 90u > 150u) forceCell_ = true;
  const uint32_t marker = GetBE16(s + kNavMarker);
  if (marker == kMarkerCellStart) forceCell_ = true;
  if (marker == kMarkerChapterStart) PutBE16(s + kNavMarker, 0);
  PutBE16(s + kNavWriterMarker, kMarkerWrittenHere);

  if (celt == 0 || forceCell_ || (chapter & 1)) {
    const int n = prg_.PrgNum[t_];
    if (n >= kMaxProgramEntries) return VobWriteResult::kTooManyCells;
    if (n > 0) {
      prg_.EndIndex[t_][n - 1] = au_.LastNavSector;
      prg_.PackEndIndex[t_][n - 1] = au_.OutSector - 1;
    }
    prg_.StartIndex[t_][n] = au_.OutSector;
    prg_.PrgChapterFlg[t_][n] = chapter & 1;
    int32_t reset = 0;
    if (forceCell_) {
      reset = 2;
      PutBE16(s + kNavMarker, kMarkerCellStart);
      brokenLinkPending_ = true;
    } else if (scr == 0 && ext == 0) {
      reset = 1;
    }
    prg_.PrgTimeReset[t_][n] = reset;
    prg_.PrgNum[t_] = n + 1;
    if (n == 0 || reset != 0) {
      ++autoVobId_;
      autoCellId_ = 1;
    } else {
      ++autoCellId_;
    }
    au_.CellPlayTicks[n] = 0;
    cellBaseScr_ = scr;
    cellBaseExt_ = ext;
    prevElapsed_ = 0;
    tmapDiscPending_ = true;
    forceCell_ = false;
  }

  if (tmapAcc_ / 90000 >= 3) {
    uint32_t entry = static_cast<uint32_t>(au_.OutSector);
    if (tmapDiscPending_) {
      tmapDiscPending_ = false;
      if (au_.TmapCount > 0) entry |= kTmapEntryJump;
    }
    if (au_.TmapCount < kTmapSlots) au_.TmapEntry[au_.TmapCount++] = entry;
    tmapAcc_ -= kTmapStep;
  }

  const uint32_t cell = static_cast<uint32_t>(prg_.PrgNum[t_]);
  au_.VobuAdr[v] = static_cast<uint32_t>(au_.OutSector);
  au_.VobuVobNo[v] = static_cast<uint8_t>(au_.VobFileNo);
  au_.VobuCellNo[v] = static_cast<uint8_t>(cell);
  au_.VobuSPtm[v] = GetBE32(s + kPciVobuSPtm);
  au_.VobuEPtm[v] = GetBE32(s + kPciVobuEPtm);
  ++au_.VobuCount;
  au_.LastNavSector = au_.OutSector;

  PutBE32(s + kPciNvPckLbn, static_cast<uint32_t>(au_.OutSector));
  PutBE32(s + kDsiNvPckLbn, static_cast<uint32_t>(au_.OutSector));
  if (dc_.DC_FreeOp[t_] == 1) PutBE32(s + kPciVobuUopCtl, 0);
  const int32_t ids = dc_.DC_VobCellId[t_];
  if (ids & 4) {
    uint32_t vobId = 1, cellId = 1;
    switch (ids & 3) {
      case 0:
        vobId = cell;
        break;
      case 1:
        cellId = cell;
        break;
      default:
        vobId = autoVobId_;
        cellId = autoCellId_;
        break;
    }
    PutBE16(s + kDsiVobuVobIdn, vobId);
    PutBE16(s + kDsiVobuCIdn, cellId);
  }
  if (cell >= 1) {
    // C_ELTM: what the cell's earlier VOBUs present, at the title's frame rate.
    int64_t& played = au_.CellPlayTicks[cell - 1];
    const TimeCode tc = FrameCountToTimeCode(TicksToFrames(played, au_.VideoSystem[t_]), au_.VideoSystem[t_]);
    std::memcpy(s + kPciCEltm, tc.data(), 4);
    std::memcpy(s + kDsiCEltm, tc.data(), 4);
    played += vobuTicks;
  }
  std::memset(s + kPciNsmlAgli, 0, kPciNsmlAgliLen);
  std::memset(s + kDsiSmlPbi, 0, kDsiSmlPbiHeadLen);
  std::memset(s + kDsiSmlAgli, 0, kDsiSmlAgliLen);

  WrittenNav& nav = lastNav_.emplace();
  nav.sector = au_.OutSector;
  nav.vobFileNo = au_.VobFileNo;
  nav.fileSector = au_.VobFileSectors;
  nav.ea = GetBE32(s + kDsiVobuEa);
  for (int r = 0; r < 3; ++r) nav.refEa[r] = GetBE32(s + kDsiVobu1stRefEa + 4 * r);

  host_.DrawProgress(au_.PackDone, au_.PackTotal);
  return VobWriteResult::kOk;
}

}  // namespace

std::string TitleVobPath(const AuthoringState& au, int title, int fileNo) {
  char name[32];
  std::snprintf(name, sizeof name, "VTS_%02d_%1d.VOB", title + 1, fileNo);
  return au.OutDir + name;
}

bool BeginTitleVob(Session& session, int title) {
  AuthoringState& au = AuthoringStateOf(session);
  au.OutSector = 0;
  au.VobuCount = 0;
  au.TmapCount = 0;
  au.VobFileNo = 1;
  au.VobFileSectors = 0;
  session.programTable().PrgNum[title] = 0;
  session.programTable().TotalSize[title] = 0;
  au.VobFile = File::Open(TitleVobPath(au, title, 1), FileMode::Write);
  return au.VobFile.IsOpen();
}

void EndTitleVob(Session& session, int title) {
  AuthoringState& au = AuthoringStateOf(session);
  au.VobFile.Close();
  const std::string last = TitleVobPath(au, title, au.VobFileNo);
  if (au.VobFileSectors == 0) RemoveFile(last);
}

VobWriteResult WriteTitleVob(Session& session, ui::Host& host, int title) {
  if (title < 0 || title >= kTitleSlots) return VobWriteResult::kCannotOpenSource;
  TitleWriter writer(session, host, title);
  return writer.Run();
}

void FinishTitle(Session& session, int title) {
  ProgramTable& prg = session.programTable();
  const AuthoringState& au = AuthoringStateOf(session);
  const int n = std::clamp(prg.PrgNum[title], 0, kMaxProgramEntries);
  if (n >= 1) {
    prg.EndIndex[title][n - 1] = au.LastNavSector;
    prg.PackEndIndex[title][n - 1] = au.OutSector - 1;
    prg.StartIndex[title][n] = au.OutSector;
  }
  const TvSystem system = au.VideoSystem[title];
  int chapters = 0;
  // Each cell gets the frames between the rounded starts of it and of the next, so the cells
  // add up to the title's time exactly and none is more than a frame off its own.
  int64_t played = 0, framesBefore = 0;
  for (int i = 0; i < n; ++i) {
    if (prg.PrgChapterFlg[title][i] != 0) ++chapters;
    const int64_t ticks = std::max<int64_t>(au.CellPlayTicks[i], 0);
    played += ticks;
    const int64_t framesAfter = TicksToFrames(played, system);
    const TimeCode tc = FrameCountToTimeCode(framesAfter - framesBefore, system);
    framesBefore = framesAfter;
    std::memcpy(prg.TimeCode[title][i], tc.data(), 4);
    const ClockTime clock = TicksToClock(ticks);
    int32_t* tm = prg.Time[title][i];
    tm[0] = static_cast<int32_t>(clock.hours);
    tm[1] = static_cast<int32_t>(clock.minutes);
    tm[2] = static_cast<int32_t>(clock.seconds);
    tm[3] = static_cast<int32_t>(clock.milliseconds);
  }
  prg.ChapterNumNew[title] = chapters;
  const TimeCode total = FrameCountToTimeCode(TicksToFrames(played, system), system);
  std::memcpy(prg.TotalTime[title], total.data(), 4);
}

std::string TitleVobFailureMessage(VobWriteResult result, const std::string& srcName) {
  switch (result) {
    case VobWriteResult::kOk:
      return {};
    case VobWriteResult::kCannotOpenSource:
      return srcName + ui::Translate(" が開けません.");
    case VobWriteResult::kCannotWriteVob:
      return "VOBファイルが作成できません.";
    case VobWriteResult::kStoppedAtBadPack:
      return ui::Translate("処理を中止しました（") + srcName + ui::Translate(" の内容が異常です）.");
    case VobWriteResult::kTooManyCells:
      return "セル数が２５５を超えました.\nチャプター数を削減するか、複数のタイトルに分割してください.";
    case VobWriteResult::kTooManyVobus:
      return "VOBU数が規定値を超えました.\n複数タイトルに分割してください.";
    case VobWriteResult::kCancelled:
      break;
  }
  return "DVD-Video Volumeの作成を中止しました.";
}

}  // namespace nemra
