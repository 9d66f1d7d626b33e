// Play times of the VOBUs as the chapter tools measure them: read back from the time list lines
// and summed step by step, with jumps counted as half a second.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace nemra {

class TimeListLines;

// The time of a time list line in milliseconds: "hh:mm:ss.mmm" right behind the '(' (a line of
// a list longer than 99,999 VOBUs has a six-digit number, so fixed positions would miss it).
// Each field is read as the digits it starts with; a line without a '(' reads as 0.
int64_t LineTimeMs(std::string_view line);

// The step from the VOBU before: the time difference when the time rises by at most 2 s,
// otherwise (a clock restarting, a gap) 500 ms.
int64_t VobuStep(int64_t previousMs, int64_t currentMs);

// For each of the first `count` lines the summed steps up to it (0 for the first line).
std::vector<int64_t> ElapsedTimes(const TimeListLines& lines, int count);

}  // namespace nemra
