/*
 * Turns benchmark figures into short strings and prints them as aligned columns. Rows and section
 * titles share one list in the order they were added, told apart by whether the title is empty.
 * Printing walks that list twice, first to measure and then to write.
 */
#include "result_table.h"

#include <algorithm>

namespace nemra::bench {

// Only the exact text "MISSED" counts, so rows without a verdict pass, and so does an empty table.
bool ResultTable::AllGoalsMet() const {
  return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.row.verdict == "MISSED"; });
}

void ResultTable::Print(std::FILE* out) const {
  size_t label = 7, value = 6, detail = 0, goal = 4;  // at least the headings
  for (const Entry& e : entries_) {
    if (!e.section.empty()) continue;
    label = std::max(label, e.row.label.size());
    value = std::max(value, e.row.value.size());
    detail = std::max(detail, e.row.detail.size());
    goal = std::max(goal, e.row.goal.size());
  }
  auto line = [&](const ResultRow& r) {
    // Negative widths align left, so only the figures line up on the right. printf takes a * width
    // as int, hence the casts.
    std::fprintf(out, "  %-*s  %*s  %-*s  %-*s  %s\n", static_cast<int>(label), r.label.c_str(),
                 static_cast<int>(value), r.value.c_str(), static_cast<int>(detail), r.detail.c_str(),
                 static_cast<int>(goal), r.goal.c_str(), r.verdict.c_str());
  };
  line({"measure", "figure", "", "goal", "result"});
  for (const Entry& e : entries_) {
    if (e.section.empty()) {
      line(e.row);
    } else {
      std::fprintf(out, "%s\n", e.section.c_str());
    }
  }
}

std::string Milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000.0);
  return text;
}

std::string Megabytes(int64_t bytes) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f MB (%.1f MiB)", static_cast<double>(bytes) / 1e6,
                static_cast<double>(bytes) / 1048576.0);
  return text;
}

// Takes a copy, so sorting leaves the caller's order alone. Needs at least one value; {10, 1, 3,
// 2} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Ratio(double value, double reference, const char* of) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2fx %s", value / reference, of);
  return text;
}

std::string Throughput(int64_t bytes, double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f GB/s", static_cast<double>(bytes) / seconds / 1e9);
  return text;
}

}  // namespace nemra::bench
