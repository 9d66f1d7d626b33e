// The recorder's chapter marks as the converter carries them over: per movie cell of
// VR_MANGR.IFO, in file order, the cell's start time and the times of its marks.
#pragma once

#include <cstdint>

namespace nemra {

constexpr int kMarkTableCells = 256;
constexpr int kMarkTableTimes = 257;  // the start time and up to 256 marks

struct ChapterMarkTable {
  int32_t CellCount = 0;    // 0 = no marks to carry over
  int32_t RecordCount = 0;  // program records before the cell pointers (how they were found)
  int32_t TimeCount[kMarkTableCells] = {};
  // Times[c][0] is cell c's start, Times[c][1..] its marks in file order; 90 kHz ticks, the low
  // 32 bits of the presentation time.
  uint32_t Times[kMarkTableCells][kMarkTableTimes] = {};

  void Clear() {
    CellCount = 0;
    RecordCount = 0;
  }
};

}  // namespace nemra
