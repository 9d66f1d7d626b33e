/*
 * Checks how the settings record is stored in and read back from a small binary file: a 16-byte
 * magic, four reserved bytes and the raw record. Results are compared as raw bytes, so UserRecord
 * supplies a filled record, DefaultsFrom gives what a load without usable data must leave, and
 * HistoryImage builds files without going through SaveHistory. A load takes the whole record or
 * keeps the defaults, and deletes a file it rejects. A save replaces the file completely or leaves
 * the earlier one as it was.
 */
#include "persist/history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "persist/format_version.h"
#include "platform/fs.h"
#include "support/file_size_limit.h"
#include "support/test_paths.h"
#include "workspace/path_field.h"

namespace nemra {
namespace {

const StartupPaths kPaths{"/home/ann", "/usr/bin/mpv"};

std::string Bytes(const SettingsRecord& rec) { return std::string(reinterpret_cast<const char*>(&rec), sizeof rec); }

// The defaults a load starts from, for a record holding `start` before.
SettingsRecord DefaultsFrom(SettingsRecord start) {
  // The defaults leave reserved0 and reserved2 as they are, so the expected result depends on the
  // record held before and not on the paths alone.
  SetSettingsDefaults(start, kPaths);
  return start;
}

// A record in which every field differs from its default, reserved fields included.
SettingsRecord UserRecord() {
  SettingsRecord rec;
  // The tests compare raw memory, so no byte of the record may stay uninitialised.
  std::memset(&rec, 0, sizeof rec);
  rec.reserved0 = 0x01020304;
  rec.ST_IsoImage = 1;
  rec.reserved2 = -1;
  SetFieldText(rec.ST_InputDir, "/media/cdrom/VIDEO_TS/");
  SetFieldText(rec.ST_OutputDir, "/srv/\xE6\x98\xA0\xE7\x94\xBB/VIDEO_TS/");
  SetFieldText(rec.ST_Player, "/usr/bin/ffplay");
  rec.ST_PlayTime = 21;
  rec.ST_MpgWork = 1;
  rec.ST_Preview = 0;
  SetFieldText(rec.ST_VroInput, "/media/dvdram/DVD_RTAV/VR_MOVIE.VRO");
  SetFieldText(rec.ST_VroOutput, "/home/ann/vro/");
  rec.ST_CutOn = 1;
  rec.ST_CutStart = 123456;
  rec.ST_CutEnd = 654321;
  rec.ST_Following = 1;
  rec.ST_MakeTimeList = 1;
  rec.ST_DiscImage = 1;
  rec.ST_InheritChapters = 0;
  return rec;
}

// A history file as SaveHistory writes it, built here byte by byte.
std::string HistoryImage(const SettingsRecord& rec, std::string_view magic = kHistoryMagic) {
  // 16 + 4 + 1352 bytes make the 1372 of a complete file. Passing another magic of the same length
  // keeps the record at offset 20.
  return std::string(magic) + std::string(4, '\0') + Bytes(rec);
}

// Nine letters, four version digits and a three-letter kind fill the 16 bytes exactly. A kind that
// is null or not three characters long gives an empty string instead of a magic of the wrong
// length.
TEST(FormatMagic, CarriesTheVersionInHexAndTheKind) {
  EXPECT_EQ(FormatMagic("HST"), "NEMRAWARE0232HST");
  EXPECT_EQ(FormatMagic("TIM"), "NEMRAWARE0232TIM");
  EXPECT_EQ(FormatMagic("PRJ"), "NEMRAWARE0232PRJ");
  EXPECT_EQ(FormatMagic("HST"), std::string(kHistoryMagic));
  EXPECT_EQ(FormatMagic("HS"), "");
  EXPECT_EQ(FormatMagic("HSTX"), "");
  EXPECT_EQ(FormatMagic(nullptr), "");
}

TEST(History, FileLivesInTheProgramFolder) {
  EXPECT_EQ(HistoryFilePath("/home/ann/.local/share/nemra/"), "/home/ann/.local/share/nemra/Nemra.DAT");
}

TEST(History, FirstStartUsesTheDefaults) {
  TempDir tmp{"persist"};
  // Starts from a filled record, so a field that the defaults failed to set would keep its old
  // value and show.
  SettingsRecord rec = UserRecord();
  LoadHistory(rec, HistoryFilePath(tmp.Dir()), kPaths);
  EXPECT_EQ(Bytes(rec), Bytes(DefaultsFrom(UserRecord())));
  EXPECT_EQ(FieldText(rec.ST_OutputDir), "/home/ann/VIDEO_TS/");
  EXPECT_FALSE(tmp.Exists(kHistoryFileName));  // loading never creates it
}

TEST(History, SaveWritesTheExactImageAndLoadGivesTheRecordBack) {
  TempDir tmp{"persist"};
  const std::string path = HistoryFilePath(tmp.Dir());
  const SettingsRecord saved = UserRecord();
  ASSERT_TRUE(SaveHistory(saved, path));

  const std::optional<std::string> file = tmp.Read(kHistoryFileName);
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->size(), 1372u);
  EXPECT_EQ(file->substr(0, 16), "NEMRAWARE0232HST");
  EXPECT_EQ(file->substr(16, 4), std::string(4, '\0'));
  EXPECT_EQ(file->substr(20), Bytes(saved));

  SettingsRecord loaded;
  // Fills the target with a pattern that is neither the saved data nor the defaults, so bytes the
  // load did not write are noticed.
  std::memset(&loaded, 0x5A, sizeof loaded);
  LoadHistory(loaded, path, kPaths);
  EXPECT_EQ(Bytes(loaded), Bytes(saved));
  EXPECT_TRUE(tmp.Exists(kHistoryFileName));

  // Saving again replaces the file rather than appending to it.
  ASSERT_TRUE(SaveHistory(DefaultsFrom(saved), path));
  EXPECT_EQ(tmp.Read(kHistoryFileName)->size(), 1372u);
}

TEST(History, ReservedBytesAndTrailingBytesAreNotInterpreted) {
  TempDir tmp{"persist"};
  const SettingsRecord saved = UserRecord();
  std::string image = HistoryImage(saved);
  // A save writes zeros in these four bytes. A loader that compared them, or that insisted on the
  // exact file size, would reject this image and delete it.
  image.replace(16, 4, "\xFF\xFE\xFD\xFC");
  image += "trailing bytes";
  tmp.Write(kHistoryFileName, image);

  SettingsRecord loaded;
  std::memset(&loaded, 0, sizeof loaded);
  LoadHistory(loaded, HistoryFilePath(tmp.Dir()), kPaths);
  EXPECT_EQ(Bytes(loaded), Bytes(saved));
  EXPECT_TRUE(tmp.Exists(kHistoryFileName));
}

struct DamagedCase {
  const char* what;
  std::string bytes;
};

// Makes a failing case print its name instead of its raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.what; }

class DamagedHistory : public testing::TestWithParam<DamagedCase> {};

// Deleting the file means that the next start finds none and takes the same path as a first start.
TEST_P(DamagedHistory, IsDeletedAndTheDefaultsStay) {
  TempDir tmp{"persist"};
  tmp.Write(kHistoryFileName, GetParam().bytes);
  SettingsRecord rec = UserRecord();
  LoadHistory(rec, HistoryFilePath(tmp.Dir()), kPaths);
  // A short read must not leave part of the stored record over the defaults.
  EXPECT_EQ(Bytes(rec), Bytes(DefaultsFrom(UserRecord())));
  EXPECT_FALSE(tmp.Exists(kHistoryFileName));
}

// The short images end inside the record, right after the header, inside the magic and before the
// first byte. The three with a foreign magic have the full 1372 bytes, so nothing but the magic
// can reject them; the last shows that letter case counts.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedHistory,
                         testing::Values(DamagedCase{"OneByteShort", HistoryImage(UserRecord()).substr(0, 1371)},
                                         DamagedCase{"HeaderOnly", HistoryImage(UserRecord()).substr(0, 20)},
                                         DamagedCase{"InsideMagic", "NEMRAWARE02"}, DamagedCase{"Empty", ""},
                                         DamagedCase{"WrongMagic", HistoryImage(UserRecord(), "NEMRAWARE0231HST")},
                                         DamagedCase{"TimeListMagic", HistoryImage(UserRecord(), "NEMRAWARE0232TIM")},
                                         DamagedCase{"LowerCaseMagic", HistoryImage(UserRecord(), "nemraware0232hst")}),
                         [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.what; });

// A save does not create the folder it is to write into.
TEST(History, SaveIntoAMissingFolderFails) {
  TempDir tmp{"persist"};
  EXPECT_FALSE(SaveHistory(UserRecord(), tmp.File("missing/Nemra.DAT")));
  EXPECT_FALSE(tmp.Exists("missing"));
}

TEST(History, AShortWriteKeepsTheLastGoodFile) {
  TempDir tmp{"persist"};
  const std::string path = HistoryFilePath(tmp.Dir());
  for (const bool hadOne : {false, true}) {
    SCOPED_TRACE(hadOne);
    RemoveFile(path);
    if (hadOne) {
      ASSERT_TRUE(SaveHistory(DefaultsFrom(UserRecord()), path));
    }
    const std::optional<std::string> before = tmp.Read(kHistoryFileName);
    bool saved = true;
    {
      // The limit ends with this inner block, because the next round first has to write a complete
      // 1372-byte file.
      test::FileSizeLimit limit(100);  // room for the header, not for the record
      if (!limit.active()) GTEST_SKIP() << "cannot limit the file size here";
      saved = SaveHistory(UserRecord(), path);
    }
    EXPECT_FALSE(saved);
    // In the round without an earlier file `before` is nullopt, so this also requires that the
    // failed save leaves no partial file under the final name.
    EXPECT_EQ(tmp.Read(kHistoryFileName), before);
    EXPECT_EQ(ListDirectory(tmp.path()).size(), hadOne ? 1u : 0u) << "no temporary is left behind";
  }
}

}  // namespace
}  // namespace nemra
