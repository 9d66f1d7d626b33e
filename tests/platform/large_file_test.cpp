/*
 * Tests the handle-based file functions: LfOpen, LfRead, LfWrite, LfSeek and LfClose, with LfOwner
 * holding a handle for a scope. Seek distances travel as two 32-bit halves, and SectorSeekParts
 * makes those halves from a sector number. The tests pin down the refusals, the byte counts
 * returned, positions past 4 GiB, and that a file open through one handle cannot be opened through
 * a second.
 */
#include "platform/large_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "scratch_dir.h"

namespace nemra {
namespace {

TEST(LargeFile, OnlyRbAndWbOpen) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string existing = dir.Write("x.vro", "data");
  // The mode must be exactly "rb" or "wb"; near misses in case, length or suffix are refused, both
  // for a file that exists and for one that would have to be created.
  for (const char* mode : {"r", "w", "rb+", "wb+", "ab", "a", "", "RB", "rbx"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(LfOpen(existing, mode), kLfInvalid);
    EXPECT_EQ(LfOpen(dir / "new.vob", mode), kLfInvalid);
    EXPECT_FALSE(FileExists(dir / "new.vob")) << "a refused mode creates nothing";
  }
  EXPECT_EQ(LfOpen(existing, nullptr), kLfInvalid);
  EXPECT_EQ(LfOpen(dir / "missing.vro", "rb"), kLfInvalid);
  EXPECT_EQ(LfOpen(dir.path(), "rb"), kLfInvalid);
  EXPECT_EQ(LfOpen(dir / "no/such/folder.vob", "wb"), kLfInvalid);
  // None of the refused opens above may have truncated or altered the file.
  EXPECT_EQ(ReadWholeFile(existing, 100), "data");
}

TEST(LargeFile, ReadAndWriteResults) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir / "out.vob";
  {
    LfOwner w(LfOpen(path, "wb"));
    ASSERT_NE(w.get(), kLfInvalid);
    const char data[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The result counts bytes, not items: 5 items of 2 bytes give 10.
    EXPECT_EQ(LfWrite(data, 2, 5, w.get()), 10u);
    EXPECT_EQ(LfWrite(data, 1, 0, w.get()), 0u);
    char buf[4];
    EXPECT_EQ(LfRead(buf, 1, 4, w.get()), 0u) << "a \"wb\" handle does not read";
  }
  LfOwner r(LfOpen(path, "rb"));
  ASSERT_NE(r.get(), kLfInvalid);
  char buf[8] = {};
  EXPECT_EQ(LfWrite("zz", 1, 2, r.get()), 0u) << "an \"rb\" handle does not write";
  EXPECT_EQ(LfRead(buf, 4, 2, r.get()), 8u);
  EXPECT_EQ(std::string(buf, 8), "01234567");
  // Of 10 bytes, 8 are already read. The 2 left are reported although they do not fill one 4-byte
  // item.
  EXPECT_EQ(LfRead(buf, 4, 2, r.get()), 2u) << "the bytes that were there";
  EXPECT_EQ(LfRead(buf, 4, 2, r.get()), 0u);
  EXPECT_EQ(LfRead(buf, SIZE_MAX, 2, r.get()), 0u) << "size * count overflows";
  EXPECT_EQ(LfRead(buf, 1, 1, kLfInvalid), 0u);
  EXPECT_EQ(LfWrite(buf, 1, 1, kLfInvalid), 0u);
  EXPECT_EQ(LfSeek(kLfInvalid, 0, 0, 0), -1);
  LfClose(kLfInvalid);  // ignored
}

TEST(LargeFile, SeekOrigins) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  LfOwner h(LfOpen(dir.Write("f", "abcdefghij"), "rb"));
  ASSERT_NE(h.get(), kLfInvalid);
  char c = 0;
  // Reads one byte and so moves the position on by one, which the relative seeks below have to
  // reckon with. '?' stands for a failed read and is not in the file.
  const auto at = [&]() {
    return LfRead(&c, 1, 1, h.get()) == 1 ? c : '?';
  };
  EXPECT_EQ(LfSeek(h.get(), 3, 0, 0), 0);
  EXPECT_EQ(at(), 'd');
  // Reading 'd' at 3 left the position at 4, so 2 more is 6, the 'g'. After that it is 7, and -3
  // leads to 4, the 'e'.
  EXPECT_EQ(LfSeek(h.get(), 2, 0, 1), 0);
  EXPECT_EQ(at(), 'g');
  // -3 relative: both halves are the two's complement of 3.
  EXPECT_EQ(LfSeek(h.get(), 0xFFFFFFFDu, 0xFFFFFFFFu, 1), 0);
  EXPECT_EQ(at(), 'e');
  EXPECT_EQ(LfSeek(h.get(), 0xFFFFFFFFu, 0xFFFFFFFFu, 2), 0);
  EXPECT_EQ(at(), 'j');
  EXPECT_EQ(LfSeek(h.get(), 0, 0, 3), -1);
  EXPECT_EQ(LfSeek(h.get(), 0, 0, -1), -1);
  EXPECT_EQ(LfSeek(h.get(), 0xFFFFFFFFu, 0xFFFFFFFFu, 0), -1) << "before the start";
  // The handle must still work after the refused seeks.
  EXPECT_EQ(LfSeek(h.get(), 1, 0, 0), 0);
  EXPECT_EQ(at(), 'b');
}

TEST(LargeFile, SectorPositionsBeyondFourGiB) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir / "big.vro";
  // 2^21 sectors of 2048 bytes are exactly 4 GiB, so the split gives high 1 and low 5 * 2048 =
  // 10240. A position cut to 32 bits would land at 10 KiB instead.
  const int64_t sector = (int64_t{1} << 21) + 5;  // 4 GiB + 10 KiB
  std::vector<char> pack(2048);
  for (size_t i = 0; i < pack.size(); ++i) pack[i] = static_cast<char>(i * 7 + 1);

  uint32_t low, high;
  SectorSeekParts(sector, low, high);
  {
    LfOwner w(LfOpen(path, "wb"));
    ASSERT_NE(w.get(), kLfInvalid);
    ASSERT_EQ(LfSeek(w.get(), low, high, 0), 0);
    ASSERT_EQ(LfWrite(pack.data(), 2048, 1, w.get()), 2048u);  // the rest stays sparse
  }
  const auto info = Stat(path);
  ASSERT_TRUE(info);
  // The size covers the hole as well: it ends right after the one sector written.
  EXPECT_EQ(info->size, (sector + 1) * 2048);

  LfOwner r(LfOpen(path, "rb"));
  ASSERT_NE(r.get(), kLfInvalid);
  std::vector<char> got(2048);
  ASSERT_EQ(LfSeek(r.get(), low, high, 0), 0);
  ASSERT_EQ(LfRead(got.data(), 1, 2048, r.get()), 2048u);
  EXPECT_EQ(got, pack);
  // Back one sector from the end, then forward from the start of the hole by 4 GiB + 10 KiB.
  ASSERT_EQ(LfSeek(r.get(), static_cast<uint32_t>(-2048), 0xFFFFFFFFu, 2), 0);
  ASSERT_EQ(LfRead(got.data(), 2048, 1, r.get()), 2048u);
  EXPECT_EQ(got, pack);
  ASSERT_EQ(LfSeek(r.get(), 0, 0, 0), 0);
  ASSERT_EQ(LfSeek(r.get(), low, high, 1), 0);
  ASSERT_EQ(LfRead(got.data(), 2048, 1, r.get()), 2048u);
  EXPECT_EQ(got, pack);
}

TEST(LargeFile, OpenIsNotShared) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.Write("f.vob", "keep me");
  LfHandle first = LfOpen(path, "rb");
  ASSERT_NE(first, kLfInvalid);
  // Even a second reader is refused while the first handle is open.
  EXPECT_EQ(LfOpen(path, "rb"), kLfInvalid);
  EXPECT_EQ(LfOpen(path, "wb"), kLfInvalid);
  EXPECT_EQ(ReadWholeFile(path, 100), "keep me") << "a refused \"wb\" does not truncate";
  // These are plain handles without an owner, so the close must be explicit; the reopening below
  // depends on it.
  LfClose(first);
  LfHandle again = LfOpen(path, "wb");
  EXPECT_NE(again, kLfInvalid);
  LfClose(again);
  // This time "wb" was granted, so the old contents are gone.
  EXPECT_EQ(ReadWholeFile(path, 100), "");
}

TEST(LargeFile, SectorSeekParts) {
  struct Case {
    int64_t sector;
    uint32_t low, high;
  };
  // The last sector below 4 GiB starts at 2^32 - 2048, which is 0xFFFFF800 with a high half of 0;
  // the next one starts at low 0, high 1.
  const Case cases[] = {
      {0, 0, 0},
      {1, 2048, 0},
      {(int64_t{1} << 21) - 1, 0xFFFFF800u, 0},
      {int64_t{1} << 21, 0, 1},
      {(int64_t{1} << 21) + 3, 3 * 2048, 1},
      {5 * (int64_t{1} << 21) + 7, 7 * 2048, 5},
  };
  for (const Case& c : cases) {
    // Both start at 1, so a half that should be 0 is seen to be written and not just left alone.
    uint32_t low = 1, high = 1;
    SectorSeekParts(c.sector, low, high);
    EXPECT_EQ(low, c.low) << c.sector;
    EXPECT_EQ(high, c.high) << c.sector;
    EXPECT_EQ((uint64_t{high} << 32) | low, static_cast<uint64_t>(c.sector) * 2048);
  }
}

}  // namespace
}  // namespace nemra
