#include "workspace/display_text.h"

#include <cmath>
#include <cstdio>

#include "workspace/contents_tables.h"
#include "workspace/time_list_block.h"

namespace nemra {

std::string FormatTimeListLine(char chapterMark, char cellMark, int32_t vobuNumber, uint32_t hours,
                               uint32_t minutes, uint32_t seconds, uint32_t milliseconds) {
  char line[64];
  std::snprintf(line, sizeof line, " %c%c%05d (%02u:%02u:%02u.%03u)", chapterMark, cellMark, vobuNumber, hours,
                minutes, seconds, milliseconds);
  return line;
}

std::string FormatGbSize(double bytes) {
  const long long ms = std::llround(bytes * 1000.0 / 1073741824.0);
  char text[64];
  std::snprintf(text, sizeof text, "ｻｲｽﾞ: %lld.%03lld GB", ms / 1000, ms % 1000);
  return text;
}

double InputTotalBytes(const TimeListBlock& tl) {
  double sum = 0;
  for (int j = 0; j < tl.TL_FileNum && j < kMaxInputFiles; ++j) sum += tl.TL_FSize[j];
  return sum;
}

double ContentsTotalBytes(const ContentsTables& dc) {
  int entries = 0;
  for (int t = 0; t < dc.DC_TitleNum && t < kTitleSlots; ++t) entries += dc.DC_ListNum[t];
  double sum = 0;
  for (int k = 0; k < entries && k < kListSlots; ++k) sum += dc.DC_TotalSize[k];
  return sum;
}

std::string StartMarkLabel(int32_t startMark) {
  char text[32];
  std::snprintf(text, sizeof text, "S:%05d ～", startMark + 1);
  return text;
}

std::string EndMarkLabel(int32_t endMark) {
  char text[32];
  std::snprintf(text, sizeof text, "E:%05d", endMark + 1);
  return text;
}

}  // namespace nemra
