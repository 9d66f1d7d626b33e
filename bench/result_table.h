// The benchmark's printed table: one row per figure, with its goal and verdict beside it.
#pragma once

#include <chrono>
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

// Wall time of f() in seconds.
template <class F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
double Median(std::vector<double> v);
std::string Ratio(double value, double reference, const char* of);  // "1.23x of"
std::string Throughput(int64_t bytes, double seconds);              // "7.44 GB/s"
inline const char* Verdict(bool met) { return met ? "ok" : "MISSED"; }

std::string Milliseconds(double seconds);
std::string Megabytes(int64_t bytes);  // "63.2 MB (60.3 MiB)", MB = 10^6 bytes

}  // namespace nemra::bench
