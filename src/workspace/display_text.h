// Texts the workspace shows: time list lines, mark and size labels.
#pragma once

#include <cstdint>
#include <string>

namespace nemra {

struct TimeListBlock;
struct ContentsTables;
class TimeListLines;

// " %c%c%05d (%02d:%02d:%02d.%03d)": 23 characters, 24 once the number needs six digits.
std::string FormatTimeListLine(char chapterMark, char cellMark, int32_t vobuNumber, uint32_t hours, uint32_t minutes,
                               uint32_t seconds, uint32_t milliseconds);
// The same line written into `out` (at least 32 bytes, not NUL-terminated); returns its length.
// The loader formats one line per VOBU, so this avoids printf and an allocation per line.
size_t FormatTimeListLine(char* out, char chapterMark, char cellMark, int32_t vobuNumber, uint32_t hours,
                          uint32_t minutes, uint32_t seconds, uint32_t milliseconds);

// Appends the line of VOBU `vobuNumber` (from 1) whose NAV pack has the clock `scr`.
void AppendTimeListLine(TimeListLines& lines, char chapterMark, char cellMark, int32_t vobuNumber, uint32_t scr);

// "ｻｲｽﾞ: %d.%03d GB" with ms = round(bytes * 1000 / 2^30).
std::string FormatGbSize(double bytes);

double InputTotalBytes(const TimeListBlock& tl);      // Σ TL_FSize over the loaded files
double ContentsTotalBytes(const ContentsTables& dc);  // Σ DC_TotalSize over all entries

std::string StartMarkLabel(int32_t startMark);  // "S:%05d ～", shown counted from 1
std::string EndMarkLabel(int32_t endMark);      // "E:%05d"

}  // namespace nemra
