// Loader benchmarks: the fast and sequential scans against bare read loops and cat on a
// generated 1.5 GiB title set, and the peak memory of nemra-cli load on a full time list.
//
//   nemra_bench_load [--dir DIR] [--reps N] [--set-mib N] [--cli PATH] [--no-speed] [--no-memory] [--samples]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "child_run.h"
#include "format/nav_pack.h"
#include "input/loader.h"
#include "platform/aligned_bytes.h"
#include "platform/file.h"
#include "reference_read.h"
#include "result_table.h"
#include "synthetic_vob.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra::bench {
namespace {

// Sixty-four bits wide, because a set of 2048 MiB is already 2^31 bytes, one more than a 32-bit
// int can hold.
constexpr int64_t kMiB = int64_t{1} << 20;
constexpr int64_t kFullTimeList = 262143;  // the most VOBUs a load accepts
// The result tables spell the goals out as text ("<= 1.50x", "<= 1.30x", "<= 120 MB"), so a change
// to one of these limits needs the matching strings changed too.
constexpr double kSpeedGoal = 1.5;         // at most this many times the reference
// Also the limit for the whole nemra-cli load process against the bare loop run as a child.
constexpr double kFullListGoal = 1.3;      // the fast scan of the largest time list against the bare loop
// Decimal bytes, about 114.4 MiB, held against the highest peak of the runs and not their median.
constexpr int64_t kMemoryGoalBytes = 120'000'000;

struct Options {
  std::string dir;
  int reps = 7;
  int64_t setMiB = 1536;
  std::string cli = NEMRA_CLI_PATH;
  bool speed = true;
  bool memory = true;
  bool samples = false;  // print every timed sample, not only the medians
  bool help = false;
};

void Usage(std::FILE* out) {
  std::fputs(
      "usage: nemra_bench_load [--dir DIR] [--reps N] [--set-mib N] [--cli PATH] [--no-speed] [--no-memory] "
      "[--samples]\n"
      "  --dir DIR      where the synthetic VOB files are made and reused (default: <temp>/nemra-bench)\n"
      "  --reps N       timed repetitions of each measure; the median is reported (default 7)\n"
      "  --set-mib N    size of the title set, at least 1024 (default 1536: VTS_01_1.VOB of 1 GiB + VTS_01_2.VOB)\n"
      "  --cli PATH     the nemra-cli to measure (default: the one built with this benchmark)\n"
      "  --no-speed     skip the scan timings\n"
      "  --no-memory    skip the peak-memory runs of nemra-cli\n"
      "  --samples      also print every timed sample in the order taken\n",
      out);
}

// Fills o from the command line and returns false after printing the reason, upon which main
// prints the usage and exits with 2. A repeated switch overwrites the earlier value. --help only
// sets a flag, so a bad argument after it still fails.
bool ParseOptions(int argc, char** argv, Options& o) {
  o.dir = (std::filesystem::temp_directory_path() / "nemra-bench").string();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps i onto the following argument and returns it, or returns nullptr at the end of the
    // line. The && in the conditions below calls it only once the switch name has matched, so no
    // argument is swallowed by mistake. With "--reps" as the last argument the condition is false,
    // the chain falls through to the final else, and "--reps" itself is reported as bad.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--no-speed") {
      o.speed = false;
    } else if (a == "--no-memory") {
      o.memory = false;
    } else if (a == "--samples") {
      o.samples = true;
    } else if (a == "--dir" && (v = value())) {
      o.dir = v;
    } else if (a == "--cli" && (v = value())) {
      o.cli = v;
    } else if (a == "--reps" && (v = value())) {
      // Text without a leading number gives 0, which the range check after the loop turns down.
      o.reps = std::atoi(v);
    } else if (a == "--set-mib" && (v = value())) {
      o.setMiB = std::atoll(v);
    } else {
      std::fprintf(stderr, "nemra_bench_load: bad argument %s\n", a.c_str());
      return false;
    }
  }
  if (o.reps < 1 || o.setMiB < 1024) {
    std::fputs("nemra_bench_load: --reps must be at least 1 and --set-mib at least 1024\n", stderr);
    return false;
  }
  // The path is made absolute because file names built from it go to child processes as arguments:
  // they then start with a slash, so even "--dir -x" cannot make cat or nemra-cli see a switch.
  // Normalizing is purely textual, so the directory need not exist yet.
  o.dir = std::filesystem::absolute(o.dir).lexically_normal().string();
  return true;
}

// One load of the set through the real loader, as the load command runs it.
struct LoadRun {
  bool ok = false;
  double seconds = 0;
};

// Puts the file names and read mode of the set into the session's time list, times LoadInput and
// checks what it found. The session is shared by many runs, so each field set here is written anew
// on every call. The reason for a failure goes to stderr, and callers only need to look at ok.
LoadRun RunLoad(Session& session, const VobSet& set, bool fast) {
  TimeListBlock& tl = session.timeList();
  const std::vector<std::string> paths = set.Paths();
  for (size_t j = 0; j < paths.size(); ++j) SetFieldText(tl.TL_FName[j], paths[j]);
  tl.TL_FileNum = static_cast<int32_t>(paths.size());
  tl.TL_FastRead = fast ? 1 : 0;
  tl.TL_VtsiRead = 0;
  // A new host for each run, so that messages from an earlier load cannot fail this one.
  ui::HeadlessHost host;
  LoadRun run;
  bool loaded = false;
  // Only LoadInput is inside the timed lambda; filling in the names and making the host stay
  // outside. Seconds returns the time, so the load result comes out through the captured variable.
  run.seconds = Seconds([&] { loaded = LoadInput(session, host) == LoadResult::kLoaded; });
  // The VOBU count must match the plan exactly, since a scan that stopped early would otherwise
  // pass as a very quick one. Any host message also counts as failure, even when the load reports
  // success.
  run.ok = loaded && host.messages.empty() && tl.TL_VobuNum == set.Vobus();
  if (!run.ok) {
    std::fprintf(stderr, "%s scan failed: %d VOBUs of %lld%s%s\n", fast ? "fast" : "sequential", tl.TL_VobuNum,
                 static_cast<long long>(set.Vobus()), host.messages.empty() ? "" : ", ",
                 host.messages.empty() ? "" : host.messages.front().text.c_str());
  }
  return run;
}

// Timed samples of several measures, taken round-robin so drift hits them all alike.
class Samples {
 public:
  // Makes one empty list per measure. The callers' measure numbers index these lists directly, so
  // they must stay below this count.
  explicit Samples(size_t measures) : samples_(measures) {}
  void Add(size_t measure, double seconds) { samples_[measure].push_back(seconds); }
  // Callers add at least one sample first, which holds because --reps is at least 1.
  double MedianOf(size_t measure) const { return Median(samples_[measure]); }
  // The samples in the order taken, e.g. "12.1 11.9 12.4 ms".
  std::string List(size_t measure) const {
    std::string text;
    for (double s : samples_[measure]) {
      char one[24];
      // Samples are kept in seconds and shown in milliseconds: 0.0121 becomes "12.1 ", its
      // trailing space separating it from the next number or the unit.
      std::snprintf(one, sizeof one, "%.1f ", s * 1000.0);
      text += one;
    }
    return text + "ms";
  }

 private:
  std::vector<std::vector<double>> samples_;
};

// One run of a hop loop takes a few milliseconds and is slowed by whatever ran just before it
// (after another measure's 16 MiB reads the CPU caches are cold), so each sample is the mean of
// kFastBatch back-to-back runs of one measure after one untimed run of it.
constexpr int kFastBatch = 10;

// The largest time list, one VOBU a sector: every per-VOBU cost of the scan shows here, where
// the title set's 5,243 VOBUs leave it within the noise of the reads. Runs of 0.2 s or more need
// no batching.
// `SELF --hop-child FILE...`: the bare hop loop as a process of its own, the floor of a whole
// `nemra-cli load` run.
constexpr char kHopChildSwitch[] = "--hop-child";
// The files start at argv[2], after the program name and the switch that main has already matched.
// The exit status only tells whether any VOBU was found; the exact count is checked by the same
// loop run in process by MeasureFullListFastScan.
int HopChildMain(int argc, char** argv) {
  const std::vector<std::string> paths(argv + 2, argv + argc);
  const AlignedBytes buffer = MakeAlignedBytes(kIoBufferSize);
  return HopRead(paths, buffer.get(), {}) > 0 ? 0 : 1;
}

// Times five measures on the one-sector VOBUs: the loader and two bare loops in process, then
// nemra-cli and the bare loop as children. It returns false at the first run that fails, and the
// table gets its rows only after all rounds have passed.
bool MeasureFullListFastScan(const Options& o, Session& session, const VobSet& set, ResultTable& table,
                             const std::string& self) {
  const std::vector<std::string> paths = set.Paths();
  const AlignedBytes buffer = MakeAlignedBytes(kIoBufferSize);  // as the session's own
  const int64_t vobus = set.Vobus();
  // A loop passes only if it counted every planned VOBU, so a broken chain of hops ends the
  // benchmark instead of giving a short time.
  auto hops = [&](HopPattern pattern) { return HopRead(paths, buffer.get(), pattern) == vobus; };
  // Both children get the same files in the same order. The second is this very program, which
  // main sends to HopChildMain on seeing the switch.
  std::vector<std::string> cliArgv = {o.cli, "load", "--summary"}, hopArgv = {self, kHopChildSwitch};
  cliArgv.insert(cliArgv.end(), paths.begin(), paths.end());
  hopArgv.insert(hopArgv.end(), paths.begin(), paths.end());
  // The child's output is thrown away, so its exit status is all that decides here.
  auto child = [](const std::vector<std::string>& argv) {
    const ChildResult r = RunChild(argv, "/dev/null");
    return r.started && r.exitStatus == 0;
  };
  // The position in this array is the measure's number: labels below follows the same order, and
  // the medians are fetched as 0 to 4. A measure put in the middle shifts all of these.
  const std::function<bool()> measures[] = {
      [&] { return RunLoad(session, set, true).ok; },
      [&] { return hops({}); },
      [&] { return hops({.readTailWhole = true}); },
      [&] { return child(cliArgv); },
      [&] { return child(hopArgv); },
  };
  const char* labels[] = {"LoadInput, TL_FastRead=1", "bare loop: pread 1 sector, hop VOBU_EA+1",
                          "bare loop, last 2048 sectors read whole", "nemra-cli load --summary (child, spawn to exit)",
                          "the bare loop as a child"};
  Samples samples(std::size(measures));
  // The return values are dropped here; the timed rounds check them.
  for (auto& m : measures) m();  // untimed
  for (int rep = 0; rep < o.reps; ++rep) {
    for (size_t m = 0; m < std::size(measures); ++m) {
      // With five measures, round 0 runs 0 1 2 3 4 and round 1 runs 1 2 3 4 0. The sample must be
      // filed under k, not m, or the times of different measures would mix.
      const size_t k = (m + static_cast<size_t>(rep)) % std::size(measures);  // the order turns
      bool ok = false;
      samples.Add(k, Seconds([&] { ok = measures[k](); }));
      if (!ok) {
        std::fprintf(stderr, "%s did not see the %lld VOBUs\n", labels[k], static_cast<long long>(vobus));
        return false;
      }
    }
  }
  if (o.samples) {
    for (size_t m = 0; m < std::size(measures); ++m)
      std::printf("samples %s (262,143): %s\n", labels[m], samples.List(m).c_str());
  }
  const double fast = samples.MedianOf(0), hop = samples.MedianOf(1);
  table.Section("(a) fast scan of " + std::to_string(vobus) + " VOBUs of one sector each (NAV_262143.VOB)");
  char perVobu[64];
  // The loader's extra time spread over the VOBUs: 30 ms above the hop loop across 262,143 VOBUs
  // is 0.11 us each. The figure is negative when the loader's median is the lower one.
  std::snprintf(perVobu, sizeof perVobu, ", %.2f us a VOBU above the hop",
                (fast - hop) * 1e6 / static_cast<double>(vobus));
  table.Add({labels[0], Milliseconds(fast), Ratio(fast, hop, "bare loop") + perVobu, "<= 1.30x bare loop",
             Verdict(fast <= kFullListGoal * hop)});
  table.Add({labels[1], Milliseconds(hop), "reference", "", ""});
  table.Add({labels[2], Milliseconds(samples.MedianOf(2)), Ratio(samples.MedianOf(2), hop, "bare loop"), "", ""});
  // Process is compared with process, so starting and ending a child weighs on both sides of the
  // ratio. Against the in-process loop, nemra-cli would be charged for its start as well.
  const double cli = samples.MedianOf(3), hopChild = samples.MedianOf(4);
  table.Add({labels[3], Milliseconds(cli), Ratio(cli, hopChild, "the bare loop as a child"),
             "<= 1.30x the bare loop as a child", Verdict(cli <= kFullListGoal * hopChild)});
  table.Add({labels[4], Milliseconds(hopChild), "reference", "", ""});
  return true;
}

// Times the loader and four hop loops on the title set, whose runs are short enough to need
// batching. Only the loader against the plain bare loop is judged; the other loops add one trait
// of the loader's reading at a time or together, to show where its time goes.
bool MeasureFastScan(const Options& o, Session& session, const VobSet& set, ResultTable& table) {
  const std::vector<std::string> paths = set.Paths();
  const AlignedBytes buffer = MakeAlignedBytes(kIoBufferSize);  // as the session's own
  const int64_t vobus = set.Vobus();
  struct Measure {
    const char* label;
    std::function<bool()> run;  // false when the run did not see every VOBU
  };
  auto hops = [&](HopPattern pattern) { return HopRead(paths, buffer.get(), pattern) == vobus; };
  // Entries 0 and 1 are the two sides of the goal and entry 2 supplies the "with tail" ratio, so
  // these three must keep their places. Entries added at the end get their table rows without
  // further changes.
  const Measure measures[] = {
      {"LoadInput, TL_FastRead=1", [&] { return RunLoad(session, set, true).ok; }},
      {"bare loop: pread 1 sector, hop VOBU_EA+1", [&] { return hops({}); }},
      {"bare loop, last 2048 sectors read whole", [&] { return hops({.readTailWhole = true}); }},
      {"bare loop through File::Read + File::Seek", [&] { return hops({.throughFile = true}); }},
      {"the fast scan's reads: 16 MiB first, File, tail whole",
       [&] { return hops({.readFirstBlock = true, .throughFile = true, .readTailWhole = true}); }},
  };
  constexpr size_t kMeasures = std::size(measures);
  Samples samples(kMeasures);
  for (int rep = 0; rep < o.reps; ++rep) {
    for (size_t m = 0; m < kMeasures; ++m) {
      // The untimed run sets the starting value of ok, so a failure here also fails the sample.
      bool ok = measures[m].run();
      const double t = Seconds([&] {
        // The run stands before && so that it is executed every time; with ok in front, one
        // failure would skip the rest of the batch.
        for (int i = 0; i < kFastBatch; ++i) ok = measures[m].run() && ok;
      });
      if (!ok) {
        std::fprintf(stderr, "%s did not see the %lld VOBUs\n", measures[m].label, static_cast<long long>(vobus));
        return false;
      }
      // The batch time is divided back to a single run: 25 ms for 10 runs is stored as 2.5 ms.
      samples.Add(m, t / kFastBatch);
    }
  }
  if (o.samples) {
    for (size_t m = 0; m < kMeasures; ++m) std::printf("samples %s: %s\n", measures[m].label, samples.List(m).c_str());
  }
  const double fast = samples.MedianOf(0), hop = samples.MedianOf(1);
  table.Section("(a) fast scan: one NAV pack per VOBU, each sample the mean of " + std::to_string(kFastBatch) +
                " runs");
  table.Add({measures[0].label, Milliseconds(fast),
             Ratio(fast, hop, "bare loop") + ", " + Ratio(fast, samples.MedianOf(2), "with tail"), "<= 1.50x bare loop",
             Verdict(fast <= kSpeedGoal * hop)});
  table.Add({measures[1].label, Milliseconds(hop), "reference", "", ""});
  for (size_t m = 2; m < kMeasures; ++m) {
    const double t = samples.MedianOf(m);
    table.Add({measures[m].label, Milliseconds(t), Ratio(t, hop, "bare loop"), "", ""});
  }
  return true;
}

// Each round runs the loader, then cat, then the read loops, all over the same files. The loader
// is judged against cat, and the loops are there only to explain the difference.
bool MeasureSequentialScan(const Options& o, Session& session, const VobSet& set, ResultTable& table) {
  const std::vector<std::string> paths = set.Paths();
  std::vector<std::string> catArgv = {"cat"};
  catArgv.insert(catArgv.end(), paths.begin(), paths.end());
  const int64_t bytes = set.Sectors() * static_cast<int64_t>(kSectorSize);

  // Read loops that tell the cost of the buffer size, the piece size and the NAV test apart.
  struct Loop {
    const char* label;
    // The piece is the size of a single read and is never larger than the buffer in the table
    // below.
    size_t buffer, piece;
    // This also changes what ReadWhole's result is compared with: the VOBU count when set, the
    // number of bytes when not.
    bool navTest;
  };
  // Rows are meant to be read in pairs that differ in one thing: the first three only in read
  // size, the third and fourth only in buffer size, the first and last only in the NAV test.
  const Loop loops[] = {
      {"read loop: 16 MiB buffer, 1 MiB reads (File::Read)", kIoBufferSize, File::kReadPiece, false},
      {"read loop: 16 MiB buffer, one 16 MiB read", kIoBufferSize, kIoBufferSize, false},
      {"read loop: 16 MiB buffer, 128 KiB reads", kIoBufferSize, 128 * 1024, false},
      {"read loop: 128 KiB buffer, 128 KiB reads (cat's)", 128 * 1024, 128 * 1024, false},
      {"read loop: 16 MiB / 1 MiB + NAV test per sector", kIoBufferSize, File::kReadPiece, true},
  };
  constexpr size_t kLoops = std::size(loops);
  const AlignedBytes buffer = MakeAlignedBytes(kIoBufferSize);  // as the session's own
  // Sample numbers: the loader is 0, cat is 1 and loop i is 2 + i, which makes seven lists with
  // the five loops.
  enum { kSeq, kCat, kFirstLoop };
  Samples samples(kFirstLoop + kLoops);
  // Round -1 is the untimed one, so --reps 7 makes eight rounds. Its results are checked like the
  // others, but its times are not stored.
  for (int rep = -1; rep < o.reps; ++rep) {
    const LoadRun seq = RunLoad(session, set, false);
    const ChildResult child = RunChild(catArgv, "/dev/null");
    if (!seq.ok || child.exitStatus != 0) {
      if (child.exitStatus != 0) std::fputs("cat failed\n", stderr);
      return false;
    }
    for (size_t i = 0; i < kLoops; ++i) {
      int64_t got = 0;
      const double t =
          Seconds([&] { got = ReadWhole(paths, buffer.get(), loops[i].buffer, loops[i].piece, loops[i].navTest); });
      // Guards against a short read being timed as a full one.
      if (got != (loops[i].navTest ? set.Vobus() : bytes)) {
        std::fprintf(stderr, "%s: unexpected result %lld\n", loops[i].label, static_cast<long long>(got));
        return false;
      }
      if (rep >= 0) samples.Add(kFirstLoop + i, t);
    }
    if (rep < 0) continue;
    samples.Add(kSeq, seq.seconds);
    samples.Add(kCat, child.seconds);
  }
  if (o.samples) {
    std::printf("samples sequential scan: %s\nsamples cat: %s\n", samples.List(kSeq).c_str(),
                samples.List(kCat).c_str());
    for (size_t i = 0; i < kLoops; ++i)
      std::printf("samples %s: %s\n", loops[i].label, samples.List(kFirstLoop + i).c_str());
  }
  const double seq = samples.MedianOf(kSeq), cat = samples.MedianOf(kCat);
  table.Section("(b) sequential scan: every sector");
  table.Add({"LoadInput, TL_FastRead=0", Milliseconds(seq), Ratio(seq, cat, "cat") + ", " + Throughput(bytes, seq),
             "<= 1.50x cat", Verdict(seq <= kSpeedGoal * cat)});
  table.Add({"cat FILES > /dev/null (child, spawn to exit)", Milliseconds(cat), "reference, " + Throughput(bytes, cat),
             "", ""});
  for (size_t i = 0; i < kLoops; ++i) {
    const double t = samples.MedianOf(kFirstLoop + i);
    table.Add({loops[i].label, Milliseconds(t), Ratio(t, cat, "cat") + ", " + Throughput(bytes, t), "", ""});
  }
  return true;
}

// Looks for the count as a whole line, since a search for the text alone would also accept 2621430
// when 262143 is expected. A file that cannot be opened yields no lines and so gives false.
bool SummaryShows(const std::string& path, int64_t vobus) {
  std::ifstream in(path);
  const std::string expected = "VOBUs: " + std::to_string(vobus);
  for (std::string line; std::getline(in, line);) {
    if (line == expected) return true;
  }
  return false;
}

// Runs nemra-cli in both scan modes, each with the summary and with the full line output, and
// judges the peak memory of every combination by itself. The wall time is shown but has no goal.
bool MeasureMemory(const Options& o, const VobSet& set, ResultTable& table) {
  const std::string file = set.files.front().path;
  const std::string summary = o.dir + "/summary.txt";
  struct Run {
    const char* label;
    std::vector<std::string> args;
    // Sends the output to a file where the VOBU count can be checked; the other runs write to
    // /dev/null and are judged by exit status alone.
    bool summaryOnly;
  };
  const Run runs[] = {
      {"nemra-cli load --summary", {"load", "--summary"}, true},
      {"nemra-cli load (lines to /dev/null)", {"load"}, false},
      {"nemra-cli load --seq --summary", {"load", "--seq", "--summary"}, true},
      {"nemra-cli load --seq (lines to /dev/null)", {"load", "--seq"}, false},
  };
  table.Section("(c) peak RSS of nemra-cli on 262,143 NAV-only VOBUs (one 512 MiB file), highest of the runs");
  for (const Run& run : runs) {
    std::vector<std::string> argv = {o.cli};
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    argv.push_back(file);
    int64_t peak = 0;
    std::vector<double> times;
    // At least three runs, and half of --reps beyond that: 7 gives 3, 10 gives 5.
    for (int rep = 0; rep < std::max(3, o.reps / 2); ++rep) {
      const ChildResult child = RunChildMeasured(argv, run.summaryOnly ? summary : "/dev/null", o.dir + "/rss.txt");
      if (!child.started || child.exitStatus != 0 || (run.summaryOnly && !SummaryShows(summary, kFullTimeList))) {
        std::fprintf(stderr, "%s failed (exit status %d)\n", run.label, child.exitStatus);
        return false;
      }
      // The highest value is kept because the limit has to hold for each run; a median would hide
      // a single run above it.
      peak = std::max(peak, child.maxRssBytes);
      times.push_back(child.seconds);
    }
    table.Add({run.label, Megabytes(peak), Milliseconds(Median(times)) + " wall", "<= 120 MB",
               Verdict(peak <= kMemoryGoalBytes)});
  }
  // Reached only when every run passed; a failure returns earlier and leaves the last summary in
  // place.
  std::filesystem::remove(summary);
  return true;
}

// Makes or reuses the files, warms the cache, measures and prints. The result is the exit status:
// 0 when all goals are met, 1 when one is missed, 2 when the files could not be made or a measure
// failed. The table is printed last, so status 2 comes without one.
int Run(const Options& o, const std::string& self) {
  std::error_code ec;
  std::filesystem::create_directories(o.dir + "/VIDEO_TS", ec);
  const VobSet titleSet = PlanTitleSet(o.dir + "/VIDEO_TS", o.setMiB * kMiB);
  const VobSet navSet = PlanNavOnlySet(o.dir + "/NAV_262143.VOB", kFullTimeList);
  int wrote = 0, wroteNav = 0;
  if (!MakeVobSet(titleSet, wrote) || !MakeVobSet(navSet, wroteNav)) return 2;

  std::printf("title set: %zu files, %lld sectors (%.2f GiB), %lld VOBUs, in %s (%s)\n", titleSet.files.size(),
              static_cast<long long>(titleSet.Sectors()),
              static_cast<double>(titleSet.Sectors() * static_cast<int64_t>(kSectorSize)) / (1024.0 * kMiB),
              static_cast<long long>(titleSet.Vobus()), o.dir.c_str(), wrote ? "made now" : "reused");
  std::printf(
      "%d repetitions, medians, page cache warm; (b) after one untimed round, (a) samples are means of %d runs\n\n",
      o.reps, kFastBatch);

  // Warm the page cache: everything measured reads from memory, not from the disk.
  const AlignedBytes buffer = MakeAlignedBytes(kIoBufferSize);  // as the session's own
  // Both sets are read even with --no-speed, because the memory runs load the second one. The
  // cache stays warm only while the machine can hold both, about 2 GiB at the default size.
  ReadWhole(titleSet.Paths(), buffer.get(), kIoBufferSize, File::kReadPiece, false);
  ReadWhole(navSet.Paths(), buffer.get(), kIoBufferSize, File::kReadPiece, false);

  ResultTable table;
  if (o.speed) {
    // One session for every load, as the program keeps one for its lifetime.
    auto session = std::make_unique<Session>();
    // Done once, before the first load; RunLoad afterwards writes only the time list fields it
    // needs.
    SetWorkspaceDefaults(*session);
    if (!MeasureFastScan(o, *session, titleSet, table)) return 2;
    if (!MeasureFullListFastScan(o, *session, navSet, table, self)) return 2;
    if (!MeasureSequentialScan(o, *session, titleSet, table)) return 2;
  }
  if (o.memory && !MeasureMemory(o, navSet, table)) return 2;
  table.Print(stdout);
  return table.AllGoalsMet() ? 0 : 1;
}

}  // namespace
}  // namespace nemra::bench

int main(int argc, char** argv) {
  // The memory runs re-execute this program as a small helper; see child_run.h.
  if (argc > 1 && std::string(argv[1]) == nemra::bench::kChildRssSwitch) {
    return nemra::bench::ChildRssHelperMain(argc, argv);
  }
  // Both helper switches are handled ahead of ParseOptions, which does not know them and would
  // reject them as bad arguments. They count only as the first argument.
  if (argc > 1 && std::string(argv[1]) == nemra::bench::kHopChildSwitch) return nemra::bench::HopChildMain(argc, argv);
  nemra::bench::Options options;
  if (!nemra::bench::ParseOptions(argc, argv, options)) {
    nemra::bench::Usage(stderr);
    return 2;
  }
  if (options.help) {
    nemra::bench::Usage(stdout);
    return 0;
  }
  // The resolved path lets the children be started from any directory, where argv[0] could be a
  // bare name found through PATH.
  return nemra::bench::Run(options, std::filesystem::canonical("/proc/self/exe").string());
}
