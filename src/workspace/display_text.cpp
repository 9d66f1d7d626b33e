#include "workspace/display_text.h"

#include <cmath>
#include <cstdio>

#include "format/time_code.h"
#include "ui/translate.h"
#include "workspace/contents_tables.h"
#include "workspace/time_list_block.h"
#include "workspace/time_list_lines.h"

namespace nemra {

namespace {

// At least `width` digits, more when the value needs them (as %0*u does).
char* PutDigits(char* out, uint32_t value, int width) {
  // Ten digits hold the largest uint32_t, 4294967295. They are produced lowest first and copied
  // out in reverse.
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < width; ++i) *out++ = '0';
  while (n > 0) *out++ = digits[--n];
  return out;
}

}  // namespace

size_t FormatTimeListLine(char* out, char chapterMark, char cellMark, int32_t vobuNumber, uint32_t hours,
                          uint32_t minutes, uint32_t seconds, uint32_t milliseconds) {
  char* p = out;
  *p++ = ' ';
  *p++ = chapterMark;
  *p++ = cellMark;
  if (vobuNumber < 0) {  // never for a time list; kept printf-exact all the same
    *p++ = '-';
    // Widened before negating because -INT32_MIN does not fit in int32_t. The sign uses one of the
    // five places, so -7 gives -0007.
    p = PutDigits(p, static_cast<uint32_t>(-static_cast<int64_t>(vobuNumber)), 4);
  } else {
    p = PutDigits(p, static_cast<uint32_t>(vobuNumber), 5);
  }
  *p++ = ' ';
  *p++ = '(';
  p = PutDigits(p, hours, 2);
  *p++ = ':';
  p = PutDigits(p, minutes, 2);
  *p++ = ':';
  p = PutDigits(p, seconds, 2);
  *p++ = '.';
  p = PutDigits(p, milliseconds, 3);
  *p++ = ')';
  return static_cast<size_t>(p - out);
}

std::string FormatTimeListLine(char chapterMark, char cellMark, int32_t vobuNumber, uint32_t hours, uint32_t minutes,
                               uint32_t seconds, uint32_t milliseconds) {
  char line[48];
  return std::string(
      line, FormatTimeListLine(line, chapterMark, cellMark, vobuNumber, hours, minutes, seconds, milliseconds));
}

std::string FormatGbSize(double bytes) {
  const long long ms = std::llround(bytes * 1000.0 / 1073741824.0);
  char text[64];
  std::snprintf(text, sizeof text, ui::Translate("ｻｲｽﾞ: %lld.%03lld GB"), ms / 1000, ms % 1000);
  return text;
}

double InputTotalBytes(const TimeListBlock& tl) {
  double sum = 0;
  for (int j = 0; j < tl.TL_FileNum && j < kMaxInputFiles; ++j) sum += tl.TL_FSize[j];
  return sum;
}

double ContentsTotalBytes(const ContentsTables& dc) {
  int entries = 0;
  // Entries of all titles lie back to back from index 0, so the sum of the counts is the number of
  // rows in use.
  for (int t = 0; t < dc.DC_TitleNum && t < kTitleSlots; ++t) entries += dc.DC_ListNum[t];
  double sum = 0;
  for (int k = 0; k < entries && k < kListSlots; ++k) sum += dc.DC_TotalSize[k];
  return sum;
}

std::string StartMarkLabel(int32_t startMark) {
  char text[32];
  std::snprintf(text, sizeof text, ui::Translate("S:%05d ～"), startMark + 1);
  return text;
}

std::string EndMarkLabel(int32_t endMark) {
  char text[32];
  std::snprintf(text, sizeof text, "E:%05d", endMark + 1);
  return text;
}

void AppendTimeListLine(TimeListLines& lines, char chapterMark, char cellMark, int32_t vobuNumber, uint32_t scr) {
  const ClockTime t = ScrToClock(scr);
  char line[48];
  const size_t length =
      FormatTimeListLine(line, chapterMark, cellMark, vobuNumber, t.hours, t.minutes, t.seconds, t.milliseconds);
  lines.Append(std::string_view(line, length));
}

}  // namespace nemra
