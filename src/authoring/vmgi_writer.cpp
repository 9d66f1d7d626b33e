/*
 * Builds the video manager information as a memory image and writes it twice, as VIDEO_TS.IFO and
 * VIDEO_TS.BUP. LayoutFor fixes the sector positions first, and the Put functions then fill a
 * zeroed image at those positions. When attribute copying is switched on, WriteVmgi also reads a
 * block from each title set's IFO, so those files must already exist in the output folder. Sizes
 * and chapter counts come from the program table, which must be final by then.
 */
#include "authoring/vmgi_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "authoring/authoring_state.h"
#include "format/byte_order.h"
#include "format/first_play_pgc.h"
#include "format/nav_pack.h"
#include "format/pgc.h"
#include "format/title_sequencer.h"
#include "format/vmgi.h"
#include "format/vtsi.h"
#include "platform/file.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr int kMaxTitleSets = 99;
constexpr uint8_t kTitleTypeSequential = 0x14;  // one sequential chain; commands allowed everywhere
constexpr uint32_t kVtsAtrtRecordLastByte = kVtsAttrSize - 1;

// Sector numbers count from the start of VIDEO_TS.IFO. TT_SRPT needs no field because it is fixed
// at sector 1.
struct VmgiLayout {
  uint32_t pgciUtSector = 0;
  uint32_t vtsAtrtSector = 0;  // 0 = none
  uint32_t sectors = 0;        // M
};

// Each title set costs one 4-byte offset plus one 776-byte record, so three title sets take 8 + 3
// * 780 = 2348 bytes.
size_t VtsAtrtBytes(int n) { return kVtsAtrtHeaderSize + static_cast<size_t>(n) * (kVtsAtrtOffsetSize + kVtsAttrSize); }

VmgiLayout LayoutFor(const ContentsTables& dc) {
  VmgiLayout l;
  // VMGI_MAT, TT_SRPT, and the menu chain table with the title sequencer in every play mode:
  // a disc without first play starts in VMGM chain 1, and players fail on a disc that lacks it
  // (libdvdnav crashes), even where no title calls the sequencer ("repeat").
  l.sectors = 2;
  l.pgciUtSector = l.sectors++;
  if (dc.DC_VtsAtr == 1) {
    l.vtsAtrtSector = l.sectors;
    // VmgiSectors gets here without the range check of BuildVmgiImage, so the count is clamped to
    // keep the size sensible for any input.
    const int n = std::clamp(dc.DC_TitleNum, 0, kMaxTitleSets);
    // Rounds up to whole sectors: 2348 bytes take two, which makes the file 3 + 2 = 5 sectors
    // long.
    l.sectors += static_cast<uint32_t>((VtsAtrtBytes(n) + kSectorSize - 1) / kSectorSize);
  }
  return l;
}

// Expects a zeroed image: fields not set here, such as the VMG category and the menu VOB sector,
// stay 0.
void PutVmgiMat(uint8_t* img, const ContentsTables& dc, const VmgiLayout& l, int n, TvSystem system) {
  std::memcpy(img + kVmgiIdentifier, kVmgiIdentifierText, kVmgiIdentifierSize);
  // Last sectors are inclusive and 0-based: with 5 sectors the IFO ends at 4 and the BUP at 9.
  PutBE32(img + kVmgiVmgLastSector, 2 * l.sectors - 1);  // IFO and BUP, no VOB
  PutBE32(img + kVmgiVmgiLastSector, l.sectors - 1);
  PutBE16(img + kVmgiVersion, 0x0010);
  img[kVmgiRegionMask] = dc.DC_Region == 1 ? 0x00 : 0xFD;  // all regions, or region 2 only
  PutBE16(img + kVmgiNrOfVolumes, 1);
  PutBE16(img + kVmgiVolumeNr, 1);
  img[kVmgiDiscSide] = 1;
  PutBE16(img + kVmgiNrOfTitleSets, static_cast<uint32_t>(n));
  // The terminating zero is not copied; the zeroed image supplies the padding.
  std::memcpy(img + kVmgiProviderId, kVmgiProviderText, sizeof kVmgiProviderText - 1);
  PutBE32(img + kVmgiTtSrptSector, 1);
  PutBE32(img + kVmgiVmgmPgciUtSector, l.pgciUtSector);
  PutBE32(img + kVmgiVtsAtrtSector, l.vtsAtrtSector);
  img[kVmgiVmgmVAtr] = VideoAttributeByte(kVAtr43, system);  // MPEG-2, the disc's system, 4:3
  PutBE16(img + kVmgiVmgmAstNs, 1);
  img[kVmgiVmgmAstAtr + 1] = 0xC1;
  PutBE16(img + kVmgiVmgmSpstNs, 1);

  if (dc.DC_FirstPlayPgc == 1) {
    PutFirstPlayPgc(img, VmJumpTt(1));
  } else {
    // The start field of the first-play chain stays 0 here, meaning none.
    PutBE32(img + kVmgiMatLastByte, kVmgiMatSize - 1);
  }
}

void PutTtSrpt(uint8_t* img, const ProgramTable& prg, const VmgiLayout& l, int n) {
  uint8_t* tt = img + kTtSrpt;
  PutBE16(tt + kTtSrptNrOfSrpts, static_cast<uint32_t>(n));
  PutBE32(tt + kTtSrptLastByte, static_cast<uint32_t>(kTtSrptHeaderSize + static_cast<size_t>(n) * kTitleInfoSize - 1));
  // Disc order: VIDEO_TS.IFO, .BUP, then per title set its IFO, its VOBs and its BUP.
  int64_t start = 2 * int64_t{l.sectors};
  // Each title gets its own title set, so the set number is i + 1 and the title number within it
  // is 1.
  for (int i = 0; i < n; ++i) {
    uint8_t* e = tt + kTtSrptHeaderSize + static_cast<size_t>(i) * kTitleInfoSize;
    e[kTitlePlaybackType] = kTitleTypeSequential;
    e[kTitleNrOfAngles] = 1;
    PutBE16(e + kTitleNrOfPtts, static_cast<uint32_t>(prg.ChapterNumNew[i]));
    e[kTitleSetNr] = static_cast<uint8_t>(i + 1);
    e[kTitleVtsTtn] = 1;
    PutBE32(e + kTitleSetStartSector, static_cast<uint32_t>(start));
    // A negative or non-finite size counts as 0 and none as more than 4 TiB, so the sum stays
    // in range whatever the table holds.
    const double bytes = std::isfinite(prg.TotalSize[i]) && prg.TotalSize[i] > 0 ? prg.TotalSize[i] : 0.0;
    // The info block length is doubled for the IFO and its BUP. With start 6, 2,048,000 bytes of
    // VOB and a length of 10, the next title set starts at 6 + 1000 + 20 = 1026.
    start += std::llround(std::min(bytes, 0x1p42) / kSectorSize) + 2 * int64_t{std::max(prg.VtsInfoBlockLen[i], 0)};
  }
}

// VMGM program chain 1: after title k (SPRM4) jump to title k + 1; after the last to title 1.
void PutSequencer(uint8_t* img, const VmgiLayout& l, int n, TvSystem system) {
  PutSequencerMenuTable(img + size_t{l.pgciUtSector} * kSectorSize, n, FrameCountToTimeCode(0, system));
}

// Fills only the offsets and end addresses; WriteVmgi copies the attributes in later.
void PutVtsAtrtHeaders(uint8_t* img, const VmgiLayout& l, int n) {
  uint8_t* at = img + size_t{l.vtsAtrtSector} * kSectorSize;
  PutBE16(at + kVtsAtrtNrOfVtss, static_cast<uint32_t>(n));
  PutBE32(at + kVtsAtrtLastByte, static_cast<uint32_t>(VtsAtrtBytes(n) - 1));
  for (int i = 0; i < n; ++i) {
    // Records follow the whole offset list. With two title sets they start at bytes 16 and 792 of
    // the table.
    const size_t record =
        kVtsAtrtHeaderSize + static_cast<size_t>(n) * kVtsAtrtOffsetSize + static_cast<size_t>(i) * kVtsAttrSize;
    PutBE32(at + kVtsAtrtHeaderSize + static_cast<size_t>(i) * kVtsAtrtOffsetSize, static_cast<uint32_t>(record));
    PutBE32(at + record + kVtsAttrLastByte, kVtsAtrtRecordLastByte);
  }
}

// Must use the same arithmetic as the offsets stored by PutVtsAtrtHeaders, or the attributes land
// outside their records.
uint8_t* VtsAttrRecord(uint8_t* img, const VmgiLayout& l, int n, int i) {
  return img + size_t{l.vtsAtrtSector} * kSectorSize + kVtsAtrtHeaderSize +
         static_cast<size_t>(n) * kVtsAtrtOffsetSize + static_cast<size_t>(i) * kVtsAttrSize;
}

// The name is appended directly, so outDir must end with a path separator.
std::string TitleSetIfo(const std::string& outDir, int titleSet) {
  char name[32];
  std::snprintf(name, sizeof name, "VTS_%02d_0.IFO", titleSet);
  return outDir + name;
}

bool WriteImage(const std::string& path, const std::vector<uint8_t>& image) {
  File f = File::Open(path, FileMode::Write);
  return f.IsOpen() && f.Write(image.data(), image.size());
}

}  // namespace

uint32_t VmgiSectors(const ContentsTables& dc) { return LayoutFor(dc).sectors; }

bool BuildVmgiImage(const ContentsTables& dc, const ProgramTable& prg, std::vector<uint8_t>& image, TvSystem system) {
  const int n = dc.DC_TitleNum;
  // The upper limit also keeps TT_SRPT within its single sector: 8 + 99 * 12 = 1196 bytes. On
  // false the image is left unchanged.
  if (n < 1 || n > kMaxTitleSets) return false;
  const VmgiLayout l = LayoutFor(dc);
  static_assert(kTitleSlots > kMaxTitleSets);
  image.assign(size_t{l.sectors} * kSectorSize, 0);
  PutVmgiMat(image.data(), dc, l, n, system);
  PutTtSrpt(image.data(), prg, l, n);
  PutSequencer(image.data(), l, n, system);
  if (l.vtsAtrtSector != 0) PutVtsAtrtHeaders(image.data(), l, n);
  return true;
}

VmgiResult WriteVmgi(Session& session, const std::string& outDir) {
  const ContentsTables& dc = session.contents();
  std::vector<uint8_t> image;
  image.reserve(kVmgiImageSize);
  // A title count outside 1 to 99 is therefore reported as kFileError too. The first title's video
  // system is used for the menus.
  if (!BuildVmgiImage(dc, session.programTable(), image, AuthoringStateOf(session).VideoSystem[0]))
    return VmgiResult::kFileError;
  // Gives the same layout the image was built with, since it depends only on the unchanged
  // contents tables.
  const VmgiLayout l = LayoutFor(dc);
  if (l.vtsAtrtSector != 0) {
    for (int i = 0; i < dc.DC_TitleNum; ++i) {
      File f = File::Open(TitleSetIfo(outDir, i + 1), FileMode::Read);
      if (!f.IsOpen()) return VmgiResult::kFileError;
      f.ReadAt(kVtsiAttributesStart, VtsAttrRecord(image.data(), l, dc.DC_TitleNum, i) + kVtsAttrCopy,
               kVtsAttrCopySize);
      if (f.Failed()) return VmgiResult::kFileError;
    }
  }
  // Nothing is written until every attribute block has been read, and the BUP is attempted only
  // once the IFO has succeeded.
  if (!WriteImage(outDir + "VIDEO_TS.IFO", image) || !WriteImage(outDir + "VIDEO_TS.BUP", image))
    return VmgiResult::kFileError;
  return VmgiResult::kOk;
}

VmgiResult WriteVmgi(Session& session) { return WriteVmgi(session, AuthoringStateOf(session).OutDir); }

}  // namespace nemra
