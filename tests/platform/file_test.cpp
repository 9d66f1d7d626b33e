#include "platform/file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_view.h"
#include "platform/text_file.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

// Fills the string from a linear congruential generator with a fixed seed, so each run gets the
// same bytes. The top byte is taken because the low bits of such a generator repeat quickly, and a
// short period could hide a piece that was read twice or put in the wrong place.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

TEST(File, PiecewiseReadsReturnTheWholeContentAcrossPieceBoundaries) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  // Two full pieces and a partial third one, so a whole read crosses two boundaries and ends
  // inside a piece.
  const std::string content = Pattern(2 * File::kReadPiece + 12345);
  const std::string path = dir.Write("data.bin", content);

  {  // one request larger than several pieces
    File f = File::Open(path, FileMode::Read);
    ASSERT_TRUE(f);
    std::string got(content.size() + 100, '\0');
    EXPECT_EQ(f.Read(got.data(), got.size()), content.size());
    got.resize(content.size());
    EXPECT_EQ(got, content);
    EXPECT_FALSE(f.Failed());
    char extra;
    EXPECT_EQ(f.Read(&extra, 1), 0u);  // at the end: nothing, and not an error
    EXPECT_FALSE(f.Failed());
  }
  {  // requests that straddle the piece boundaries
    File f = File::Open(path, FileMode::Read);
    ASSERT_TRUE(f);
    std::string got;
    // With P for kReadPiece, the first read ends at P - 7, the second crosses P and ends at 2P -
    // 4, the third ends at 2P - 3, and the 5000-byte read crosses 2P.
    const size_t sizes[] = {File::kReadPiece - 7, File::kReadPiece + 3, 1, 5000};
    for (size_t i = 0; got.size() < content.size(); ++i) {
      std::vector<char> buf(sizes[i % 4]);
      const size_t n = f.Read(buf.data(), buf.size());
      // Stops the test on a read of nothing; otherwise the loop would never reach content.size().
      ASSERT_GT(n, 0u);
      got.append(buf.data(), n);
    }
    EXPECT_EQ(got, content);
    EXPECT_EQ(f.Tell(), static_cast<int64_t>(content.size()));
  }
  {  // reads at an offset leave the position alone
    File f = File::Open(path, FileMode::Read);
    ASSERT_TRUE(f);
    std::string got(File::kReadPiece + 10, '\0');
    EXPECT_EQ(f.ReadAt(5, got.data(), got.size()), got.size());
    EXPECT_EQ(got, content.substr(5, got.size()));
    EXPECT_EQ(f.Tell(), 0);
    EXPECT_EQ(f.ReadAt(static_cast<int64_t>(content.size()) - 3, got.data(), 10), 3u);  // short at the end
    EXPECT_FALSE(f.Failed());
    // A negative offset is an error, unlike the short read above, so it does set the flag.
    EXPECT_EQ(f.ReadAt(-1, got.data(), 1), 0u);
    EXPECT_TRUE(f.Failed());
  }
}

TEST(File, OpenModes) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("f.txt");
  EXPECT_FALSE(File::Open(path, FileMode::Read));
  EXPECT_FALSE(File::Open(path, FileMode::ReadWrite));
  EXPECT_FALSE(File::Open(dir.path(), FileMode::Read)) << "a directory is not a file";
  EXPECT_FALSE(File::Open("", FileMode::Read));

  {
    File f = File::Open(path, FileMode::Write);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f.Write("hello world", 11));
  }
  {
    File f = File::Open(path, FileMode::Append);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f.Seek(0, 0));
    EXPECT_TRUE(f.Write("!", 1));  // appended whatever the position
  }
  EXPECT_EQ(ReadWholeFile(path, 100), "hello world!");
  {
    File f = File::Open(path, FileMode::ReadWrite);
    ASSERT_TRUE(f);
    // ReadWrite keeps the contents: offset 6 is the "w" of "world", and one byte is replaced in
    // place.
    ASSERT_TRUE(f.Seek(6, 0));
    EXPECT_TRUE(f.Write("W", 1));
    ASSERT_TRUE(f.Seek(0, 0));
    char buf[5];
    EXPECT_EQ(f.Read(buf, 5), 5u);
    EXPECT_EQ(std::string(buf, 5), "hello");
  }
  EXPECT_EQ(ReadWholeFile(path, 100), "hello World!");
  {
    File f = File::Open(path, FileMode::Write);  // truncates
    ASSERT_TRUE(f);
    EXPECT_EQ(f.Size(), 0);
  }
}

TEST(File, SeekTellAndSize) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  File f = File::Open(dir.Write("f", "0123456789"), FileMode::Read);
  ASSERT_TRUE(f);
  EXPECT_EQ(f.Size(), 10);
  EXPECT_TRUE(f.Seek(4, 0));
  EXPECT_EQ(f.Tell(), 4);
  EXPECT_TRUE(f.Seek(-2, 1));
  EXPECT_EQ(f.Tell(), 2);
  // Origins 0, 1 and 2 count from the start, the current position and the end. Here 10 - 3 gives
  // 7, after 4 - 2 gave 2.
  EXPECT_TRUE(f.Seek(-3, 2));
  EXPECT_EQ(f.Tell(), 7);
  EXPECT_FALSE(f.Seek(0, 3));
  EXPECT_FALSE(f.Seek(0, -1));
  EXPECT_FALSE(f.Seek(-1, 0));
  // One byte before the start, since 10 - 11 is -1.
  EXPECT_FALSE(f.Seek(-11, 2));
  EXPECT_EQ(f.Tell(), 7) << "a failed seek leaves the position";
  char c;
  EXPECT_EQ(f.Read(&c, 1), 1u);
  EXPECT_EQ(c, '7');
}

TEST(File, ReadErrorIsStickyAndMovedFromFileIsClosed) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  File f = File::Open(dir.File("w"), FileMode::Write);
  ASSERT_TRUE(f);
  char buf[4];
  EXPECT_EQ(f.Read(buf, 4), 0u);  // a write-only descriptor cannot read
  EXPECT_TRUE(f.Failed());
  // A write that succeeds must not wipe out the earlier read error.
  EXPECT_TRUE(f.Write("ab", 2));
  EXPECT_TRUE(f.Failed()) << "the flag stays until cleared";
  f.ClearFailed();
  EXPECT_FALSE(f.Failed());

  File g = std::move(f);
  // f is used after the move on purpose: it must report closed and refuse writes, while g owns the
  // descriptor.
  EXPECT_FALSE(f.IsOpen());
  EXPECT_TRUE(g.IsOpen());
  EXPECT_FALSE(f.Write("x", 1));
  g.Close();
  EXPECT_FALSE(g.IsOpen());
  EXPECT_EQ(g.Size(), std::nullopt);
  EXPECT_EQ(g.Tell(), -1);
}

// The read-only view and the kernel copy the disc writer moves unchanged packs with.
TEST(FileView, ShowsTheBytesFromAnyOffsetAsFarAsTheFileReaches) {
  TempDir dir{"view"};
  const std::string content = Pattern(3 * 4096 + 1000);
  File f = File::Open(dir.Write("data.bin", content), FileMode::Read);
  ASSERT_TRUE(f);
  struct Case {
    int64_t offset;
    size_t want, size;
  };
  // Offsets off the page boundaries (sectors are half a page), a request past the end, the end.
  for (const Case& c : {Case{0, 4096, 4096}, Case{2048, 6144, 6144}, Case{10000, 100000, content.size() - 10000},
                        Case{static_cast<int64_t>(content.size()), 10, 0}}) {
    SCOPED_TRACE(c.offset);
    const FileView v = FileView::Map(f, c.offset, c.want);
    ASSERT_TRUE(v.IsValid());
    ASSERT_EQ(v.size(), c.size);
    if (c.size > 0) {
      EXPECT_EQ(std::memcmp(v.data(), content.data() + c.offset, c.size), 0);  // data() is null for 0
    }
  }
  EXPECT_FALSE(FileView::Map(File(), 0, 10).IsValid());
  EXPECT_FALSE(FileView::Map(f, -2048, 10).IsValid());
}

volatile sig_atomic_t busSeen = 0;
void NoteBus(int) { busSeen = 1; }

// A file cut short under a view: a look at a page that is gone reports it instead of ending
// the process; what is left stays readable, and a SIGBUS from elsewhere still reaches the
// handler there was before.
TEST(FileView, ALookAtPagesOfAFileCutShortSaysSoAndOtherBusErrorsPassOn) {
  TempDir dir{"view_cut"};
  const std::string content = Pattern(3 * 4096);
  const std::string path = dir.Write("data.bin", content);
  File f = File::Open(path, FileMode::Read);
  ASSERT_TRUE(f);
  struct sigaction mine = {}, before = {};
  mine.sa_handler = NoteBus;
  sigemptyset(&mine.sa_mask);
  ASSERT_EQ(sigaction(SIGBUS, &mine, &before), 0);
  {
    const FileView v = FileView::Map(f, 2048, 3 * 4096 - 2048);
    ASSERT_TRUE(v.IsValid());
    ASSERT_EQ(::truncate(path.c_str(), 4096 + 100), 0);
    struct Look {
      size_t at;
      bool readable;
      int byte;  // what the look saw
    };
    for (const Look& c : {Look{0, true, static_cast<uint8_t>(content[2048])},  // the first page is still there
                          Look{2048 + 99, true, static_cast<uint8_t>(content[4096 + 99])},  // the last byte left
                          Look{4096, true, 0},  // past the end inside the page the file ends in: zeros
                          Look{2 * 4096, false, -1}, Look{2 * 4096 + 100, false, -1}}) {  // pages wholly gone
      SCOPED_TRACE(c.at);
      int byte = -1;
      EXPECT_EQ(v.Look([&] { byte = v.data()[c.at]; }), c.readable);
      EXPECT_EQ(byte, c.byte);
    }

    busSeen = 0;
    raise(SIGBUS);  // sent, not a fault of a view
    EXPECT_EQ(busSeen, 1);
  }
  struct sigaction now = {};
  ASSERT_EQ(sigaction(SIGBUS, &before, &now), 0);
  EXPECT_EQ(now.sa_handler, &NoteBus);  // the view's handler is gone with the last view
}

TEST(File, WritesAtAnOffsetLeaveThePosition) {
  TempDir dir{"write_at"};
  File f = File::Open(dir.File("f.bin"), FileMode::Write);
  ASSERT_TRUE(f);
  ASSERT_TRUE(f.Write("abcdef", 6));
  EXPECT_TRUE(f.WriteAt(2, "XY", 2));
  EXPECT_TRUE(f.WriteAt(8, "Z", 1));  // past the end: the gap reads as zeros
  EXPECT_EQ(f.Tell(), 6);
  ASSERT_TRUE(f.Write("g", 1));
  EXPECT_FALSE(f.Failed());
  EXPECT_FALSE(f.WriteAt(-1, "Q", 1));
  EXPECT_TRUE(f.Failed());
  f.Close();
  EXPECT_EQ(dir.Read("f.bin"), std::string("abXYefg\0Z", 9));
}

TEST(FileCopy, CopiesTheRangeBehindWhatTheTargetHoldsAndSaysWhenTheKernelRefuses) {
  TempDir dir{"copy"};
  const std::string content = Pattern(5 * 2048);
  File from = File::Open(dir.Write("from.bin", content), FileMode::Read);
  File to = File::Open(dir.File("to.bin"), FileMode::Write);
  ASSERT_TRUE(from && to);
  ASSERT_TRUE(to.Write("head", 4));
  size_t copied = 0;
  EXPECT_EQ(to.CopyRangeFrom(from, 2048, 2 * 2048, copied), File::CopyResult::kDone);
  EXPECT_EQ(copied, 2u * 2048);
  EXPECT_EQ(to.Tell(), 4 + 2 * 2048);  // the position moves on, as a write's does
  EXPECT_EQ(to.CopyRangeFrom(from, 4 * 2048, 4096, copied), File::CopyResult::kShort);
  EXPECT_EQ(copied, 2048u);
  to.Close();
  EXPECT_EQ(dir.Read("to.bin"), "head" + content.substr(2048, 2 * 2048) + content.substr(4 * 2048));

  // No copy into a device: refused, nothing failed, for a write to take over.
  File null = File::Open("/dev/null", FileMode::Write);
  ASSERT_TRUE(null);
  EXPECT_EQ(null.CopyRangeFrom(from, 0, 2048, copied), File::CopyResult::kRefused);
  EXPECT_EQ(copied, 0u);
  EXPECT_FALSE(null.Failed());

  for (int refusal : {EXDEV, EINVAL, EOPNOTSUPP, ENOSYS}) EXPECT_TRUE(IsKernelCopyRefusal(refusal)) << refusal;
  for (int error : {ENOSPC, EIO, EFBIG, EBADF}) EXPECT_FALSE(IsKernelCopyRefusal(error)) << error;
}

}  // namespace
}  // namespace nemra
