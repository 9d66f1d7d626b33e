// The work state of disc image creation: set up by the driver, filled per title by the title
// VOB writer and read by the title set information writer and the VOBU pointer pass.
#pragma once

#include <cstdint>
#include <string>

#include "format/time_code.h"
#include "input/stream_set.h"
#include "platform/file.h"
#include "workspace/contents_tables.h"
#include "workspace/program_table.h"
#include "workspace/time_list_block.h"

namespace nemra {

class Session;

// kVobuSlots (262,144) is also the limit on VOBUs per title.
constexpr int kTmapSlots = 131072;
constexpr int32_t kVobSectorLimitSmall = 524287;   // 0x7FFFF: 1 GiB less one sector
constexpr int32_t kVobSectorLimitLarge = 1048575;  // 0xFFFFF, when any title is that long
constexpr int32_t kLargeTitleSectors = 4718584;    // a title this long switches to large files
constexpr uint32_t kTmapEntryJump = 0x80000000u;   // TmapEntry bit 31: discontinuity

struct AuthoringState {
  std::string OutDir;  // output folder with a trailing '/'
  File VobFile;        // the title's VOB file being written

  int32_t OutSector = 0;  // title-relative sector of the next sector written; then the size
  int32_t VobFileNo = 1;  // 1-based number of the VOB file being written
  int32_t VobFileSectors = 0;
  int32_t VobSectorLimit = kVobSectorLimitSmall;  // sectors per VOB file
  int32_t VobuCount = 0;
  uint32_t VobuAdr[kVobuSlots] = {};    // title-relative sector of each written VOBU's NAV pack
  uint8_t VobuVobNo[kVobuSlots] = {};   // VobFileNo holding that NAV pack
  uint8_t VobuCellNo[kVobuSlots] = {};  // 1-based cell number of the VOBU
  uint32_t VobuSPtm[kVobuSlots] = {};   // the VOBU's VOBU_S_PTM as its NAV pack carries it
  uint32_t VobuEPtm[kVobuSlots] = {};   // the VOBU's VOBU_E_PTM as its NAV pack carries it
  // Per source VOBU of the title: bit 0 = a chapter starts, bit 1 = first VOBU kept after
  // dropped interleaved units.
  uint8_t ChapterMap[kVobuSlots] = {};
  int32_t TmapCount = 0;
  uint32_t TmapEntry[kTmapSlots] = {};  // title-relative sector, bit 31 = discontinuity
  int32_t LastVideoVobu = 0;            // last VOBU index holding a video pack
  int32_t LastNavSector = 0;
  int32_t SeqHSize = 0, SeqVSize = 0;  // from the title's first sequence header
  StreamSet Streams;                   // the streams written into the title's VOBs
  // The attribute image of the source's VTSI for a title whose attributes were never set
  // (SourceAtrValid 0: none); filled by the driver before the title's VTSI is written.
  uint8_t SourceAtrImage[kAtrImageSize] = {};
  int32_t SourceAtrValid = 0;
  uint8_t AudioKeep[kAudioCodings][kStreamsPerCoding] = {};  // thinning: keep this stream of a coding
  uint8_t SubpKeep[32] = {};                                 // thinning: keep this physical sub-picture stream
  // Per cell of the title: the presentation time its VOBUs cover (VOBU_E_PTM - VOBU_S_PTM
  // summed), 90 kHz ticks. The cell play times and every C_ELTM are counted from these.
  int64_t CellPlayTicks[kMaxProgramEntries] = {};
  // Per title: the TV system of its video, which sets the frame rate of its time codes and
  // the standard of its attributes. Set by the VOB writer.
  TvSystem VideoSystem[kTitleSlots] = {};

  // Whole-disc progress in sectors and the list entry being copied; not reset per title.
  int32_t PackTotal = 0, PackDone = 0;
  int32_t CurEntry = 0;
  // VOBUs whose source data ended inside them, written with their end addresses cut to fit.
  int32_t CutShortVobus = 0;
};

// The session's authoring state, made on the first call and kept with the session.
AuthoringState& AuthoringStateOf(Session& session);

}  // namespace nemra
