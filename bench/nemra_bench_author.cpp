// Authoring benchmark: CreateDvdImage on a one-title project of at least 1 GiB, against a plain
// copy of the same bytes (the floor) and against dvdauthor on the same source, side by side in
// one run. With --real-limit, also authors a title of exactly 4,718,584 sectors and checks that
// it is written in 1,048,575-sector VOB files.
//
//   nemra_bench_author [--dir DIR] [--reps N] [--minutes N] [--real-limit] [--no-speed] [--keep] [--samples]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "authoring/authoring_state.h"
#include "authoring/create_dvd_image.h"
#include "child_run.h"
#include "contents/title_building.h"
#include "format/nav_pack.h"
#include "input/loader.h"
#include "input/marks.h"
#include "platform/aligned_bytes.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "reference_read.h"
#include "result_table.h"
#include "synthetic_vob.h"
#include "ui/dialog.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra::bench {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kMiB = int64_t{1} << 20;
constexpr int64_t kGiB = int64_t{1} << 30;
constexpr int64_t kSingleLayer = 2'254'438;  // sectors a recordable single-layer disc holds
constexpr double kCopyGoal = 1.3;            // at most this many times the plain copy
constexpr size_t kCopyBuffer = size_t{16} << 20;
constexpr char kCompletedMessage[] = "正常終了しました.";

struct Options {
  std::string dir;
  int reps = 7;
  int minutes = 20;  // length of the encoded source; 20 minutes at 8 Mbit/s is about 1.17 GiB
  bool speed = true;
  bool realLimit = false;
  int64_t limitSectors = kLargeTitleSectors;  // --limit-sectors: a smaller title to try the path quickly
  bool keep = false;
  bool samples = false;
  bool help = false;
};

void Usage(std::FILE* out) {
  std::fputs(
      "usage: nemra_bench_author [--dir DIR] [--reps N] [--minutes N] [--real-limit [--limit-sectors N]] [--no-speed] "
      "[--keep] [--samples]\n"
      "  --dir DIR          where the source and the outputs go (default: <temp>/nemra-bench-author)\n"
      "  --reps N           timed repetitions of each measure; the median is reported (default 7)\n"
      "  --minutes N        length of the source made with ffmpeg and dvdauthor (default 20: about 1.17 GiB)\n"
      "  --real-limit       also author a synthetic title of exactly 4,718,584 sectors (9 GiB source and\n"
      "                     9 GiB output, deleted afterwards) and check its 1,048,575-sector VOB files\n"
      "  --limit-sectors N  the size of that title instead, to try the path on a small one\n"
      "  --no-speed         skip the timed comparison (with --real-limit: only the limit run)\n"
      "  --keep             keep the outputs of the last run and the real-limit files\n"
      "  --samples          also print every timed sample in the order taken\n",
      out);
}

bool ParseOptions(int argc, char** argv, Options& o) {
  o.dir = (fs::temp_directory_path() / "nemra-bench-author").string();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--real-limit") {
      o.realLimit = true;
    } else if (a == "--no-speed") {
      o.speed = false;
    } else if (a == "--keep") {
      o.keep = true;
    } else if (a == "--samples") {
      o.samples = true;
    } else if (a == "--dir" && (v = value())) {
      o.dir = v;
    } else if (a == "--reps" && (v = value())) {
      o.reps = std::atoi(v);
    } else if (a == "--minutes" && (v = value())) {
      o.minutes = std::atoi(v);
    } else if (a == "--limit-sectors" && (v = value())) {
      o.limitSectors = std::atoll(v);
    } else {
      std::fprintf(stderr, "nemra_bench_author: bad argument %s\n", a.c_str());
      return false;
    }
  }
  if (o.reps < 1 || o.minutes < 1 || o.minutes > 600 || o.limitSectors < 1000 || o.limitSectors > 8'000'000) {
    std::fputs("nemra_bench_author: --reps must be at least 1, --minutes 1 to 600, --limit-sectors 1000 to 8000000\n",
               stderr);
    return false;
  }
  o.dir = fs::absolute(o.dir).lexically_normal().string();
  return true;
}

std::string SampleList(const std::vector<double>& samples) {
  std::string text;
  for (double s : samples) {
    char one[24];
    std::snprintf(one, sizeof one, "%.0f ", s * 1000.0);
    text += one;
  }
  return text + "ms";
}

int64_t FileBytes(const std::string& path) {
  const std::optional<FileInfo> info = Stat(path);
  return info && !info->isDirectory ? info->size : -1;
}

// An empty file that tells a finished step from one cut short.
bool WriteMarker(const std::string& path) {
  File f = File::Open(path, FileMode::Write);
  return static_cast<bool>(f);
}

// The VOB files of title set 1 in dir, VTS_01_1.VOB upwards, in order.
std::vector<std::string> TitleVobs(const std::string& dir) {
  std::vector<std::string> paths;
  for (int n = 1; n <= 9; ++n) {
    const std::string path = dir + "/VTS_01_" + std::to_string(n) + ".VOB";
    if (!FileExists(path)) break;
    paths.push_back(path);
  }
  return paths;
}

int64_t TotalBytes(const std::vector<std::string>& paths) {
  int64_t total = 0;
  for (const std::string& p : paths) total += std::max<int64_t>(FileBytes(p), 0);
  return total;
}

// Runs a child with its stderr appended to logPath, so that dvdauthor's and ffmpeg's progress lines
// stay out of the table; the log is kept for a failure's diagnosis.
ChildResult RunQuiet(const std::vector<std::string>& argv, const std::string& logPath) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (saved < 0 || log < 0) {
    if (saved >= 0) close(saved);
    if (log >= 0) close(log);
    return {};
  }
  dup2(log, STDERR_FILENO);
  close(log);
  ChildResult r = RunChild(argv, "/dev/null");
  dup2(saved, STDERR_FILENO);
  close(saved);
  return r;
}

bool RunTool(const std::vector<std::string>& argv, const std::string& logPath) {
  const ChildResult r = RunQuiet(argv, logPath);
  if (r.started && r.exitStatus == 0) return true;
  std::fprintf(stderr, "%s failed (exit status %d); see %s\n", argv[0].c_str(), r.exitStatus, logPath.c_str());
  return false;
}

// The source: a testsrc picture with a sine tone, MPEG-2 at a constant 8 Mbit/s with AC-3,
// encoded by ffmpeg and authored once by dvdauthor into a title set with real NAV packs. Both
// programs and Nemra then read the same VOB files. Made once and reused while it is there.
bool MakeSource(const Options& o, std::vector<std::string>& paths) {
  const std::string gen = o.dir + "/gen";
  const std::string tag = std::to_string(o.minutes) + "min";
  const std::string source = o.dir + "/source-" + tag;
  paths = TitleVobs(source + "/VIDEO_TS");
  if (!paths.empty() && FileExists(source + "/VIDEO_TS/VTS_01_0.IFO")) return true;
  std::error_code ec;
  fs::create_directories(gen, ec);
  const std::string mpg = gen + "/testsrc-" + tag + ".mpg";
  if (FileBytes(mpg) <= 0 || !FileExists(mpg + ".done")) {
    std::fprintf(stderr, "encoding %d minutes of source with ffmpeg into %s\n", o.minutes, mpg.c_str());
    if (!RunTool({"ffmpeg",
                  "-hide_banner",
                  "-nostdin",
                  "-y",
                  "-f",
                  "lavfi",
                  "-i",
                  "testsrc=size=720x480:rate=30000/1001",
                  "-f",
                  "lavfi",
                  "-i",
                  "sine=frequency=440:sample_rate=48000",
                  "-t",
                  std::to_string(o.minutes * 60),
                  "-c:v",
                  "mpeg2video",
                  "-b:v",
                  "8000k",
                  "-minrate",
                  "8000k",
                  "-maxrate",
                  "8000k",
                  "-bufsize",
                  "1835k",
                  "-g",
                  "15",
                  "-bf",
                  "2",
                  "-flags",
                  "+cgop",
                  "-sc_threshold",
                  "1000000000",
                  "-pix_fmt",
                  "yuv420p",
                  "-aspect",
                  "4:3",
                  "-c:a",
                  "ac3",
                  "-b:a",
                  "192k",
                  "-ac",
                  "2",
                  "-f",
                  "dvd",
                  mpg},
                 gen + "/ffmpeg.log"))
      return false;
    if (!WriteMarker(mpg + ".done")) return false;
  }
  std::fprintf(stderr, "authoring the source title set with dvdauthor into %s\n", source.c_str());
  fs::remove_all(source, ec);
  if (!RunTool({"dvdauthor", "-o", source, "-t", mpg}, gen + "/dvdauthor-source.log") ||
      !RunTool({"dvdauthor", "-o", source, "-T"}, gen + "/dvdauthor-source.log"))
    return false;
  paths = TitleVobs(source + "/VIDEO_TS");
  return !paths.empty();
}

// (a) The floor: every source file read and written to the output's file system through one
// 16 MiB buffer, as the title writer moves its packs.
bool CopyFiles(const std::vector<std::string>& paths, const std::string& outDir, uint8_t* buffer) {
  for (const std::string& path : paths) {
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const std::string target = outDir + "/" + fs::path(path).filename().string();
    const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = in >= 0 && out >= 0;
    while (ok) {
      const ssize_t got = read(in, buffer, kCopyBuffer);
      if (got <= 0) {
        ok = got == 0;
        break;
      }
      ok = write(out, buffer, static_cast<size_t>(got)) == got;
    }
    if (in >= 0) close(in);
    if (out >= 0 && close(out) != 0) ok = false;
    if (!ok) {
      std::fprintf(stderr, "cannot copy %s to %s\n", path.c_str(), target.c_str());
      return false;
    }
  }
  return true;
}

// A one-title project over the whole time list, as "⇒ A-B間  ⇒" with nothing selected makes it.
// The VOBU pointer pass is on, as the defaults leave it.
bool ComposeOneTitle(Session& session, const std::vector<std::string>& paths) {
  SetWorkspaceDefaults(session);
  session.programDir.clear();  // no NEMRA.OBJ, so no DEBUG.TXT
  TimeListBlock& tl = session.timeList();
  for (size_t j = 0; j < paths.size(); ++j) SetFieldText(tl.TL_FName[j], paths[j]);
  tl.TL_FileNum = static_cast<int32_t>(paths.size());
  ui::HeadlessHost host;
  if (LoadInput(session, host) != LoadResult::kLoaded || !host.messages.empty()) {
    std::fprintf(stderr, "the load failed%s%s\n", host.messages.empty() ? "" : ": ",
                 host.messages.empty() ? "" : host.messages.front().text.c_str());
    return false;
  }
  session.contents().DC_CurTitle = 0;
  ui::Control contentsList{.id = 115, .kind = ui::ControlKind::ListBox};
  if (AppendRange(session, host, contentsList, 0, VobuCount(session) - 1) != EditResult::kDone) {
    std::fputs("appending the time list as a title failed\n", stderr);
    return false;
  }
  session.contents().DC_AttCheck[0] = 1;  // the attributes as loaded, confirmed
  if (session.contents().DC_VobuPointer[0] != 1) {
    std::fputs("the VOBU pointer pass is not on by default\n", stderr);
    return false;
  }
  return true;
}

// (b) CreateDvdImage into outDir/VIDEO_TS; false unless it completes with no other message than,
// for a title beyond one layer, the single-layer question (answered Yes).
bool Author(Session& session, const std::string& outDir, bool beyondOneLayer) {
  ui::HeadlessHost host;
  const CreateImageResult result = CreateDvdImage(session, host, outDir + "/VIDEO_TS");
  const size_t questions = beyondOneLayer ? 1 : 0;
  bool ok = result == CreateImageResult::kCompleted && session.BadPackNum == 0 &&
            host.messages.size() == questions + 1 && host.messages.back().text == kCompletedMessage;
  if (ok && beyondOneLayer) ok = host.messages[0].buttons == ui::MsgButtons::YesNo;
  if (!ok) {
    std::fprintf(stderr, "CreateDvdImage did not complete cleanly (%zu messages)\n", host.messages.size());
    for (const ui::RecordedMessage& m : host.messages) std::fprintf(stderr, "  %s\n", m.text.c_str());
  }
  return ok;
}

// (c) dvdauthor on the same VOB files: the title set, then the video manager.
bool RunDvdauthor(const std::vector<std::string>& paths, const std::string& outDir, const std::string& log) {
  std::vector<std::string> argv = {"dvdauthor", "-o", outDir, "-t"};
  argv.insert(argv.end(), paths.begin(), paths.end());
  return RunTool(argv, log) && RunTool({"dvdauthor", "-o", outDir, "-T"}, log);
}

// An empty output folder, with the previous measure's files written back to the disk so that
// their writeback does not land in the next measure's time.
bool FreshFolder(const std::string& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  ::sync();
  return !ec;
}

int MeasureSpeed(const Options& o, ResultTable& table) {
  std::vector<std::string> paths;
  if (!MakeSource(o, paths)) return 2;
  const int64_t bytes = TotalBytes(paths);
  const int64_t sectors = bytes / static_cast<int64_t>(kSectorSize);
  std::printf("source: %zu VOB files, %lld sectors (%.3f GiB), from ffmpeg testsrc at 8 Mbit/s via dvdauthor, in %s\n",
              paths.size(), static_cast<long long>(sectors), static_cast<double>(bytes) / static_cast<double>(kGiB),
              fs::path(paths.front()).parent_path().c_str());
  if (bytes < kGiB) {
    std::fputs("the source is below 1 GiB; give more --minutes\n", stderr);
    return 2;
  }
  std::printf("%d repetitions, round-robin, medians; page cache warm, outputs deleted and sync(2) before each\n\n",
              o.reps);

  auto session = std::make_unique<Session>();
  const AlignedBytes buffer = MakeAlignedBytes(kCopyBuffer);             // as the session's own
  ReadWhole(paths, buffer.get(), kCopyBuffer, File::kReadPiece, false);  // warm the page cache

  const std::string out = o.dir + "/out";
  const std::string copyDir = out + "/copy", cpDir = out + "/cp", nemraDir = out + "/nemra",
                    dvdauthorDir = out + "/dvdauthor";
  std::vector<std::string> cpArgv = {"cp"};
  cpArgv.insert(cpArgv.end(), paths.begin(), paths.end());
  cpArgv.push_back(cpDir);

  enum { kCopy, kCp, kNemra, kDvdauthor, kLoad, kMeasures };
  std::vector<std::vector<double>> samples(kMeasures);
  // Each timed step: false after a message when it failed or wrote the wrong files.
  const std::function<bool(double&)> steps[] = {
      [&](double& t) {
        bool ok = FreshFolder(copyDir);
        t = Seconds([&] { ok = ok && CopyFiles(paths, copyDir, buffer.get()); });
        return ok && TotalBytes(TitleVobs(copyDir)) == bytes;
      },
      [&](double& t) {
        if (!FreshFolder(cpDir)) return false;
        const ChildResult cp = RunChild(cpArgv, "");
        t = cp.seconds;
        if (cp.exitStatus == 0 && TotalBytes(TitleVobs(cpDir)) == bytes) return true;
        std::fputs("cp failed\n", stderr);
        return false;
      },
      [&](double& t) {
        bool ok = FreshFolder(nemraDir);
        samples[kLoad].push_back(Seconds([&] { ok = ok && ComposeOneTitle(*session, paths); }));
        if (!ok) return false;
        ::sync();
        t = Seconds([&] { ok = Author(*session, nemraDir, false); });
        // Every pack is copied, none dropped: the VOB files hold exactly the source's sectors.
        const int64_t written = TotalBytes(TitleVobs(nemraDir + "/VIDEO_TS"));
        if (ok && written == bytes && FileExists(nemraDir + "/VIDEO_TS/VIDEO_TS.IFO")) return true;
        std::fprintf(stderr, "CreateDvdImage wrote %lld bytes of VOB files for %lld\n", static_cast<long long>(written),
                     static_cast<long long>(bytes));
        return false;
      },
      [&](double& t) {
        if (!FreshFolder(dvdauthorDir)) return false;
        bool ok = false;
        t = Seconds([&] { ok = RunDvdauthor(paths, dvdauthorDir, out + "/dvdauthor.log"); });
        return ok && !TitleVobs(dvdauthorDir + "/VIDEO_TS").empty() &&
               FileExists(dvdauthorDir + "/VIDEO_TS/VIDEO_TS.IFO");
      },
  };
  constexpr size_t kSteps = std::size(steps);
  // Round -1 is untimed: the first writes of a run into a fresh folder are slower for all. The
  // order turns by one each round, so that no measure always follows the same one.
  for (int rep = -1; rep < o.reps; ++rep) {
    for (size_t k = 0; k < kSteps; ++k) {
      const size_t m = (k + static_cast<size_t>(rep + 1)) % kSteps;
      double t = 0;
      if (!steps[m](t)) return 2;
      if (rep >= 0) samples[m].push_back(t);
    }
    if (rep < 0) samples[kLoad].clear();
    if (rep >= 0) std::fprintf(stderr, "round %d of %d done\n", rep + 1, o.reps);
  }
  if (!o.keep) {
    std::error_code ec;
    fs::remove_all(out, ec);
  }
  static constexpr const char* kNames[kMeasures] = {"copy", "cp", "CreateDvdImage", "dvdauthor", "load+compose"};
  if (o.samples) {
    for (size_t m = 0; m < kMeasures; ++m) std::printf("samples %s: %s\n", kNames[m], SampleList(samples[m]).c_str());
  }
  const double copy = Median(samples[kCopy]), cp = Median(samples[kCp]), load = Median(samples[kLoad]);
  const double nemra = Median(samples[kNemra]), dvdauthor = Median(samples[kDvdauthor]);
  table.Section("one title of " + Megabytes(bytes) + ", VOBU pointer pass on");
  table.Add({"CreateDvdImage (checks, VOBs, VTSI, VOBU pointers, VMGI)", Milliseconds(nemra),
             Ratio(nemra, copy, "copy") + ", " + Throughput(bytes, nemra), "<= 1.30x copy",
             Verdict(nemra <= kCopyGoal * copy)});
  table.Add({"", "", Ratio(nemra, dvdauthor, "dvdauthor"), "< dvdauthor", Verdict(nemra < dvdauthor)});
  // cp copies inside the kernel, as the writer does with the packs it leaves unchanged.
  table.Add({"", "", Ratio(nemra, cp, "cp"), "<= 1.30x cp", Verdict(nemra <= kCopyGoal * cp)});
  table.Add({"copy: read + write, 16 MiB buffer (the floor)", Milliseconds(copy),
             "reference, " + Throughput(bytes, copy), "", ""});
  table.Add({"dvdauthor -t FILES, then -T (children)", Milliseconds(dvdauthor),
             Ratio(dvdauthor, copy, "copy") + ", " + Throughput(bytes, dvdauthor), "", ""});
  table.Add({"cp FILES DIR (child)", Milliseconds(cp), Ratio(cp, copy, "copy"), "", ""});
  table.Add({"LoadInput (fast scan) + AppendRange, before the command", Milliseconds(load),
             "CreateDvdImage + this: " + Ratio(nemra + load, copy, "copy"), "", ""});
  return 0;
}

// A synthetic title set of exactly `sectors` sectors: the loader benchmark's plan, its last VOBU
// shortened to end on the count.
VobSet PlanExactSet(const std::string& dir, int64_t sectors) {
  VobSet set = PlanTitleSet(dir, sectors * static_cast<int64_t>(kSectorSize));
  const int64_t over = set.Sectors() - sectors;
  std::vector<uint32_t>& last = set.files.back().vobuSectors;
  last.back() -= static_cast<uint32_t>(over);  // over < the last VOBU's length, so it keeps its NAV pack
  return set;
}

int MeasureRealLimit(const Options& o, ResultTable& table) {
  const std::string dir = o.dir + "/limit";
  std::error_code ec;
  fs::create_directories(dir + "/source", ec);
  const VobSet set = PlanExactSet(dir + "/source", o.limitSectors);
  int wrote = 0;
  if (set.Sectors() != o.limitSectors || !MakeVobSet(set, wrote)) return 2;
  const std::vector<std::string> paths = set.Paths();
  std::printf("real limit: synthetic title of %lld sectors (%.2f GiB) in %zu files, %lld VOBUs (%s)\n",
              static_cast<long long>(set.Sectors()),
              static_cast<double>(set.Sectors() * static_cast<int64_t>(kSectorSize)) / static_cast<double>(kGiB),
              paths.size(), static_cast<long long>(set.Vobus()), wrote ? "made now" : "reused");

  auto session = std::make_unique<Session>();
  const std::string out = dir + "/out";
  if (!FreshFolder(out) || !ComposeOneTitle(*session, paths)) return 2;
  bool ok = false;
  const double t = Seconds([&] { ok = Author(*session, out, o.limitSectors > kSingleLayer); });
  if (!ok) return 2;

  // The files the limit should give: full files of the large limit, then the remainder.
  // Written out rather than taken from the writer's constants, so that the check stands apart.
  const int64_t limit = o.limitSectors >= 4'718'584 ? 1'048'575 : 524'287;
  std::vector<int64_t> expected;
  for (int64_t left = o.limitSectors; left > 0; left -= limit) expected.push_back(std::min(left, limit));
  std::vector<int64_t> got;
  for (const std::string& p : TitleVobs(out + "/VIDEO_TS"))
    got.push_back(FileBytes(p) / static_cast<int64_t>(kSectorSize));
  std::string sizes;
  for (int64_t s : got) sizes += (sizes.empty() ? "" : " + ") + std::to_string(s);
  const bool match = got == expected;
  if (!match) {
    std::string want;
    for (int64_t s : expected) want += (want.empty() ? "" : " + ") + std::to_string(s);
    std::fprintf(stderr, "VOB files of %s sectors, expected %s\n", sizes.c_str(), want.c_str());
  }
  table.Section("title of exactly " + std::to_string(o.limitSectors) + " sectors, one run");
  table.Add(
      {"CreateDvdImage", Milliseconds(t), Throughput(set.Sectors() * static_cast<int64_t>(kSectorSize), t), "", ""});
  table.Add({"VOB files (sectors)", sizes, "limit " + std::to_string(limit) + " a file",
             "files of " + std::to_string(limit), Verdict(match)});
  if (!o.keep) fs::remove_all(dir, ec);
  return 0;
}

int Run(const Options& o) {
  std::error_code ec;
  fs::create_directories(o.dir, ec);
  setenv("VIDEO_FORMAT", "NTSC", 1);  // dvdauthor's default format
  ResultTable table;
  if (o.speed) {
    if (const int rc = MeasureSpeed(o, table); rc != 0) return rc;
  }
  if (o.realLimit) {
    if (const int rc = MeasureRealLimit(o, table); rc != 0) return rc;
  }
  table.Print(stdout);
  return table.AllGoalsMet() ? 0 : 1;
}

}  // namespace
}  // namespace nemra::bench

int main(int argc, char** argv) {
  nemra::bench::Options options;
  if (!nemra::bench::ParseOptions(argc, argv, options)) {
    nemra::bench::Usage(stderr);
    return 2;
  }
  if (options.help) {
    nemra::bench::Usage(stdout);
    return 0;
  }
  return nemra::bench::Run(options);
}
