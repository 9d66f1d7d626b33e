#include "platform/write_behind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "support/test_paths.h"

namespace nemra {
namespace {

// cachestat(2) (Linux 6.5): the page-cache state of a file's range, which tells whether the
// pages written behind have reached the disk. Declared here, as older kernel headers lack it.
constexpr long kCachestat = 451;
struct CachestatRange {
  uint64_t off, len;
};
struct Cachestat {
  uint64_t cache, dirty, writeback, evicted, recentlyEvicted;
};

// The pages of [from, to); false when the kernel cannot tell.
bool CacheState(int fd, int64_t from, int64_t to, Cachestat& st) {
  CachestatRange range{static_cast<uint64_t>(from), static_cast<uint64_t>(to - from)};
  return ::syscall(kCachestat, fd, &range, &st, 0) == 0;
}

// Pages of [from, to) that no write to the disk has taken up yet.
uint64_t DirtyPages(int fd, int64_t from, int64_t to) {
  Cachestat st{};
  EXPECT_TRUE(CacheState(fd, from, to, st));
  return st.dirty;
}

// Pages of [from, to) not yet on the disk.
uint64_t PendingPages(int fd, int64_t from, int64_t to) {
  Cachestat st{};
  EXPECT_TRUE(CacheState(fd, from, to, st));
  return st.dirty + st.writeback;
}

// Piece by piece, every range started before the last one is waited for: the file never holds
// more than about two steps of unwritten pages, and a piece short of a step starts nothing.
TEST(WriteBehind, WritesTheFileBehindThePieces) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  struct statfs fsInfo {};
  ASSERT_EQ(::statfs(dir.path().c_str(), &fsInfo), 0);
  if (fsInfo.f_type == 0x01021994) GTEST_SKIP() << "the temp folder is in memory: nothing is written behind";
  const int fd = ::open(dir.File("big.vob").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  if (Cachestat st{}; !CacheState(fd, 0, 1, st)) {
    ::close(fd);
    GTEST_SKIP() << "this kernel has no cachestat";
  }
  const std::vector<char> piece(WriteBehind::kStep, 'v');
  WriteBehind behind;
  int64_t end = 0;
  auto write = [&](size_t n) {
    ASSERT_EQ(::write(fd, piece.data(), n), static_cast<ssize_t>(n));
    end += static_cast<int64_t>(n);
    ASSERT_TRUE(behind.Wrote(fd, end));
  };
  write(piece.size() / 2);
  EXPECT_EQ(behind.started(), 0);
  write(piece.size());  // one and a half steps
  EXPECT_EQ(behind.settled(), 0);
  EXPECT_EQ(behind.started(), end);
  EXPECT_EQ(DirtyPages(fd, 0, end), 0u) << "the disk write has started";
  const int64_t first = end;
  write(piece.size());
  write(piece.size());
  EXPECT_EQ(behind.settled(), first + WriteBehind::kStep);
  EXPECT_EQ(behind.started(), end);
  EXPECT_EQ(DirtyPages(fd, 0, end), 0u);
  EXPECT_EQ(PendingPages(fd, 0, behind.settled()), 0u) << "written to the disk";
  EXPECT_EQ(::close(fd), 0);
}

// What cannot be written behind is left to the flush; an error of the disk fails the save.
TEST(WriteBehind, LeavesAPipeToTheFlushAndReportsAnError) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  WriteBehind pipe;
  EXPECT_TRUE(pipe.Wrote(pipeFds[1], WriteBehind::kStep));
  EXPECT_EQ(pipe.started(), 0);
  EXPECT_TRUE(pipe.Wrote(pipeFds[1], 3 * WriteBehind::kStep)) << "once off, it stays off";
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);

  WriteBehind closed;
  EXPECT_FALSE(closed.Wrote(pipeFds[1], WriteBehind::kStep)) << "a descriptor that is gone";
}

}  // namespace
}  // namespace nemra
