// The DVD Contents tables: titles, their source segments, chapters and attributes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "workspace/path_field.h"

namespace nemra {

constexpr int kTitleSlots = 100;
constexpr int kMaxTitles = 99;
constexpr int kListSlots = 512;
constexpr int kMaxListEntries = 511;
constexpr int kChapterSlots = 1000;
constexpr int kMaxChaptersPerTitle = 127;
constexpr int kMaxChaptersTotal = 999;
constexpr int kAtrImageSize = 728;  // 512 bytes from VTSI offset 0x100 + 216 bytes of a PGC from 0x0C

#pragma pack(push, 1)
struct ContentsTables {
  int32_t DC_TitleNum;
  int32_t DC_ListNum[kTitleSlots];
  int32_t DC_CurTitle;
  PathField DC_SrcFName[kListSlots];
  int32_t DC_StartMarkNo[kListSlots];  // VOBU index, -1 = from the start of the file
  int32_t DC_EndMarkNo[kListSlots];    // VOBU index, -1 = to the end of the file
  int32_t DC_StartVobu[kListSlots];    // NAV pack sector, -1 = start of file
  // NAV pack sector, -1 = end of file; -1 on a group's last entry: the rest of the group's
  // last VOBU, which begins in the file before (a VOB set split inside a VOBU)
  int32_t DC_EndVobu[kListSlots];
  double DC_TotalSize[kListSlots];  // bytes
  int32_t DC_VobuNum[kTitleSlots];
  int32_t DC_ChapterNum[kTitleSlots];
  int32_t DC_ChapterIdxTbl[kTitleSlots][kChapterSlots];  // title-relative VOBU index per chapter
  int32_t DC_AttCheck[kTitleSlots];
  int32_t DC_Aspect[kTitleSlots];        // 0 = 4:3, 1 = 16:9
  int32_t DC_Resolution[kTitleSlots];    // 0 = D1, 1 = Half D1, 2 = automatic
  int32_t DC_AudioData[kTitleSlots][3];  // bit 7 enabled, bits 6-4 coding, bits 3-0 language
  int32_t DC_VtsiEnable[kTitleSlots];
  uint8_t DC_AtrImage[kTitleSlots][kAtrImageSize];
  PathField DC_VtsiFName[kTitleSlots];
  int32_t DC_PrgChainNo[kTitleSlots];  // 1-based
  int32_t DC_First_A[kTitleSlots];
  int32_t DC_First_C[kTitleSlots];
  uint8_t DC_A_Use[kTitleSlots][8];
  uint8_t DC_C_Use[kTitleSlots][32];
  int32_t DC_A_Priority[kTitleSlots];
  int32_t DC_C_Priority[kTitleSlots];
  int32_t DC_FreeOp[kTitleSlots];
  int32_t DC_SkipIlv[kTitleSlots];
  int32_t DC_VobCellId[kTitleSlots];  // bit 2 renumber, bits 0-1 mode
  int32_t DC_VobuPointer[kTitleSlots];
  int32_t DC_Seamless[kTitleSlots];
  int32_t DC_FirstPlayPgc;
  int32_t DC_BrokenLink;
  int32_t DC_Region;       // 0 = region 2 only, 1 = all regions
  int32_t DC_AllSet;       // 1 = attributes common to all titles
  int32_t DC_TitleSeries;  // 0 next, 1 endless, 2 stop, 3 repeat
  int32_t DC_VtsAtr;
};
#pragma pack(pop)

// Offsets are pinned as positions in the project block, where the tables start at 1613840.
constexpr size_t kContentsInProject = 1613840;
#define NEMRA_DC_AT(field, offset) \
  static_assert(kContentsInProject + offsetof(ContentsTables, field) == (offset), #field)
NEMRA_DC_AT(DC_TitleNum, 1613840);
NEMRA_DC_AT(DC_ListNum, 1613844);
NEMRA_DC_AT(DC_CurTitle, 1614244);
NEMRA_DC_AT(DC_SrcFName, 1614248);
NEMRA_DC_AT(DC_StartMarkNo, 1747368);
NEMRA_DC_AT(DC_EndMarkNo, 1749416);
NEMRA_DC_AT(DC_StartVobu, 1751464);
NEMRA_DC_AT(DC_EndVobu, 1753512);
NEMRA_DC_AT(DC_TotalSize, 1755560);
NEMRA_DC_AT(DC_VobuNum, 1759656);
NEMRA_DC_AT(DC_ChapterNum, 1760056);
NEMRA_DC_AT(DC_ChapterIdxTbl, 1760456);
NEMRA_DC_AT(DC_AttCheck, 2160456);
NEMRA_DC_AT(DC_Aspect, 2160856);
NEMRA_DC_AT(DC_Resolution, 2161256);
NEMRA_DC_AT(DC_AudioData, 2161656);
NEMRA_DC_AT(DC_VtsiEnable, 2162856);
NEMRA_DC_AT(DC_AtrImage, 2163256);
NEMRA_DC_AT(DC_VtsiFName, 2236056);
NEMRA_DC_AT(DC_PrgChainNo, 2262056);
NEMRA_DC_AT(DC_First_A, 2262456);
NEMRA_DC_AT(DC_First_C, 2262856);
NEMRA_DC_AT(DC_A_Use, 2263256);
NEMRA_DC_AT(DC_C_Use, 2264056);
NEMRA_DC_AT(DC_A_Priority, 2267256);
NEMRA_DC_AT(DC_C_Priority, 2267656);
NEMRA_DC_AT(DC_FreeOp, 2268056);
NEMRA_DC_AT(DC_SkipIlv, 2268456);
NEMRA_DC_AT(DC_VobCellId, 2268856);
NEMRA_DC_AT(DC_VobuPointer, 2269256);
NEMRA_DC_AT(DC_Seamless, 2269656);
NEMRA_DC_AT(DC_FirstPlayPgc, 2270056);
NEMRA_DC_AT(DC_BrokenLink, 2270060);
NEMRA_DC_AT(DC_Region, 2270064);
NEMRA_DC_AT(DC_AllSet, 2270068);
NEMRA_DC_AT(DC_TitleSeries, 2270072);
NEMRA_DC_AT(DC_VtsAtr, 2270076);
#undef NEMRA_DC_AT
static_assert(sizeof(ContentsTables) == 656240);

}  // namespace nemra
