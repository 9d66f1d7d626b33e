// Ctrl-C and SIGTERM cancel the work under a progress display: the console host hands the
// signal on as the progress window's cancel, and the command ends through its cancel path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "cli/console_host.h"
#include "format/nav_pack.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "preview/preview_image.h"
#include "support/cli_process.h"
#include "support/test_paths.h"

namespace nemra::cli {
namespace {

// The handler the process has for sig now.
void (*HandlerOf(int sig))(int) {
  struct sigaction now {};
  sigaction(sig, nullptr, &now);
  return now.sa_handler;
}

// The death tests' children end with _exit: an exit would run the destructors of the statics
// they share with the parent, which remove its fixture copies.

// In a child of the death tests: one signal under a progress display, then the exit status
// tells whether it became the cancel of that display and of the next one, with the signal's
// handler put back in between.
[[noreturn]] void SignalUnderProgress(int sig) {
  ConsoleHost host(stderr, std::nullopt, false, false, true);
  int32_t abort = 0;
  host.OpenProgress("x", &abort);
  std::raise(sig);
  host.Pump();
  const bool cancelled = abort == 1;
  host.CloseProgress();
  const bool restored = HandlerOf(sig) == SIG_DFL;
  int32_t next = 0;
  host.OpenProgress("y", &next);
  host.Pump();
  host.CloseProgress();
  ::_exit(cancelled && restored && next == 1 ? 3 : 4);
}

enum class Case { kSecondSignal, kAfterTheProgress, kHostWithoutCatch };

[[noreturn]] void SignalThatEnds(Case c, int sig) {
  ConsoleHost host(stderr, std::nullopt, false, false, c != Case::kHostWithoutCatch);
  int32_t abort = 0;
  host.OpenProgress("x", &abort);
  if (c == Case::kAfterTheProgress) host.CloseProgress();
  if (c == Case::kSecondSignal) std::raise(sig);
  std::raise(sig);
  ::_exit(0);
}

TEST(Interrupt, TheSignalBecomesTheProgressCancel) {
  EXPECT_EXIT(SignalUnderProgress(SIGINT), ::testing::ExitedWithCode(3), "");
  EXPECT_EXIT(SignalUnderProgress(SIGTERM), ::testing::ExitedWithCode(3), "");
}

// A second signal still ends a process whose work does not look at the cancel; without the
// progress display, or for a host that does not catch, the signal acts as it always did.
TEST(Interrupt, OutsideTheCatchTheSignalEndsTheProcess) {
  EXPECT_EXIT(SignalThatEnds(Case::kSecondSignal, SIGINT), ::testing::KilledBySignal(SIGINT), "");
  EXPECT_EXIT(SignalThatEnds(Case::kSecondSignal, SIGTERM), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EXIT(SignalThatEnds(Case::kAfterTheProgress, SIGTERM), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EXIT(SignalThatEnds(Case::kHostWithoutCatch, SIGINT), ::testing::KilledBySignal(SIGINT), "");
}

// A title of about 200 MB: the fixture's VOBUs again and again, with the elapsed time of every
// NAV pack but the first made non-zero, so the title stays one cell.
bool WriteLongTitle(const std::string& path, int copies) {
  std::string vob = ReadWholeFile(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), 4 << 20).value_or("");
  if (vob.empty()) return false;
  const std::string navStart("\0\0\1\xBB", 4), cellStart("\0\0\0\xC0", 4);
  std::string rest = vob;
  for (size_t s = 0; s + kSectorSize <= vob.size(); s += kSectorSize) {
    if (vob.compare(s + kSystemHeaderStart, 4, navStart) != 0) continue;
    if (vob.compare(s + kPciCEltm, 4, cellStart) != 0) continue;
    rest[s + kPciCEltm + 3] = '\xC1';  // one frame into the cell
    if (s > 0) vob[s + kPciCEltm + 3] = '\xC1';
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, vob.data(), vob.size()) == static_cast<ssize_t>(vob.size());
  for (int i = 1; i < copies && ok; ++i)
    ok = ::write(fd, rest.data(), rest.size()) == static_cast<ssize_t>(rest.size());
  return ::close(fd) == 0 && ok;
}

struct Child {
  pid_t pid = -1;
  int status = 0;
};

// Sends sig once ready() holds and waits for the child to end. The run ends by itself whatever
// happens; the deadline only keeps a broken one from hanging (it is killed then).
enum class Waited { kSignalled, kEndedFirst, kHung };
template <class Ready>
Waited SignalWhenReady(Child& child, int sig, Ready ready) {
  bool sent = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(child.pid, &child.status, WNOHANG) == child.pid)
      return sent ? Waited::kSignalled : Waited::kEndedFirst;
    if (!sent && ready()) {
      ::kill(child.pid, sig);
      sent = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(child.pid, SIGKILL);
  ::waitpid(child.pid, &child.status, 0);
  return Waited::kHung;
}

std::vector<std::string> DiscFiles(const std::string& dir) {
  std::vector<std::string> names;
  for (const DirEntry& e : ListDirectory(dir, "*.*")) names.push_back(e.name);
  return names;
}

// The signal is sent once the first VOB file has bytes in it, so the run is writing. Should the
// run have finished before the signal landed, it is tried again on a title twice as long.
TEST(Interrupt, SignalDuringAuthorCancelsAndCleansTheFolder) {
  TempDir dir("interrupt");
  const std::string home = dir.File("home");
  ASSERT_TRUE(MakeAllDirectories(home));
  for (const int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    bool interrupted = false;
    for (int copies = 200; copies <= 800 && !interrupted; copies *= 2) {
      const std::string source = dir.File("long.vob");
      ASSERT_TRUE(WriteLongTitle(source, copies));
      const std::string out = dir.File("out");
      const std::string errPath = dir.File("stderr.txt");
      Child child{
          StartCli({"author", "--out", out, "--yes", "--title", "--chapters-every", "600", source}, errPath, home)};
      ASSERT_GT(child.pid, 0);
      const std::string vob = out + "/VTS_01_1.VOB";
      const Waited waited = SignalWhenReady(child, sig, [&] {
        const std::optional<FileInfo> info = Stat(vob);
        return info && info->size > 0;
      });
      ASSERT_NE(waited, Waited::kHung) << "nemra-cli did not end";
      ASSERT_EQ(waited, Waited::kSignalled) << ReadWholeFile(errPath, 1 << 16).value_or("");
      const std::string err = ReadWholeFile(errPath, 1 << 16).value_or("");
      ASSERT_TRUE(WIFEXITED(child.status)) << "ended by a signal: " << err;
      if (WEXITSTATUS(child.status) == 0) {
        RemoveFile(source);
        for (const std::string& name : DiscFiles(out)) RemoveFile(out + "/" + name);
        continue;  // finished before the signal landed
      }
      interrupted = true;
      EXPECT_EQ(WEXITSTATUS(child.status), 2) << err;
      EXPECT_NE(err.find("[情報] DVD-Video Volumeの作成を中止しました.\n"
                         "出力先フォルダから今回作成したファイルを削除しました.\n"),
                std::string::npos)
          << err;
      EXPECT_TRUE(DiscFiles(out).empty());
      RemoveFile(source);
    }
    EXPECT_TRUE(interrupted) << "every run finished before its signal";
  }
}

// A range of pictures stops at the signal and keeps the pictures it wrote, from the first on.
TEST(Interrupt, SignalDuringARangeOfPicturesStopsAndKeepsThoseWritten) {
  TempDir dir("interrupt");
  const std::string home = dir.File("home");
  ASSERT_TRUE(MakeAllDirectories(home));
  bool interrupted = false;
  for (int copies = 50; copies <= 400 && !interrupted; copies *= 2) {
    const std::string source = dir.File("long.vob");
    ASSERT_TRUE(WriteLongTitle(source, copies));
    const std::string out = dir.File("pictures" + std::to_string(copies));
    const std::string errPath = dir.File("stderr.txt");
    const int vobus = 21 * copies;
    Child child{StartCli({"preview", source, "--vobus", "1-" + std::to_string(vobus), "-o", out}, errPath, home)};
    ASSERT_GT(child.pid, 0);
    const Waited waited = SignalWhenReady(child, SIGINT, [&] { return Stat(out + "/IMG00002.bmp").has_value(); });
    ASSERT_NE(waited, Waited::kHung) << "nemra-cli did not end";
    if (waited == Waited::kEndedFirst) continue;
    const std::string err = ReadWholeFile(errPath, 1 << 16).value_or("");
    ASSERT_TRUE(WIFEXITED(child.status)) << "ended by a signal: " << err;
    if (WEXITSTATUS(child.status) == 0) continue;  // finished before the signal landed
    interrupted = true;
    EXPECT_EQ(WEXITSTATUS(child.status), 2) << err;
    std::vector<std::string> names = DiscFiles(out);
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 2u);
    EXPECT_LT(names.size(), static_cast<size_t>(vobus));
    EXPECT_NE(err.find("cancelled; " + std::to_string(names.size()) + " pictures of VOBUs 1-"), std::string::npos)
        << err;
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], PreviewImageFileName(static_cast<int>(i) + 1));
  }
  EXPECT_TRUE(interrupted) << "every run finished before its signal";
}

}  // namespace
}  // namespace nemra::cli
