// The program table authoring builds: one entry per cell of each output title. Not persisted.
#pragma once

#include <cstdint>

#include "workspace/contents_tables.h"

namespace nemra {

constexpr int kProgramSlots = 1000;
constexpr int kMaxProgramEntries = 255;

struct ProgramTable {
  int32_t PrgNum[kTitleSlots];
  int32_t StartIndex[kTitleSlots][kProgramSlots];    // title-relative sector; [PrgNum] = total sectors
  int32_t EndIndex[kTitleSlots][kProgramSlots];      // the cell's last NAV pack
  int32_t PackEndIndex[kTitleSlots][kProgramSlots];  // the cell's last sector
  int32_t Time[kTitleSlots][kProgramSlots][4];       // h, m, s, ms its VOBUs present
  uint8_t TimeCode[kTitleSlots][kProgramSlots][4];   // DVD time code at the title's frame rate
  int32_t PrgTimeReset[kTitleSlots][kProgramSlots];  // 0 continues, 1 restarts, 2 forced cell
  int32_t PrgChapterFlg[kTitleSlots][kProgramSlots];
  uint8_t TotalTime[kTitleSlots][4];
  double TotalSize[kTitleSlots];
  int32_t VtsInfoBlockLen[kTitleSlots];
  int32_t ChapterNumNew[kTitleSlots];
};

}  // namespace nemra
