// The time list block: the loaded input as one byte image (stored raw in *.tim and *.prj).
#pragma once

#include <cstddef>
#include <cstdint>

#include "workspace/path_field.h"

namespace nemra {

constexpr int kMaxInputFiles = 128;
constexpr int kVobuSlots = 262144;  // one slot is kept for the sentinel
constexpr int kChapterSectorSlots = 1000;
constexpr int kMaxChapterSectors = 999;
constexpr int kCellChapterSlots = 1000;

// TL_VobuFlg bits.
constexpr uint8_t kVobuCellStart = 0x01;
constexpr uint8_t kVobuChapterStart = 0x02;

#pragma pack(push, 1)
struct TimeListBlock {
  int32_t reserved0;
  int32_t TL_VtsiRead;                            // 1 = loaded guided by a VTSI
  int32_t TL_ChapterByCell;                       // VTSI mode: 0 = chapter sectors match, 1 = count cells
  int32_t TL_FastRead;                            // 1 = hop from NAV pack to NAV pack
  int32_t TL_ChapterSectorNum;                    // valid entries of TL_ChapterSector (at most 999)
  int32_t TL_ChapterSector[kChapterSectorSlots];  // sectors counted over the title set's VOB files
  int32_t TL_FirstCellSector;                     // cell starts before it are not counted
  uint8_t TL_CellChapterFlg[kCellChapterSlots];   // cell n (1-based) at index n-1: 1 = chapter
  int32_t TL_FileNum;
  int32_t TL_StartMark;  // VOBU index
  int32_t TL_EndMark;    // VOBU index
  int32_t TL_VobuNum;
  int32_t TL_VobuSector[kVobuSlots];  // NAV pack sector within its file; [TL_VobuNum] = last file's size
  uint8_t TL_VobuFileNo[kVobuSlots];  // file index; [TL_VobuNum] = TL_FileNum
  uint8_t TL_VobuFlg[kVobuSlots];     // kVobuCellStart | kVobuChapterStart
  PathField TL_FName[kMaxInputFiles];
  double TL_FSize[kMaxInputFiles];  // bytes scanned per file
  int32_t reserved1;
};
#pragma pack(pop)

static_assert(sizeof(TimeListBlock) == 1612212);
static_assert(offsetof(TimeListBlock, TL_VtsiRead) == 4);
static_assert(offsetof(TimeListBlock, TL_ChapterByCell) == 8);
static_assert(offsetof(TimeListBlock, TL_FastRead) == 12);
static_assert(offsetof(TimeListBlock, TL_ChapterSectorNum) == 16);
static_assert(offsetof(TimeListBlock, TL_ChapterSector) == 20);
static_assert(offsetof(TimeListBlock, TL_FirstCellSector) == 4020);
static_assert(offsetof(TimeListBlock, TL_CellChapterFlg) == 4024);
static_assert(offsetof(TimeListBlock, TL_FileNum) == 5024);
static_assert(offsetof(TimeListBlock, TL_StartMark) == 5028);
static_assert(offsetof(TimeListBlock, TL_EndMark) == 5032);
static_assert(offsetof(TimeListBlock, TL_VobuNum) == 5036);
static_assert(offsetof(TimeListBlock, TL_VobuSector) == 5040);
static_assert(offsetof(TimeListBlock, TL_VobuFileNo) == 1053616);
static_assert(offsetof(TimeListBlock, TL_VobuFlg) == 1315760);
static_assert(offsetof(TimeListBlock, TL_FName) == 1577904);
static_assert(offsetof(TimeListBlock, TL_FSize) == 1611184);
static_assert(offsetof(TimeListBlock, reserved1) == 1612208);

}  // namespace nemra
