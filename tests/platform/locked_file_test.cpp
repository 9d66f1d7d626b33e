/*
 * Checks files opened under a lock: OpenLockedForReading for existing files and CreateLocked for
 * writing from empty. Both return a File, which tests false when the open was refused and gives up
 * the lock when it goes out of scope. ReadPiece reads from such a file and returns the byte count,
 * with 0 for the end as well as for a failure.
 */
#include "platform/locked_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

TEST(LockedFile, RefusedOpensCreateNothing) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  const std::string existing = dir.Write("x.vro", "data");
  EXPECT_FALSE(OpenLockedForReading(dir.File("missing.vro")));
  EXPECT_FALSE(FileExists(dir.File("missing.vro"))) << "reading never creates";
  EXPECT_FALSE(OpenLockedForReading(dir.path()));
  // Missing parent folders are not created on the way.
  EXPECT_FALSE(CreateLocked(dir.File("no/such/folder.vob")));
  EXPECT_FALSE(CreateLocked(dir.path())) << "a folder is never opened for writing";
  EXPECT_EQ(ReadWholeFile(existing, 100), "data");
}

TEST(LockedFile, ReadAndWriteResults) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  // The old text is longer than the ten new bytes, so any of it left behind would show up in the
  // comparison.
  const std::string path = dir.Write("out.vob", "old contents, longer than the new");
  {
    File w = CreateLocked(path);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w.Write("0123456789", 10));
  }
  EXPECT_EQ(ReadWholeFile(path, 100), "0123456789") << "an existing file is rewritten from empty";
  File r = OpenLockedForReading(path);
  ASSERT_TRUE(r);
  char buf[8] = {};
  // The refused write must leave the file usable: the reads that follow still start at offset 0.
  EXPECT_FALSE(r.Write("zz", 2)) << "a file opened for reading does not write";
  EXPECT_EQ(ReadPiece(r, buf, 8), 8u);
  EXPECT_EQ(std::string(buf, 8), "01234567");
  EXPECT_EQ(ReadPiece(r, buf, 8), 2u) << "the bytes that were there";
  EXPECT_EQ(ReadPiece(r, buf, 8), 0u);
  // A default-constructed File has nothing open.
  File closed;
  EXPECT_EQ(ReadPiece(closed, buf, 8), 0u) << "a failed read counts nothing";
}

TEST(LockedFile, SectorPositionsBeyondFourGiB) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("big.vro");
  const int64_t sector = (int64_t{1} << 21) + 5;  // 4 GiB + 10 KiB
  std::vector<char> pack(2048);
  for (size_t i = 0; i < pack.size(); ++i) pack[i] = static_cast<char>(i * 7 + 1);

  {
    File w = CreateLocked(path);
    ASSERT_TRUE(w);
    // Seek takes one 64-bit offset, here (2^21 + 5) * 2048 = 4 GiB + 10240, past what 32 bits can
    // hold.
    ASSERT_TRUE(w.Seek(sector * 2048, 0));
    ASSERT_TRUE(w.Write(pack.data(), 2048));  // the rest stays sparse
  }
  const auto info = Stat(path);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->size, (sector + 1) * 2048);

  File r = OpenLockedForReading(path);
  ASSERT_TRUE(r);
  std::vector<char> got(2048);
  ASSERT_TRUE(r.Seek(sector * 2048, 0));
  ASSERT_EQ(ReadPiece(r, got.data(), 2048), 2048u);
  EXPECT_EQ(got, pack);
  // Back one sector from the end, then forward from the start by 4 GiB + 10 KiB.
  ASSERT_TRUE(r.Seek(-2048, 2));
  ASSERT_EQ(ReadPiece(r, got.data(), 2048), 2048u);
  EXPECT_EQ(got, pack);
  ASSERT_TRUE(r.Seek(0, 0));
  // From position 0 a relative seek must reach the same place as an absolute one, so the whole
  // 64-bit distance has to survive.
  ASSERT_TRUE(r.Seek(sector * 2048, 1));
  ASSERT_EQ(ReadPiece(r, got.data(), 2048), 2048u);
  EXPECT_EQ(got, pack);
}

TEST(LockedFile, OpenIsNotShared) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.Write("f.vob", "keep me");
  {
    File first = OpenLockedForReading(path);
    ASSERT_TRUE(first);
    // Readers exclude each other too, not just writers. ReadWholeFile below still gets through
    // while the lock is held.
    EXPECT_FALSE(OpenLockedForReading(path));
    EXPECT_FALSE(CreateLocked(path));
    EXPECT_EQ(ReadWholeFile(path, 100), "keep me") << "a refused create does not truncate";
  }
  {
    // Succeeds because first was destroyed at the end of the block above, which released the file.
    File again = CreateLocked(path);
    EXPECT_TRUE(again);
    EXPECT_FALSE(OpenLockedForReading(path)) << "a file being written is not read by another";
  }
  // CreateLocked emptied the file and nothing was written to it.
  EXPECT_EQ(ReadWholeFile(path, 100), "");
}

}  // namespace
}  // namespace nemra
