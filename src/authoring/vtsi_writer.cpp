/*
 * Builds the complete VTSI of one title in memory and writes it as the IFO file and its identical
 * BUP copy. The title is validated first, then a layout places each table on a sector boundary,
 * and the fill functions write into a zeroed image at those places. One decision about where the
 * stream attributes come from is shared by VTSI_MAT and the program chain. VTSI_MAT must be filled
 * before the chain, because the stream swaps made there are returned and repeated on the chain's
 * stream controls.
 */
#include "authoring/vtsi_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "authoring/authoring_state.h"
#include "authoring/vtsi_streams.h"
#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "format/pgc.h"
#include "format/vtsi.h"
#include "input/stream_set.h"
#include "platform/file.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr size_t kMaxCells = 255;     // the chain's cell and program counts are single bytes
// Checked by TitleFits, together with the entry limit below, which is the largest value the time
// map's 2-byte entry count can hold.
constexpr size_t kMaxVobus = 262144;  // the VOB writer's table size
constexpr size_t kMaxTmapEntries = 0xFFFF;

// The program chain sits right after the table header and its one search pointer.
constexpr size_t kPgcitChain = kPgcitHeaderSize + kPgciSrpSize;
constexpr size_t kPgcCommandTable = kPgcGeneralInfoSize;                    // 0xEC
constexpr size_t kPgcPostCommand = kPgcCommandTable + kPgcCmdHeaderSize;    // 0xF4
constexpr size_t kPgcProgramMap = kPgcPostCommand + kVmCommandSize;         // 0xFC
constexpr uint8_t kColourEntry[kPgcColourSize] = {0x00, 0x10, 0x80, 0x80};  // black: Y 16, Cr/Cb 128

// The title's attribute image: the VTSI_MAT attribute bytes, then the chain's stream controls.
constexpr size_t kAtrImageChain = kVtsiAttributesSize;
// The image is copied in two pieces, one into VTSI_MAT and one into the chain; this keeps their
// sizes and the stored image size in agreement.
static_assert(kAtrImageChain + kPgcAttributesSize == kAtrImageSize);

// The copied attribute bytes stop at 0x2FF, inside the sub-picture entry that starts at 0x2FE.
// Clearing up to this end covers all 32 entries and not just the copied part.
constexpr size_t kSubpAttrEnd = kVtsiVtsSpstAtrt + kMaxSubpStreams * kSubpAttrSize;    // 0x316
constexpr size_t kAudioAttrEnd = kVtsiVtsAstAtrt + kMaxAudioStreams * kAudioAttrSize;  // 0x244

// Rounds up: with 2048-byte sectors 2048 bytes take 1 sector and 2049 take 2.
size_t SectorsFor(size_t bytes) { return (bytes + kSectorSize - 1) / kSectorSize; }
// 5 becomes 6 and 6 stays 6.
size_t EvenUp(size_t n) { return (n + 1) & ~size_t{1}; }

void SwapBytes(uint8_t* a, uint8_t* b, size_t n) { std::swap_ranges(a, a + n, b); }

// The audio and sub-picture streams made first, as adjusted against the listed streams.
struct StreamPriority {
  // 0 means that no swap was made; ApplyChainPriorities then leaves the order of the controls
  // alone.
  size_t audio = 0;
  size_t subp = 0;
};

// Where a title's stream attributes come from.
enum class AttributeSource {
  kManual,   // the attribute dialog's manual settings
  kImage,    // a VTSI attribute image: the title's own, or its source's for attributes never set
  kStreams,  // attributes never set and no source VTSI: the streams its VOBs carry
};

struct TitleAttributeSource {
  AttributeSource kind = AttributeSource::kManual;
  const uint8_t* image = nullptr;  // for kImage, kAtrImageSize bytes
  bool thinned = false;            // the title's own VTSI image with streams thinned out
  bool vtsi() const { return kind == AttributeSource::kImage; }
};

// The first match wins: the title's own image, then manual settings once DC_AttCheck is set, then
// the source's image, then the streams found in the VOBs. Manual settings are also the last resort
// when the caller supplies neither of the last two. Only the title's own image is tested for
// thinning.
TitleAttributeSource AttributesOf(const ContentsTables& dc, int t, const VtsiVobTables& vob) {
  if (dc.DC_VtsiEnable[t] == 1)
    return {AttributeSource::kImage, dc.DC_AtrImage[t], ThinnedStreams(dc, t, dc.DC_AtrImage[t])};
  if (dc.DC_AttCheck[t] != 0) return {};
  if (vob.sourceAtrImage != nullptr) return {AttributeSource::kImage, vob.sourceAtrImage};
  if (vob.streams != nullptr) return {AttributeSource::kStreams, nullptr};
  return {};
}

// The codes are the same for both systems: 720 x 480 or 576, 352 x 480 or 576, 352 x 240 or 288.
uint8_t DetectedPictureSize(const VtsiVobTables& vob) {
  // A width of 704 or 720 gives the full size. For 352 the height decides: 480 lines are more than
  // 240 and give the tall size, 240 lines the small one.
  if (vob.seqHSize > 360) return kVAtrSize720x480;
  const int32_t halfLines = vob.system == TvSystem::k625_50 ? 288 : 240;
  return vob.seqVSize > halfLines ? kVAtrSize352x480 : kVAtrSize352x240;
}

uint8_t PictureSizeBits(const ContentsTables& dc, int t, const VtsiVobTables& vob) {
  switch (dc.DC_Resolution[t]) {
    case 0:
      return kVAtrSize720x480;
    case 1:
      return kVAtrSize352x480;
    default:  // detect, as the dialog shows every other value
      return DetectedPictureSize(vob);
  }
}

DeclaredStreams DeclaredStreamsOf(const ContentsTables& dc, int t, const VtsiVobTables& vob,
                                  const TitleAttributeSource& src) {
  DeclaredStreams d;
  if (src.kind == AttributeSource::kStreams) {
    const StreamSet& set = *vob.streams;
    d.videoAspect =
        VideoAttributeByte(set.haveSequence && set.sequence.aspect == kSeqAspect169 ? kVAtr169 : kVAtr43, vob.system);
    d.pictureSize = DetectedPictureSize(vob);
    d.audio = SourceAudioStreams(set);
    d.subp = SourceSubpStreams(set);
    d.placeholderAudio = false;  // a title without audio declares none
    return d;
  }
  // An image source comes through here as well; its callers then copy the image over what these
  // values wrote.
  d.videoAspect = VideoAttributeByte(dc.DC_Aspect[t] == 0 ? kVAtr43 : kVAtr169, vob.system);
  d.pictureSize = PictureSizeBits(dc, t, vob);
  d.audio = ManualAudioStreams(dc, t);
  return d;
}

// The priority swaps and the one-stream limits on the title attributes. Counts read from a
// copied VTSI are capped at the table sizes, so no index leaves the attribute tables.
StreamPriority ApplyMatPriorities(uint8_t* mat, const ContentsTables& dc, int t, bool vtsi) {
  // Swaps the preferred stream with the first one, and returns the positions used so that the
  // chain can follow.
  StreamPriority pr;
  const size_t p =
      static_cast<size_t>(std::clamp<int32_t>(dc.DC_A_Priority[t], 0, static_cast<int32_t>(kMaxAudioStreams) - 1));
  if (p != 0) {
    const size_t n = std::min<size_t>(mat[kVtsiVtsAstNs], kMaxAudioStreams);
    if (n >= 2) {
      // A priority beyond the list picks the last stream: priority 5 with 3 streams gives min(5,
      // 2) = 2. With fewer than two streams there is nothing to swap and 0 is returned.
      pr.audio = std::min(p, n - 1);
      SwapBytes(mat + kVtsiVtsAstAtrt, mat + kVtsiVtsAstAtrt + kAudioAttrSize * pr.audio, kAudioAttrSize);
    }
  }
  // Comes after the swap, so the one stream that remains is the preferred one. Only attributes
  // from an image are cut down; manual and detected lists keep all their streams.
  if (vtsi && dc.DC_First_A[t] == 1 && mat[kVtsiVtsAstNs] > 1) {
    mat[kVtsiVtsAstNs] = 1;
    std::fill(mat + kVtsiVtsAstAtrt + kAudioAttrSize, mat + kAudioAttrEnd, uint8_t{0});
  }
  const size_t q =
      static_cast<size_t>(std::clamp<int32_t>(dc.DC_C_Priority[t], 0, static_cast<int32_t>(kMaxSubpStreams) - 1));
  if (q != 0) {
    const size_t m = std::min<size_t>(mat[kVtsiVtsSpstNs], kMaxSubpStreams);
    if (m >= 2) {
      pr.subp = std::min(q, m - 1);
      SwapBytes(mat + kVtsiVtsSpstAtrt, mat + kVtsiVtsSpstAtrt + kSubpAttrSize * pr.subp, kSubpAttrSize);
    }
  }
  if (vtsi && dc.DC_First_C[t] == 1 && mat[kVtsiVtsSpstNs] > 1) {
    mat[kVtsiVtsSpstNs] = 1;
    std::fill(mat + kVtsiVtsSpstAtrt + kSubpAttrSize, mat + kSubpAttrEnd, uint8_t{0});
  }
  return pr;
}

StreamPriority FillVtsiMat(uint8_t* mat, const ProgramTable& prg, const ContentsTables& dc, int t,
                           const VtsiVobTables& vob, const VtsiLayout& lay, const TitleAttributeSource& src) {
  const int cells = prg.PrgNum[t];
  std::memcpy(mat + kVtsiIdentifier, kVtsiIdentifierText, kVtsiIdentifierSize);
  // StartIndex has one entry more than there are cells; the last is the sector just past the final
  // cell, which is the size of the title's VOBs.
  const uint32_t vobSectors = static_cast<uint32_t>(prg.StartIndex[t][cells]);
  // The set is the IFO, the VOBs and the BUP, which is as long as the IFO. With 6 table sectors
  // and 1000 VOB sectors the last one is 1000 + 2 * 6 - 1 = 1011.
  PutBE32(mat + kVtsiVtsLastSector, vobSectors + 2 * lay.sectors - 1);
  PutBE32(mat + kVtsiVtsiLastSector, lay.sectors - 1);
  PutBE16(mat + kVtsiVersion, kVtsiVersionValue);
  PutBE32(mat + kVtsiMatLastByte, kVtsiMatLastByteValue);
  PutBE32(mat + kVtsiVtsmVobsSector, 0);
  // The title VOBs follow the IFO directly, so their start equals its length. Sector 0 in the menu
  // fields means that the set has no such part.
  PutBE32(mat + kVtsiVtsttVobsSector, lay.sectors);
  PutBE32(mat + kVtsiVtsPttSrptSector, lay.pttSrpt);
  PutBE32(mat + kVtsiVtsPgcitSector, lay.pgcit);
  PutBE32(mat + kVtsiVtsmPgciUtSector, 0);
  PutBE32(mat + kVtsiVtsTmaptSector, lay.tmapt);
  PutBE32(mat + kVtsiVtsmCAdtSector, 0);
  PutBE32(mat + kVtsiVtsmVobuAdmapSector, 0);
  PutBE32(mat + kVtsiVtsCAdtSector, lay.cAdt);
  PutBE32(mat + kVtsiVtsVobuAdmapSector, lay.vobuAdmap);
  // Declared attributes go in first and an image replaces them over its whole range. Thinning has
  // to follow the copy, and the priorities come last because they act on the final list.
  FillDeclaredAttributes(mat, DeclaredStreamsOf(dc, t, vob, src));
  if (src.vtsi()) {
    std::memcpy(mat + kVtsiAttributesStart, src.image, kVtsiAttributesSize);
    if (src.thinned) DropThinnedStreams(mat, true, dc, t, src.image);
  }
  return ApplyMatPriorities(mat, dc, t, src.vtsi());
}

// Lists one title whose part s + 1 is program s + 1 of chain 1, so chapters and programs are
// numbered alike. The end address is that of the last byte, hence the - 1.
void FillPttSrpt(uint8_t* ptt, int programs) {
  const size_t c = static_cast<size_t>(programs);
  const size_t parts = kPttSrptTitleOffset + kPttSrptOffsetSize;  // after the one title's offset
  PutBE16(ptt + kPttSrptNrOfSrpts, 1);
  PutBE32(ptt + kPttSrptLastByte, static_cast<uint32_t>(parts + kPttSize * c - 1));
  PutBE32(ptt + kPttSrptTitleOffset, static_cast<uint32_t>(parts));
  for (size_t s = 0; s < c; ++s) {
    uint8_t* e = ptt + parts + kPttSize * s;
    PutBE16(e + kPttPgcn, 1);
    PutBE16(e + kPttPgn, static_cast<uint32_t>(s + 1));
  }
}

uint8_t CellCategory(const ProgramTable& prg, const ContentsTables& dc, int t, int b) {
  // The first cell has no predecessor to join, so it is marked as a clock discontinuity whatever
  // its reset value says.
  if (b == 0) return kCellStcDiscontinuity;
  switch (prg.PrgTimeReset[t][b]) {
    case 0:
      return kCellSeamless;
    case 1:
      return kCellSeamless | kCellStcDiscontinuity;
    default:  // a forced cell: the clock may jump, seamless only when the user insists
      return dc.DC_Seamless[t] == 1 ? kCellSeamless | kCellStcDiscontinuity : kCellStcDiscontinuity;
  }
}

// Repeats on the stream controls what ApplyMatPriorities did to the attributes. It must get that
// function's result, or the controls would no longer belong to the attribute entries at the same
// positions.
void ApplyChainPriorities(uint8_t* pgc, const ContentsTables& dc, int t, const StreamPriority& pr, bool vtsi) {
  if (pr.audio != 0) {
    SwapBytes(pgc + kPgcAstCtl, pgc + kPgcAstCtl + kPgcAstCtlSize * pr.audio, kPgcAstCtlSize);
    // An empty control that was swapped to the front gets its former position as the stream
    // number. Without this, setting the available bit alone would point it at stream 0.
    if (pgc[kPgcAstCtl] == 0) pgc[kPgcAstCtl] = static_cast<uint8_t>(pr.audio);
    pgc[kPgcAstCtl] |= kAstCtlAvailable;
  }
  // The audio controls end where the sub-picture controls begin, so this clears every audio slot
  // but the first.
  if (vtsi && dc.DC_First_A[t] == 1) std::fill(pgc + kPgcAstCtl + kPgcAstCtlSize, pgc + kPgcSpstCtl, uint8_t{0});
  if (pr.subp != 0) {
    SwapBytes(pgc + kPgcSpstCtl, pgc + kPgcSpstCtl + kPgcSpstCtlSize * pr.subp, kPgcSpstCtlSize);
    if (pgc[kPgcSpstCtl] == 0) pgc[kPgcSpstCtl] = static_cast<uint8_t>(pr.subp);
    pgc[kPgcSpstCtl] |= kSpstCtlAvailable;
  }
  if (vtsi && dc.DC_First_C[t] == 1) std::fill(pgc + kPgcSpstCtl + kPgcSpstCtlSize, pgc + kPgcNextPgcn, uint8_t{0});
}

void FillChainAttributes(uint8_t* pgc, const ContentsTables& dc, int t, const StreamPriority& pr,
                         const VtsiVobTables& vob, const TitleAttributeSource& src) {
  // Works in the same order as the attribute tables: declared values, then the image over them,
  // then thinning, then the priorities. The black palette written next stays only if no image
  // brings its own.
  FillDeclaredControls(pgc, DeclaredStreamsOf(dc, t, vob, src));
  for (size_t i = 0; i < kPgcColourCount; ++i)
    std::memcpy(pgc + kPgcColourTable + kPgcColourSize * i, kColourEntry, kPgcColourSize);
  if (src.vtsi()) {
    std::memcpy(pgc + kPgcAttributesStart, src.image + kAtrImageChain, kPgcAttributesSize);
    // The copied range also spans the fields between the stream controls and the palette. They
    // describe the chain the image was taken from, and links to its neighbours would be wrong in a
    // set with a single chain.
    std::fill(pgc + kPgcNextPgcn, pgc + kPgcColourTable, uint8_t{0});  // links, mode, still time
    if (src.thinned) DropThinnedStreams(pgc, false, dc, t, src.image);
  }
  ApplyChainPriorities(pgc, dc, t, pr, src.vtsi());
}

void FillPgcit(uint8_t* table, const ProgramTable& prg, const ContentsTables& dc, int t, const StreamPriority& pr,
               const VtsiLayout& lay, const VtsiVobTables& vob, const TitleAttributeSource& src) {
  const size_t cells = static_cast<size_t>(prg.PrgNum[t]);
  const size_t programs = static_cast<size_t>(prg.ChapterNumNew[t]);
  // The map is padded to an even length, which puts the cell tables on an even offset. With 5
  // programs it takes 6 bytes and cell playback starts at 0xFC + 6 = 0x102. ComputeVtsiLayout
  // sizes the table by the same sum, so both must change together.
  const size_t cellPlayback = kPgcProgramMap + EvenUp(programs);
  const size_t cellPosition = cellPlayback + kCellPlaybackSize * cells;
  PutBE16(table + kPgcitNrOfPgci, 1);
  PutBE32(table + kPgcitLastByte, static_cast<uint32_t>(lay.pgcitBytes - 1));
  uint8_t* srp = table + PgciSrpPosition(1);
  srp[kPgciSrpCategory] = kPgcCategoryEntryTitle1;
  // Counted from the start of the table: the 8-byte header and one 8-byte search pointer put the
  // chain at byte 16.
  PutBE32(srp + kPgciSrpPgcStartByte, kPgcitChain);

  uint8_t* pgc = table + kPgcitChain;
  pgc[kPgcNrOfPrograms] = static_cast<uint8_t>(programs);
  pgc[kPgcNrOfCells] = static_cast<uint8_t>(cells);
  std::memcpy(pgc + kPgcPlaybackTime, prg.TotalTime[t], kDvdTimeSize);
  PutBE32(pgc + kPgcProhibitedOps, 0);
  FillChainAttributes(pgc, dc, t, pr, vob, src);
  PutBE16(pgc + kPgcCommandTableOffset, kPgcCommandTable);
  PutBE16(pgc + kPgcProgramMapOffset, kPgcProgramMap);
  PutBE16(pgc + kPgcCellPlaybackOffset, static_cast<uint32_t>(cellPlayback));
  PutBE16(pgc + kPgcCellPositionOffset, static_cast<uint32_t>(cellPosition));

  uint8_t* cmd = pgc + kPgcCommandTable;
  PutBE16(cmd + kPgcCmdNrOfPre, 0);
  PutBE16(cmd + kPgcCmdNrOfPost, 1);
  PutBE16(cmd + kPgcCmdNrOfCell, 0);
  // The address of the last byte within the command table: 8 header bytes and one 8-byte command
  // give 15.
  PutBE16(cmd + kPgcCmdLastByte, kPgcCmdHeaderSize + kVmCommandSize - 1);
  const std::array<uint8_t, 8> post = TitlePostCommand(dc, t);
  std::memcpy(pgc + kPgcPostCommand, post.data(), post.size());

  size_t program = 0;
  // Each flagged cell starts a program; flags on cells 1, 3 and 4 give the map 1, 3, 4. The loop
  // has no limit of its own: TitleFits has made sure that exactly as many cells are flagged as the
  // map has room for.
  for (size_t b = 0; b < cells; ++b)
    if (prg.PrgChapterFlg[t][b] == 1) pgc[kPgcProgramMap + program++] = static_cast<uint8_t>(b + 1);

  // The cell address table calls VobCellIds with the same arguments, so both tables name a cell by
  // the same pair of ids.
  const std::vector<VobCellId> ids = VobCellIds(prg, t, dc.DC_VobCellId[t]);
  for (size_t b = 0; b < cells; ++b) {
    uint8_t* cell = pgc + cellPlayback + kCellPlaybackSize * b;
    cell[kCellPlaybackCategory] = CellCategory(prg, dc, t, static_cast<int>(b));
    std::memcpy(cell + kCellPlaybackTime, prg.TimeCode[t][b], kDvdTimeSize);
    PutBE32(cell + kCellPlaybackFirstSector, static_cast<uint32_t>(prg.StartIndex[t][b]));
    PutBE32(cell + kCellPlaybackFirstIlvuEnd, 0);
    PutBE32(cell + kCellPlaybackLastVobuStart, static_cast<uint32_t>(prg.EndIndex[t][b]));
    PutBE32(cell + kCellPlaybackLastSector, static_cast<uint32_t>(prg.PackEndIndex[t][b]));
    uint8_t* pos = pgc + cellPosition + kCellPositionSize * b;
    PutBE16(pos + kCellPositionVobId, ids[b].vobId);
    pos[kCellPositionCellId] = ids[b].cellId;
  }
}

// The caller's entries go in unchanged, behind the offset of the single map. Their count fits the
// 2-byte field because TitleFits has limited it.
void FillTmapt(uint8_t* table, std::span<const uint32_t> entries, const VtsiLayout& lay) {
  const size_t map = kTmaptMapOffset + kTmaptOffsetSize;  // after the one map's offset
  PutBE16(table + kTmaptNrOfTmaps, 1);
  PutBE32(table + kTmaptLastByte, static_cast<uint32_t>(lay.tmaptBytes - 1));
  PutBE32(table + kTmaptMapOffset, static_cast<uint32_t>(map));
  table[map + kTmapTimeUnit] = kTmapTimeUnitSeconds;
  PutBE16(table + map + kTmapNrOfEntries, static_cast<uint32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) PutBE32(table + map + kTmapEntries + kTmapEntrySize * i, entries[i]);
}

void FillCAdt(uint8_t* table, const ProgramTable& prg, const ContentsTables& dc, int t, const VtsiLayout& lay) {
  const size_t cells = static_cast<size_t>(prg.PrgNum[t]);
  PutBE16(table + kCAdtNrOfVobIds, static_cast<uint32_t>(cells));
  PutBE32(table + kCAdtLastByte, static_cast<uint32_t>(lay.cAdtBytes - 1));
  const std::vector<VobCellId> ids = VobCellIds(prg, t, dc.DC_VobCellId[t]);
  for (size_t b = 0; b < cells; ++b) {
    uint8_t* e = table + kCAdtHeaderSize + kCellAdrSize * b;
    PutBE16(e + kCellAdrVobId, ids[b].vobId);
    e[kCellAdrCellId] = ids[b].cellId;
    PutBE32(e + kCellAdrStartSector, static_cast<uint32_t>(prg.StartIndex[t][b]));
    // A cell lasts until the sector before the next start. With starts 0, 500 and a final 1200 the
    // two cells cover 0 to 499 and 500 to 1199; the extra entry after the last cell makes this
    // work for the last one too.
    PutBE32(e + kCellAdrLastSector, static_cast<uint32_t>(prg.StartIndex[t][b + 1] - 1));
  }
}

void FillVobuAdmap(uint8_t* table, std::span<const uint32_t> vobus, const VtsiLayout& lay) {
  PutBE32(table + kVobuAdmapLastByte, static_cast<uint32_t>(lay.vobuAdmapBytes - 1));
  for (size_t i = 0; i < vobus.size(); ++i) PutBE32(table + kVobuAdmapHeaderSize + kVobuAdmapEntrySize * i, vobus[i]);
}

// Guards the fill functions, which test no ranges themselves. The index t is checked before any
// table is read with it.
bool TitleFits(const ProgramTable& prg, int t, const VtsiVobTables& vob) {
  if (t < 0 || t >= kTitleSlots) return false;
  const int32_t cells = prg.PrgNum[t];
  const int32_t programs = prg.ChapterNumNew[t];
  // At least one cell and one program are needed, and the upper limit keeps the counts within the
  // chain's single bytes.
  if (cells < 1 || static_cast<size_t>(cells) > kMaxCells || programs < 1 || static_cast<size_t>(programs) > kMaxCells)
    return false;
  int32_t flagged = 0;
  for (int32_t b = 0; b < cells; ++b) flagged += prg.PrgChapterFlg[t][b] == 1 ? 1 : 0;
  // The flags and the stored chapter count must agree, since one fills the program map and the
  // other sizes it.
  return flagged == programs && vob.vobuAdr.size() <= kMaxVobus && vob.tmapEntry.size() <= kMaxTmapEntries;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& image) {
  File f = File::Open(path, FileMode::Write);
  if (!f) return false;
  const bool written = f.Write(image.data(), image.size());
  f.Close();
  // Failed() is asked after Close(), so an error recorded while closing counts as well.
  return written && !f.Failed();
}

}  // namespace

// Works out the byte size of each table and then its sector, in the order in which the tables lie
// in the file. Negative counts are taken as 0.
VtsiLayout ComputeVtsiLayout(int cells, int programs, size_t vobus, size_t tmapEntries) {
  const size_t p = static_cast<size_t>(std::max(cells, 0));
  const size_t c = static_cast<size_t>(std::max(programs, 0));
  VtsiLayout lay;
  lay.pttSrptBytes = kPttSrptTitleOffset + kPttSrptOffsetSize + kPttSize * c;
  lay.pgcitBytes = kPgcitChain + kPgcProgramMap + EvenUp(c) + (kCellPlaybackSize + kCellPositionSize) * p;
  lay.tmaptBytes = kTmaptMapOffset + kTmaptOffsetSize + kTmapEntries + kTmapEntrySize * tmapEntries;
  lay.cAdtBytes = kCAdtHeaderSize + kCellAdrSize * p;
  lay.vobuAdmapBytes = kVobuAdmapHeaderSize + kVobuAdmapEntrySize * vobus;
  size_t next = 1;  // VTSI_MAT fills sector 0
  // Returns the current position and advances it by whole sectors. If the time map needs 3 sectors
  // and the other tables 1 each, they start at 1, 2, 3, 6 and 7, and the whole takes 8.
  const auto place = [&next](size_t bytes) {
    const size_t at = next;
    next += SectorsFor(bytes);
    return static_cast<uint32_t>(at);
  };
  lay.pttSrpt = place(lay.pttSrptBytes);
  lay.pgcit = place(lay.pgcitBytes);
  lay.tmapt = place(lay.tmaptBytes);
  lay.cAdt = place(lay.cAdtBytes);
  lay.vobuAdmap = place(lay.vobuAdmapBytes);
  lay.sectors = static_cast<uint32_t>(next);
  return lay;
}

// Only the low two bits of vobCellId choose the scheme: 0 gives every cell its own VOB id, 1 puts
// all cells into VOB 1, and 2 or 3 start a new VOB at each clock reset.
std::vector<VobCellId> VobCellIds(const ProgramTable& prg, int t, int32_t vobCellId) {
  const int32_t cells = prg.PrgNum[t];
  std::vector<VobCellId> ids(static_cast<size_t>(std::clamp<int32_t>(cells, 0, kProgramSlots)));
  uint16_t vob = 0;
  uint8_t cell = 0;
  for (size_t b = 0; b < ids.size(); ++b) {
    switch (vobCellId & 3) {
      case 0:
        ids[b] = {static_cast<uint16_t>(b + 1), 1};
        break;
      case 1:
        ids[b] = {1, static_cast<uint8_t>(b + 1)};
        break;
      default:
        // The first cell opens VOB 1 regardless of its reset value. Resets of 0, 0, 1, 0 give the
        // pairs 1/1, 1/2, 2/1 and 2/2.
        if (b == 0 || prg.PrgTimeReset[t][b] != 0) {
          ++vob;
          cell = 0;
        }
        ids[b] = {vob, ++cell};
        break;
    }
  }
  return ids;
}

std::array<uint8_t, 8> TitlePostCommand(const ContentsTables& dc, int t) {
  static constexpr std::array<uint8_t, 8> kCallSequencer = {0x30, 0x08, 0x00, 0x01, 0x01, 0xC0, 0x00, 0x00};
  static constexpr std::array<uint8_t, 8> kExit = {0x30, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  static constexpr std::array<uint8_t, 8> kRepeatTitle = {0x30, 0x05, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
  switch (dc.DC_TitleSeries) {
    case 0:
      // With 3 titles, t = 0 and t = 1 get kCallSequencer and t = 2, the last, gets kExit.
      return t + 1 < dc.DC_TitleNum ? kCallSequencer : kExit;
    case 1:
      return kCallSequencer;
    case 2:
      return kExit;
    default:
      return kRepeatTitle;
  }
}

// On kBadTitle the image comes back empty, since it is cleared before the check; old contents
// cannot be mistaken for a result.
VtsiWriteResult BuildVtsiImage(const ProgramTable& prg, const ContentsTables& dc, int t, const VtsiVobTables& vob,
                               std::vector<uint8_t>& image) {
  image.clear();
  if (!TitleFits(prg, t, vob)) return VtsiWriteResult::kBadTitle;
  const VtsiLayout lay =
      ComputeVtsiLayout(prg.PrgNum[t], prg.ChapterNumNew[t], vob.vobuAdr.size(), vob.tmapEntry.size());
  // Everything starts as 0, and the fill functions depend on it: the pad byte of the program map,
  // the rest of each table's last sector and the fields they skip are never written.
  image.assign(size_t{lay.sectors} * kSectorSize, 0);
  uint8_t* d = image.data();
  const TitleAttributeSource src = AttributesOf(dc, t, vob);
  const StreamPriority pr = FillVtsiMat(d, prg, dc, t, vob, lay, src);
  FillPttSrpt(d + kSectorSize * lay.pttSrpt, prg.ChapterNumNew[t]);
  FillPgcit(d + kSectorSize * lay.pgcit, prg, dc, t, pr, lay, vob, src);
  FillTmapt(d + kSectorSize * lay.tmapt, vob.tmapEntry, lay);
  FillCAdt(d + kSectorSize * lay.cAdt, prg, dc, t, lay);
  FillVobuAdmap(d + kSectorSize * lay.vobuAdmap, vob.vobuAdr, lay);
  return VtsiWriteResult::kOk;
}

// outDir is put directly in front of the file name, so it must bring its own trailing separator.
VtsiWriteResult WriteVtsi(Session& session, int t, const std::string& outDir, const VtsiVobTables& vob) {
  std::vector<uint8_t> image;
  const VtsiWriteResult built = BuildVtsiImage(session.programTable(), session.contents(), t, vob, image);
  if (built != VtsiWriteResult::kOk) return built;
  // The length in sectors is recorded as soon as the image is built, before either file is opened.
  session.programTable().VtsInfoBlockLen[t] = static_cast<int32_t>(image.size() / kSectorSize);
  char number[8];
  // Title numbers in file names count from 1, so t = 0 gives "01"; the remainder keeps the number
  // at two digits.
  std::snprintf(number, sizeof number, "%02d", (t + 1) % 100);
  // Both files get the same bytes, the IFO first. A failure ends the loop, so the BUP is not
  // attempted when the IFO could not be written.
  for (const char* ext : {".IFO", ".BUP"}) {
    if (!WriteFile(outDir + "VTS_" + number + "_0" + ext, image)) return VtsiWriteResult::kCannotCreate;
  }
  return VtsiWriteResult::kOk;
}

// The result holds spans and pointers into the authoring state rather than copies, so it must be
// used while that state exists and before the tables are refilled.
VtsiVobTables VobTablesOf(Session& session, int t) {
  const AuthoringState& au = AuthoringStateOf(session);
  // Limits a count to the array's slots, so a span never reaches outside its table.
  const auto count = [](int32_t n, int slots) { return static_cast<size_t>(std::clamp(n, 0, slots)); };
  return {std::span<const uint32_t>(au.VobuAdr, count(au.VobuCount, kVobuSlots)),
          std::span<const uint32_t>(au.TmapEntry, count(au.TmapCount, kTmapSlots)),
          au.SeqHSize,
          au.SeqVSize,
          &au.Streams,
          au.SourceAtrValid == 1 ? au.SourceAtrImage : nullptr,
          t >= 0 && t < kTitleSlots ? au.VideoSystem[t] : TvSystem::k525_60};
}

// Takes the tables and the folder from the session's authoring state.
VtsiWriteResult WriteVtsi(Session& session, int t) {
  const AuthoringState& au = AuthoringStateOf(session);
  // Counts out of range are refused here. VobTablesOf would clamp them, and the file would then be
  // built from a shortened table without an error.
  if (au.VobuCount < 0 || au.VobuCount > kVobuSlots || au.TmapCount < 0 || au.TmapCount > kTmapSlots)
    return VtsiWriteResult::kBadTitle;
  return WriteVtsi(session, t, au.OutDir, VobTablesOf(session, t));
}

}  // namespace nemra
