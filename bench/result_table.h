// The benchmark's printed table: one row per figure, with its goal and verdict beside it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace nemra::bench {

struct ResultRow {
  std::string label;
  std::string value;    // e.g. "412.3 ms"
  std::string detail;   // e.g. "3.61 GB/s" or "1.12x bare loop"
  std::string goal;     // empty for reference and diagnostic rows
  std::string verdict;  // "ok", "MISSED" or empty
};

class ResultTable {
 public:
  void Section(const std::string& title) { entries_.push_back({title, {}}); }
  void Add(ResultRow row) { entries_.push_back({{}, std::move(row)}); }
  // False when any goal was missed.
  bool AllGoalsMet() const;
  void Print(std::FILE* out) const;

 private:
  struct Entry {
    std::string section;  // a section title, or empty for a row
    ResultRow row;
  };
  std::vector<Entry> entries_;
};

std::string Milliseconds(double seconds);
std::string Megabytes(int64_t bytes);  // "63.2 MB (60.3 MiB)", MB = 10^6 bytes

}  // namespace nemra::bench
