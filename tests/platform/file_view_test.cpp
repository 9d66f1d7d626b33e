// The read-only view of a file and the kernel copy the disc writer moves unchanged packs with.
#include "platform/file_view.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

std::string Pattern(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 777;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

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
    EXPECT_EQ(std::memcmp(v.data(), content.data() + c.offset, c.size), 0);
  }
  EXPECT_FALSE(FileView::Map(File(), 0, 10).IsValid());
  EXPECT_FALSE(FileView::Map(f, -2048, 10).IsValid());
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
