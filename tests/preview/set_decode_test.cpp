// The input file set and the decode from a position inside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "preview/decode_picture_at.h"
#include "preview/input_file_set.h"
#include "preview/picture_decode.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"

namespace nemra {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> out;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  uint8_t buf[65536];
  size_t n;
  while (f && (n = std::fread(buf, 1, sizeof buf, f.get())) > 0) out.insert(out.end(), buf, buf + n);
  return out;
}

void WriteAll(const std::string& path, const uint8_t* data, size_t n) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  std::fwrite(data, 1, n, f.get());
}

class SetDecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("nemra_preview_set_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(SetDecodeTest, BuildsTheSetFromTheNumberedFilesThatExist) {
  const std::vector<uint8_t> bytes(3 * 2048 + 1024, 0);
  WriteAll(Path("TS1"), bytes.data(), 3 * 2048);
  WriteAll(Path("TS2"), bytes.data(), 3 * 2048 + 1024);  // rounds up to 4 sectors
  WriteAll(Path("TS3"), bytes.data(), 1023);             // rounds down to 0
  WriteAll(Path("TS5"), bytes.data(), 2048);             // behind a gap: not taken
  InputFileSet set;
  BuildInputFileSet(set, Path("TS1"), true);
  ASSERT_EQ(set.fileCount, 3);
  EXPECT_EQ(set.paths[1], Path("TS2"));
  EXPECT_EQ(set.fileSectors[0], 3);
  EXPECT_EQ(set.fileSectors[1], 4);
  EXPECT_EQ(set.fileSectors[2], 0);
  EXPECT_EQ(set.totalSectors, 7);
  BuildInputFileSet(set, Path("TS2"), false);
  EXPECT_EQ(set.fileCount, 1);
  EXPECT_EQ(set.totalSectors, 4);
  BuildInputFileSet(set, Path("TS4"), true);
  EXPECT_EQ(set.fileCount, 0);
  EXPECT_EQ(set.totalSectors, 0);
  // A last digit of 9 gives at most that one file; 0 is not a numbered file.
  WriteAll(Path("A9"), bytes.data(), 2048);
  WriteAll(Path("A0"), bytes.data(), 2048);
  BuildInputFileSet(set, Path("A9"), true);
  EXPECT_EQ(set.fileCount, 1);
  BuildInputFileSet(set, Path("A0"), true);
  EXPECT_EQ(set.fileCount, 1);
}

TEST_F(SetDecodeTest, UsesHandedOverPacksAndTheContinuation) {
  const std::vector<uint8_t> vob = ReadAll(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"));
  ASSERT_GT(vob.size(), 200u * 2048);
  ui::HeadlessHost host;
  // The reference: the named-file decode of the whole file.
  Session whole;
  ui::Bitmap expected;
  ASSERT_EQ(DecodePictureAt(whole, host, TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), "", 0, expected),
            DecodeResult::kFinished);

  // Split inside the first VOBU: the first file alone ends before the picture does.
  constexpr size_t kSplit = 4 * 2048;
  WriteAll(Path("V1"), vob.data(), kSplit);
  WriteAll(Path("V2"), vob.data() + kSplit, vob.size() - kSplit);
  Session session;
  ui::Bitmap bitmap;
  bitmap.Resize(360, 240);
  // The first file alone ends inside a slice of the picture.
  EXPECT_EQ(DecodePictureAt(session, host, Path("V1"), "", 0, bitmap), DecodeResult::kError);
  EXPECT_NE(bitmap.pixels, expected.pixels);
  DecoderContext& ctx = PreviewDecoder(session);
  BuildInputFileSet(ctx.fileSet, Path("V1"), true);
  ASSERT_EQ(ctx.fileSet.fileCount, 2);
  ASSERT_EQ(DecodeSetPictureAt(session, host, 0, 0, 0, bitmap), DecodeResult::kFinished);
  EXPECT_EQ(bitmap.pixels, expected.pixels);

  // Packs handed over from the positioning step come first, then reading goes on at the sector.
  std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), 0);
  std::memcpy(ctx.packs.get(), vob.data(), 2 * 2048);
  ASSERT_EQ(DecodeSetPictureAt(session, host, 0, 2, 2 * 2048, bitmap), DecodeResult::kFinished) << ctx.errorWhere;
  EXPECT_EQ(bitmap.pixels, expected.pixels);

  EXPECT_EQ(DecodeSetPictureAt(session, host, 2, 0, 0, bitmap), DecodeResult::kCannotOpen);
  EXPECT_EQ(host.messages.size(), 2u);  // the decode error of the cut file, the file number
}

TEST_F(SetDecodeTest, FindsTheSequenceHeaderInASystemHeaderPack) {
  Session session;
  ui::HeadlessHost host;
  ui::Bitmap bitmap;
  bitmap.Resize(360, 240);
  DecoderContext& ctx = PreviewDecoder(session);
  BuildInputFileSet(ctx.fileSet, TestData("plain.mpg"), true);
  ASSERT_EQ(ctx.fileSet.fileCount, 1);
  ASSERT_EQ(DecodeSetPictureAt(session, host, 0, 0, 0, bitmap), DecodeResult::kFinished) << ctx.errorWhere;
  EXPECT_EQ(ctx.seq.horizontalSize, 720);
  EXPECT_EQ(ctx.pictureCount, 2);
  EXPECT_NE(std::count(bitmap.pixels.begin(), bitmap.pixels.end(), uint8_t{0}),
            static_cast<ptrdiff_t>(bitmap.pixels.size()));
}

}  // namespace
}  // namespace nemra
