/*
 * Table tests for the string helpers: trimming, double-byte character classes, path endings and
 * comparison without case. The helpers work on bytes: only ' ' is trimmed and only ASCII letters
 * fold, so UTF-8 text must pass through unharmed. The trimming functions and
 * EnsureTrailingSeparator change their argument in place, while SkipSpaces and ParentFolder are
 * checked by their result.
 */
#include "platform/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace nemra {
namespace {

TEST(Strings, SpaceHelpers) {
  struct Case {
    const char* in;
    const char* skipped;
    const char* trailingTrimmed;
    const char* trimmed;
    const char* removed;
  };
  const Case cases[] = {
      {"", "", "", "", ""},
      {"   ", "", "", "", ""},
      {"abc", "abc", "abc", "abc", "abc"},
      {"  a b  ", "a b  ", "  a b", "a b", "ab"},
      {"\ta \t", "\ta \t", "\ta \t", "\ta \t", "\ta\t"},  // only ' ' is a space
      {" 日本 語 ", "日本 語 ", " 日本 語", "日本 語", "日本語"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(SkipSpaces(c.in), c.skipped);
    // Each helper gets a fresh copy, because the one before has already changed s.
    std::string s = c.in;
    TrimTrailing(s);
    EXPECT_EQ(s, c.trailingTrimmed);
    s = c.in;
    Trim(s);
    EXPECT_EQ(s, c.trimmed);
    s = c.in;
    RemoveSpaces(s);
    EXPECT_EQ(s, c.removed);
  }
}

TEST(Strings, LeadBytesAndCharClass) {
  // Lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC; the values checked lie on both sides of these
  // edges.
  EXPECT_FALSE(IsLeadByte(0x80));
  EXPECT_TRUE(IsLeadByte(0x81));
  EXPECT_TRUE(IsLeadByte(0x9F));
  EXPECT_FALSE(IsLeadByte(0xA0));
  EXPECT_FALSE(IsLeadByte(0xDF));
  EXPECT_TRUE(IsLeadByte(0xE0));
  EXPECT_TRUE(IsLeadByte(0xFC));
  EXPECT_FALSE(IsLeadByte(0xFD));
  EXPECT_FALSE(IsLeadByte('\\'));

  // "a", 0x83 0x5C (a double-byte char with a backslash second byte), half-width 0xB1, 0x80 0x41.
  const std::string s = "a\x83\x5C\xB1\x80\x41\xE0";
  // 0 is a single byte, 1 a first byte and 2 a second byte. 0x80 opens a pair here although
  // IsLeadByte denies it. The final 0xE0 is a 1 with no partner, and indexes 7 and 8, past the
  // end, give 0.
  const int expected[] = {0, 1, 2, 0, 1, 2, 1, 0, 0};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(CharClass(s, i), expected[i]) << i;
  EXPECT_EQ(CharClass("", 0), 0);
}

TEST(Strings, EnsureTrailingSeparator) {
  struct Case {
    const char* in;
    const char* out;
  };
  // '/' is the one separator, so a path ending in a backslash still gets a '/'.
  const Case cases[] = {
      {"", "/"},
      {"/", "/"},
      {"/home/user", "/home/user/"},
      {"/home/user/", "/home/user/"},
      {"/home/ユーザー", "/home/ユーザー/"},  // UTF-8 never hides a '/' inside a character
      {"C:\\DVD\\", "C:\\DVD\\/"},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    EnsureTrailingSeparator(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(Strings, ParentFolder) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The last component goes, with or without a '/' after it, and the '/' before it stays. "/" is
  // its own parent, and a name without any '/' comes back unchanged.
  const Case cases[] = {
      {"/a/b/", "/a/"}, {"/a/b", "/a/"},      {"/a/", "/"},
      {"/a", "/"},      {"/", "/"},           {"", ""},
      {"name", "name"}, {"rel/sub/", "rel/"}, {"/x/動画/VIDEO_TS/", "/x/動画/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParentFolder(c.in), c.out) << c.in;
}

TEST(Strings, EqualsNoCase) {
  EXPECT_TRUE(EqualsNoCase("VIDEO_TS.IFO", "video_ts.ifo"));
  EXPECT_TRUE(EqualsNoCase("", ""));
  // A prefix is not enough; the lengths must agree.
  EXPECT_FALSE(EqualsNoCase("VIDEO_TS.IFO", "video_ts.if"));
  EXPECT_FALSE(EqualsNoCase("[", "{"));  // 0x5B and 0x7B differ by 0x20 but are not letters
  EXPECT_FALSE(EqualsNoCase("É", "é"));
}

}  // namespace
}  // namespace nemra
