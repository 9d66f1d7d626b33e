#include "platform/process.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

// Polls for up to five seconds.
template <typename Pred>
bool Eventually(Pred pred) {
  for (int i = 0; i < 500; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last try after the final sleep, so that wait is not wasted.
  return pred();
}

// Children of this process not yet reaped, running or exited; -1 when /proc cannot tell.
int UnreapedChildren() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  int count = 0;
  bool known = false;
  // Linux lists children by the thread that started them, so the lists of the separate threads
  // have to be added up.
  while (const dirent* t = readdir(tasks)) {
    if (t->d_name[0] == '.') continue;
    const auto children = ReadWholeFile(std::string("/proc/self/task/") + t->d_name + "/children", 1 << 20);
    // A thread may end between the listing and the read. The count is trusted once at least one
    // list could be read.
    if (!children) continue;
    known = true;
    std::istringstream ids(*children);
    for (std::string pid; ids >> pid;) ++count;
  }
  closedir(tasks);
  return known ? count : -1;
}

TEST(Process, StartsWithoutShellAndReportsMissingPrograms) {
  EXPECT_FALSE(StartProcess({}));
  EXPECT_FALSE(StartProcess({""}));
  EXPECT_FALSE(StartProcess({"nemra-no-such-program-4711"}));
  EXPECT_FALSE(StartProcess({"/nonexistent/player", "file.vob"}));

  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  const std::string out = dir.File("ran.txt");
  // The path with a space reaches the program as one argument: no shell splits it.
  const std::string arg = dir.File("with space.vob");
  // After the script, "sh" becomes $0, arg becomes $1 and out becomes $2. The inner quotes keep
  // the space intact within the shell as well.
  ASSERT_TRUE(StartProcess({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", arg, out}));
  // Compares contents, not existence: the file is there, still empty, before printf fills it.
  EXPECT_TRUE(Eventually([&] { return ReadWholeFile(out, 4096) == arg; }));
}

TEST(Process, LeavesNoZombie) {
  if (UnreapedChildren() < 0) GTEST_SKIP() << "no /proc/self/task/*/children here";
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  const std::string out = dir.File("done");
  // No name is passed after the script, so out itself is $0.
  ASSERT_TRUE(StartProcess({"sh", "-c", "echo x > \"$0\"", out}));
  ASSERT_TRUE(Eventually([&] { return FileExists(out); }));
  // The file appears before the shell exits, so the count may take a while to fall to 0.
  EXPECT_TRUE(Eventually([] { return UnreapedChildren() == 0; }));
}

// A program run to its end: its exit status and its output, stdout and stderr together; a
// stop asked for ends it long before it would end by itself.
TEST(Process, RunWaitsReportsTheStatusAndStopsOnRequest) {
  EXPECT_EQ(RunProcess({}, nullptr).end, ProcessEnd::kNotStarted);
  EXPECT_EQ(RunProcess({"nemra-no-such-program-4711"}, nullptr).end, ProcessEnd::kNotStarted);

  const ProcessOutcome failed =
      RunProcess({"/bin/sh", "-c", "echo to-out; echo to-err >&2; read x || echo no-input; exit 3"}, nullptr);
  EXPECT_EQ(failed.end, ProcessEnd::kExited);
  EXPECT_EQ(failed.exitCode, 3);
  EXPECT_EQ(failed.output, "to-out\nto-err\nno-input\n");

  // Only the tail of a long output is kept.
  const ProcessOutcome chatty = RunProcess({"/bin/sh", "-c", "seq 1 100000"}, nullptr);
  EXPECT_EQ(chatty.exitCode, 0);
  EXPECT_EQ(chatty.output.size(), kProcessOutputTail);
  EXPECT_TRUE(chatty.output.ends_with("\n99999\n100000\n"));

  int polls = 0;
  const auto start = std::chrono::steady_clock::now();
  const ProcessOutcome stopped =
      RunProcess({"/bin/sh", "-c", "echo started; exec sleep 30"}, [&](const std::string& output) {
        ++polls;
        return output.find("started") == std::string::npos;
      });
  EXPECT_EQ(stopped.end, ProcessEnd::kStopped);
  EXPECT_GE(polls, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(Eventually([] { return UnreapedChildren() <= 0; }));
}

}  // namespace
}  // namespace nemra
