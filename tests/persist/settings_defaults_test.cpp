#include "persist/settings_defaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "workspace/path_field.h"

namespace nemra {
namespace {

// A record full of junk, as memory is before anything sets it.
SettingsRecord JunkRecord() {
  SettingsRecord rec;
  std::memset(&rec, 0xA5, sizeof rec);
  rec.reserved0 = 0x11223344;
  rec.reserved2 = 0x55667788;
  return rec;
}

// The record is stored raw, so nothing may remain behind a field's terminating NUL.
void ExpectFieldClean(const PathField& field) {
  const size_t length = strnlen(field, kPathFieldSize);
  ASSERT_LT(length, kPathFieldSize);
  for (size_t i = length; i < kPathFieldSize; ++i) ASSERT_EQ(field[i], '\0') << "byte " << i;
}

TEST(SettingsDefaults, EveryFieldGetsItsStartUpValue) {
  SettingsRecord rec = JunkRecord();
  SetSettingsDefaults(rec, {"/home/ann", "/usr/bin/mpv"});

  EXPECT_EQ(rec.reserved0, 0x11223344);  // as held
  EXPECT_EQ(rec.ST_IsoImage, 0);
  EXPECT_EQ(rec.reserved2, 0x55667788);  // as held
  EXPECT_EQ(FieldText(rec.ST_InputDir), "/home/ann/");
  EXPECT_EQ(FieldText(rec.ST_OutputDir), "/home/ann/VIDEO_TS/");
  EXPECT_EQ(FieldText(rec.ST_Player), "/usr/bin/mpv");
  EXPECT_EQ(rec.ST_PlayTime, 10);
  EXPECT_EQ(rec.ST_MpgWork, 0);
  EXPECT_EQ(rec.ST_Preview, 1);
  EXPECT_EQ(FieldText(rec.ST_VroInput), "");
  EXPECT_EQ(FieldText(rec.ST_VroOutput), "");
  EXPECT_EQ(rec.ST_CutOn, 0);
  EXPECT_EQ(rec.ST_CutStart, 0);
  EXPECT_EQ(rec.ST_CutEnd, 0);
  EXPECT_EQ(rec.ST_Following, 0);
  EXPECT_EQ(rec.ST_MakeTimeList, 0);
  EXPECT_EQ(rec.ST_DiscImage, 0);
  EXPECT_EQ(rec.ST_InheritChapters, 1);
  for (const PathField* field :
       {&rec.ST_InputDir, &rec.ST_OutputDir, &rec.ST_Player, &rec.ST_VroInput, &rec.ST_VroOutput}) {
    ExpectFieldClean(*field);
  }
}

struct FolderCase {
  const char* what;
  const char* home;
  const char* player;
  const char* inputDir;
  const char* outputDir;
  const char* storedPlayer;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.what; }

class SettingsDefaultFolders : public testing::TestWithParam<FolderCase> {};

TEST_P(SettingsDefaultFolders, FollowTheHomeFolder) {
  const FolderCase& c = GetParam();
  SettingsRecord rec = JunkRecord();
  SetSettingsDefaults(rec, {c.home, c.player});
  EXPECT_EQ(FieldText(rec.ST_InputDir), c.inputDir);
  EXPECT_EQ(FieldText(rec.ST_OutputDir), c.outputDir);
  EXPECT_EQ(FieldText(rec.ST_Player), c.storedPlayer);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsDefaultFolders,
                         testing::Values(FolderCase{"Plain", "/home/ann", "/usr/bin/vlc",  //
                                                    "/home/ann/", "/home/ann/VIDEO_TS/", "/usr/bin/vlc"},
                                         // A trailing '/' on the home folder gives no double separator.
                                         FolderCase{"TrailingSlash", "/home/ann/", "",  //
                                                    "/home/ann/", "/home/ann/VIDEO_TS/", ""},
                                         // An unknown home folder is taken as the root.
                                         FolderCase{"UnknownHome", "", "", "/", "/VIDEO_TS/", ""},
                                         // Home at the root, as for a system account.
                                         FolderCase{"RootHome", "/", "", "/", "/VIDEO_TS/", ""},
                                         // UTF-8 folder names are stored as they are.
                                         FolderCase{"Utf8", "/home/\xE5\xB1\xB1\xE7\x94\xB0",
                                                    "/opt/\xE5\x86\x8D\xE7\x94\x9F", "/home/\xE5\xB1\xB1\xE7\x94\xB0/",
                                                    "/home/\xE5\xB1\xB1\xE7\x94\xB0/VIDEO_TS/",
                                                    "/opt/\xE5\x86\x8D\xE7\x94\x9F"}),
                         [](const testing::TestParamInfo<FolderCase>& info) { return info.param.what; });

TEST(SettingsDefaults, PathsTooLongForTheirFieldStayEmpty) {
  // 250 bytes: the input folder (251 with its '/') fits, the output folder (260) does not,
  // because the field also needs room for its NUL.
  const std::string home = "/" + std::string(249, 'h');
  const std::string player = "/" + std::string(259, 'p');  // 260 bytes: one too many
  SettingsRecord rec = JunkRecord();
  SetSettingsDefaults(rec, {home, player});
  EXPECT_EQ(FieldText(rec.ST_InputDir), home + "/");
  EXPECT_EQ(FieldText(rec.ST_OutputDir), "");
  EXPECT_EQ(FieldText(rec.ST_Player), "");
  ExpectFieldClean(rec.ST_OutputDir);
  ExpectFieldClean(rec.ST_Player);

  // One byte shorter and the player fits exactly.
  SetSettingsDefaults(rec, {home, player.substr(1)});
  EXPECT_EQ(FieldText(rec.ST_Player), player.substr(1));
}

}  // namespace
}  // namespace nemra
