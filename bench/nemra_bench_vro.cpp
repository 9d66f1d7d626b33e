// The DVD-VR conversion of a recording of more than 1 GiB against a plain copy of the same
// bytes and against copies that flush them to the disk, side by side in one run. See
// docs/benchmarks.md.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dvdvr/vro_converter.h"
#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "platform/aligned_bytes.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "result_table.h"
#include "ui/headless_host.h"
#include "ui/long_work_scope.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::bench {
namespace {

namespace fs = std::filesystem;

// Highest allowed ratio of a conversion's median time to the plain copy's. The goal column in Run
// spells 1.30x out as text, so both have to change together.
constexpr double kCopyGoal = 1.3;
constexpr size_t kBuffer = size_t{16} << 20;
// Counts the packs behind the first one, so a full VOBU is 151 sectors; the buffer size, the loop
// bounds and the VOBU count in Run all add that one.
constexpr int kPacksPerVobu = 150;  // 0.5 s at about 5 Mbit/s

struct Options {
  // Has to hold both recordings and one output at a time, about three times the recording size.
  std::string dir = (fs::temp_directory_path() / "nemra-bench-vro").string();
  int reps = 5;
  int64_t mib = 1100;  // above 1 GiB, so the output is cut into a second file
  bool samples = false;
};

// Writes the 14-byte pack header except bytes 4 to 9, which are left to PutPackScr. MakeRecording
// places the next header at offset 14 for this reason.
void PutScr(uint8_t* s, uint32_t scr) {
  s[0] = 0, s[1] = 0, s[2] = 1, s[3] = 0xBA;
  PutPackScr(s, scr, 0);
  s[10] = 0x01, s[11] = 0x89, s[12] = 0xC3, s[13] = 0xF8;
}

// A recording as recorders write it: every VOBU starts with a pack, a system header and either
// the real-time data packet (private stream 2) or, with `direct`, a video packet; video packs
// follow, an MPEG audio pack every eighth. The clock runs on evenly.
bool MakeRecording(const std::string& path, int64_t bytes, bool direct) {
  // Only the size decides whether an earlier recording is reused. After a change to the packs
  // written below, old files of the same size must be deleted by hand, or the run still measures
  // the old content.
  if (Stat(path) && Stat(path)->size == bytes) return true;
  File f = File::Open(path, FileMode::Write);
  if (!f) return false;
  std::vector<uint8_t> vobu(static_cast<size_t>(kPacksPerVobu + 1) * kSectorSize);
  const int64_t sectors = bytes / static_cast<int64_t>(kSectorSize);
  uint32_t scr = 1000;
  for (int64_t s = 0; s < sectors;) {
    // Refilled for each VOBU, so whatever the headers do not cover stays 0xFF.
    std::memset(vobu.data(), 0xFF, vobu.size());
    for (int k = 0; k <= kPacksPerVobu; ++k) {
      uint8_t* p = vobu.data() + static_cast<size_t>(k) * kSectorSize;
      PutScr(p, scr + static_cast<uint32_t>(k) * 300);
      size_t at = 14;
      if (k == 0) {
        const uint8_t sh[] = {0,    0,    1,    0xBB, 0,    12,   0x80, 0xC4, 0xE1,
                              0x04, 0xE1, 0xFF, 0xB9, 0xE0, 0xE8, 0xC0, 0xC0, 0x20};
        std::memcpy(p + at, sh, sizeof sh);
        // The system header takes 18 bytes, so in the first pack the packet starts at 32 instead
        // of 14.
        at += sizeof sh;
      }
      // Pack 0 is never an audio pack, since 0 % 8 is not 7; with `direct` it therefore falls
      // through to video. Audio lands on packs 7, 15 and so on up to 143.
      const uint8_t id = k == 0 && !direct ? 0xBF : k % 8 == 7 ? 0xC0 : 0xE0;
      p[at] = 0, p[at + 1] = 0, p[at + 2] = 1, p[at + 3] = id;
      // The length excludes the 6 bytes of start code and length field, and makes the packet end
      // exactly with the sector: 2048 - 14 - 6 = 2028, or 2010 behind the system header.
      PutBE16(p + at + 4, static_cast<uint32_t>(kSectorSize - at - 6));
      // Private stream 2 has no flag bytes after its length, its data starts there at once; the
      // other streams need these three.
      if (id != 0xBF) p[at + 6] = 0x81, p[at + 7] = k % 3 == 0 ? 0x80 : 0x00, p[at + 8] = 0;
    }
    // The last VOBU is cut to fit the size asked for. At 1100 MiB there are 563,200 sectors: 3,729
    // full VOBUs and a last one of 121 sectors.
    const int64_t n = std::min<int64_t>(kPacksPerVobu + 1, sectors - s);
    if (!f.Write(vobu.data(), static_cast<size_t>(n) * kSectorSize)) return false;
    s += n;
    scr += 45000;
  }
  return true;
}

enum class CopyWay {
  kPlain,     // into the final name, nothing flushed: the bytes only reach the page cache
  kFlushEnd,  // into a temporary, flushed whole at the end, then renamed
  kAtomic,    // through AtomicFile, as the converter writes each VOB
};

// The recording read and written through one 16 MiB buffer.
bool CopyFile(const std::string& from, const std::string& to, uint8_t* buffer, CopyWay way) {
  File in = File::Open(from, FileMode::Read);
  if (!in) return false;
  switch (way) {
    case CopyWay::kPlain: {
      File out = File::Open(to, FileMode::Write);
      for (size_t got; (got = in.Read(buffer, kBuffer)) > 0;)
        if (!out.Write(buffer, got)) return false;
      return true;
    }
    case CopyWay::kFlushEnd: {
      const std::string temp = to + ".tmp";
      const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) return false;
      bool ok = true;
      for (size_t got; ok && (got = in.Read(buffer, kBuffer)) > 0;)
        ok = ::write(fd, buffer, got) == static_cast<ssize_t>(got);
      // fsync and close stand left of the &&, so both run even after a failed write and the
      // descriptor is closed on each path.
      ok = ::fsync(fd) == 0 && ok;
      ok = ::close(fd) == 0 && ok;
      return ok && ::rename(temp.c_str(), to.c_str()) == 0;
    }
    case CopyWay::kAtomic: {
      AtomicFile out = AtomicFile::Begin(to);
      for (size_t got; (got = in.Read(buffer, kBuffer)) > 0;)
        if (!out.Write(buffer, got)) return false;
      return out.Commit();
    }
  }
  return false;
}

// Empties the output folder before a measure. The sync writes out what the previous measure left
// in the page cache, which would otherwise compete with the next one for the disk. Call it outside
// the timed part.
bool FreshFolder(const std::string& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  ::sync();
  return MakeAllDirectories(dir);
}

// Counts *.VOB only, so a temporary that was never renamed does not pass as output.
int64_t FolderBytes(const std::string& dir) {
  int64_t n = 0;
  for (const DirEntry& e : ListDirectory(dir, "*.VOB")) n += e.size;
  return n;
}

// The session is reused from run to run, so the settings and the bad-pack state are set again
// before each conversion. The total handed over is in sectors, 0 when the input cannot be
// examined.
bool Convert(Session& session, const std::string& input, const std::string& outDir) {
  SettingsRecord& st = session.settings();
  SetFieldText(st.ST_VroInput, input);
  SetFieldText(st.ST_VroOutput, outDir);
  st.ST_MakeTimeList = 1;
  st.ST_InheritChapters = 0;
  session.BadPackNum = 0;
  session.AskBadPack = 1;
  ui::HeadlessHost host;
  ui::LongWorkScope work(host, session.Busy, session.AbortReq);
  work.MarkBusy();
  work.OpenProgress("VRO→VOB変換中");
  const int64_t total = Stat(input) ? Stat(input)->size / static_cast<int64_t>(kSectorSize) : 0;
  return ConvertVroToVob(session, host, work, ChapterMarkTable{}, total) == VroConvertResult::kConverted;
}

std::string SampleList(const std::vector<double>& v) {
  std::string s;
  for (double x : v) s += (s.empty() ? "" : " ") + Milliseconds(x);
  return s;
}

// Makes the recordings, times the five measures in rounds, then prints the medians. Returns 0 when
// the goals are met, 1 when one is missed, and 2 when a recording or a measure fails, so a broken
// run is not mistaken for a slow one.
int Run(const Options& o) {
  if (!MakeAllDirectories(o.dir)) return 2;
  const int64_t bytes = o.mib << 20;
  const std::string rdi = o.dir + "/VR_MOVIE.VRO", direct = o.dir + "/DIRECT.VRO";
  std::fprintf(stderr, "making the recordings in %s\n", o.dir.c_str());
  if (!MakeRecording(rdi, bytes, false) || !MakeRecording(direct, bytes, true)) {
    std::fputs("cannot write the recordings\n", stderr);
    return 2;
  }
  auto session = std::make_unique<Session>();
  const AlignedBytes buffer = MakeAlignedBytes(kBuffer);  // as the converter's buffer
  const std::string out = o.dir + "/out";
  // Indexes samples, steps and kNames alike; the three must keep the same order.
  enum { kCopy, kPlainCopy, kFlushEndCopy, kRdi, kDirect, kMeasures };
  std::vector<std::vector<double>> samples(kMeasures);
  // Rounded up to count the short last VOBU: (563,200 + 150) / 151 gives 3,730.
  const int64_t vobus = (bytes / static_cast<int64_t>(kSectorSize) + kPacksPerVobu) / (kPacksPerVobu + 1);
  const auto copyStep = [&](CopyWay way) {
    // `way` is captured by value because it is a parameter of copyStep, gone by the time the step
    // runs; the rest refers to locals of Run, which outlive the steps.
    return [&, way](double& t) {
      bool ok = FreshFolder(out);
      t = Seconds([&] { ok = ok && CopyFile(rdi, out + "/COPY.VOB", buffer.get(), way); });
      return ok && FolderBytes(out) == bytes;
    };
  };
  const std::function<bool(double&)> steps[] = {
      copyStep(CopyWay::kAtomic),
      copyStep(CopyWay::kPlain),
      copyStep(CopyWay::kFlushEnd),
      [&](double& t) {
        bool ok = FreshFolder(out);
        t = Seconds([&] { ok = ok && Convert(*session, rdi, out); });
        // Every pack kept, the output cut at 524,287 sectors, every VOBU in the time list.
        return ok && FolderBytes(out) == bytes && Stat(out + "/VTS_01_1.VOB")->size == int64_t{0x7FFFF} * 2048 &&
               session->timeList().TL_VobuNum == vobus;
      },
      [&](double& t) {
        bool ok = FreshFolder(out);
        t = Seconds([&] { ok = ok && Convert(*session, direct, out); });
        // Here the output must grow by exactly one sector per VOBU: at 1100 MiB, 3,730 sectors or
        // 7,639,040 bytes.
        return ok && FolderBytes(out) == bytes + vobus * static_cast<int64_t>(kSectorSize);
      },
  };
  // Round -1 is a warm-up: its files are checked like the others, but its times are dropped.
  for (int rep = -1; rep < o.reps; ++rep) {
    for (size_t k = 0; k < kMeasures; ++k) {
      // Each round starts one measure later than the one before, so no measure always follows the
      // same point of a round. Over five counted rounds each measure takes each of the five places
      // once.
      const size_t m = (k + static_cast<size_t>(rep + 1)) % kMeasures;
      double t = 0;
      if (!steps[m](t)) {
        std::fprintf(stderr, "measure %zu failed or wrote the wrong files\n", m);
        return 2;
      }
      if (rep >= 0) samples[m].push_back(t);
    }
    if (rep >= 0) std::fprintf(stderr, "round %d of %d done\n", rep + 1, o.reps);
  }
  std::error_code ec;
  // Only the output goes; the recordings stay for the next run.
  fs::remove_all(out, ec);
  static constexpr const char* kNames[kMeasures] = {"copy", "plain copy", "copy flushed at the end", "rdi", "direct"};
  if (o.samples)
    for (size_t m = 0; m < kMeasures; ++m) std::printf("samples %s: %s\n", kNames[m], SampleList(samples[m]).c_str());
  const double copy = Median(samples[kCopy]), plain = Median(samples[kPlainCopy]);
  const double flushEnd = Median(samples[kFlushEndCopy]);
  const double rdiT = Median(samples[kRdi]), directT = Median(samples[kDirect]);
  ResultTable table;
  table.Section("a recording of " + Megabytes(bytes) + ", " + std::to_string(vobus) + " VOBUs, medians of " +
                std::to_string(o.reps));
  // Throughput is reckoned on the recording's size, in the split case too, where more bytes are
  // written.
  table.Add({"ConvertVroToVob, private stream 2 at VOBU starts", Milliseconds(rdiT),
             Ratio(rdiT, plain, "plain copy") + ", " + Ratio(rdiT, copy, "copy") + ", " + Throughput(bytes, rdiT),
             "<= 1.30x plain copy", Verdict(rdiT <= kCopyGoal * plain)});
  table.Add(
      {"ConvertVroToVob, video at VOBU starts (split)", Milliseconds(directT),
       Ratio(directT, plain, "plain copy") + ", " + Ratio(directT, copy, "copy") + ", " + Throughput(bytes, directT),
       "<= 1.30x plain copy", Verdict(directT <= kCopyGoal * plain)});
  table.Add({"plain copy: 16 MiB reads and writes, no flush", Milliseconds(plain),
             "reference, " + Throughput(bytes, plain), "", ""});
  table.Add({"copy: AtomicFile (written behind, flush, rename)", Milliseconds(copy),
             Ratio(copy, plain, "plain copy") + ", " + Throughput(bytes, copy), "", ""});
  table.Add({"copy: temporary flushed at the end, rename", Milliseconds(flushEnd),
             Ratio(flushEnd, plain, "plain copy") + ", " + Throughput(bytes, flushEnd), "", ""});
  table.Print(stdout);
  return table.AllGoalsMet() ? 0 : 1;
}

}  // namespace
}  // namespace nemra::bench

int main(int argc, char** argv) {
  nemra::bench::Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that lacks its value fails the i + 1 test and ends in the usage message.
    if (a == "--dir" && i + 1 < argc) {
      o.dir = argv[++i];
    } else if (a == "--reps" && i + 1 < argc) {
      // At least one counted round, so the medians have a sample; text that is not a number gives
      // 0 and becomes 1.
      o.reps = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--mib" && i + 1 < argc) {
      // 1024 MiB is 524,288 sectors, one more than the first output file takes, so even the
      // smallest recording is cut in two as the check in Run expects.
      o.mib = std::max<int64_t>(1024, std::atoll(argv[++i]));
    } else if (a == "--samples") {
      o.samples = true;
    } else {
      std::fprintf(stderr, "usage: nemra_bench_vro [--dir DIR] [--reps N] [--mib N] [--samples]\n");
      return 2;
    }
  }
  return nemra::bench::Run(o);
}
