/*
 * Turns the clock times printed in time list lines into running play times. ElapsedTimes parses
 * each line with LineTimeMs and adds the step VobuStep allows, so a clock that restarts never
 * makes the sum fall.
 */
#include "contents/vobu_time.h"

#include <algorithm>

#include "workspace/time_list_lines.h"

namespace nemra {
namespace {

constexpr int64_t kMaxStepMs = 2000;
constexpr int64_t kJumpStepMs = 500;

// The decimal digits at text[at ...], at most `width` of them; 0 when there are none.
int64_t Digits(std::string_view text, size_t at, size_t width) {
  int64_t value = 0;
  for (size_t i = at; i < text.size() && i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

int64_t LineTimeMs(std::string_view line) {
  const size_t open = line.find('(');
  if (open == std::string_view::npos) return 0;
  const size_t p = open + 1;  // "hh:mm:ss.mmm" from here
  // The separators are skipped by position, not checked: "(01:02:03.450" gives 3723 s and 450 ms,
  // so 3723450.
  const int64_t hours = Digits(line, p, 2);
  const int64_t minutes = Digits(line, p + 3, 2);
  const int64_t seconds = Digits(line, p + 6, 2);
  const int64_t milliseconds = Digits(line, p + 9, 3);
  return (hours * 3600 + minutes * 60 + seconds) * 1000 + milliseconds;
}

int64_t VobuStep(int64_t previousMs, int64_t currentMs) {
  // From 1000, a time of 3000 gives 2000, while 3001 and an unchanged 1000 both give 500.
  if (previousMs < currentMs && currentMs <= previousMs + kMaxStepMs) return currentMs - previousMs;
  return kJumpStepMs;
}

std::vector<int64_t> ElapsedTimes(const TimeListLines& lines, int count) {
  // A negative count becomes 0 before the cast, which would otherwise make it huge.
  const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), lines.Count());
  std::vector<int64_t> elapsed(n, 0);
  int64_t previous = 0;
  for (size_t i = 0; i < n; ++i) {
    const int64_t current = LineTimeMs(lines.Item(i));
    if (i > 0) elapsed[i] = elapsed[i - 1] + VobuStep(previous, current);
    previous = current;
  }
  return elapsed;
}

}  // namespace nemra
