/*
 * Tests reading and writing small text files whole, and reading just the first line. Both readers
 * take a limit but treat it differently: ReadFirstLine cuts the line there, while ReadWholeFile
 * refuses the file. std::nullopt means that nothing could be read, which is kept apart from an
 * empty string.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_paths.h"

namespace nemra {
namespace {

TEST(TextFile, ReadFirstLine) {
  struct Case {
    std::string content;
    size_t maxChars;
    std::optional<std::string> line;
  };
  // The limit counts bytes but falls back to a character boundary: in "abécd" the "é" takes bytes
  // 3 and 4, so a limit of 3 gives "ab" and 4 gives "abé". The literals are split after \xA9
  // because "c" and "d" are hex digits and would be read as part of the escape.
  const Case cases[] = {
      {"-E -M\nsecond\n", 254, "-E -M"},
      {"-E -M", 254, "-E -M"},          // no final line break
      {"-E\r\nsecond\r\n", 254, "-E"},  // CRLF
      {"a\rb\n", 254, "a\rb"},          // only a "\r" before the "\n" goes
      {"\nsecond", 254, ""},            // an empty first line is still a line
      {"", 254, std::nullopt},          // nothing to read
      {std::string(300, 'x') + "\n", 254, std::string(254, 'x')},
      {std::string(254, 'x') + "\r\n", 254, std::string(254, 'x')},
      {std::string(5000, 'y'), 4097, std::string(4097, 'y')},  // beyond one read chunk
      {"ab\xC3\xA9"
       "cd\n",
       3, "ab"},  // a cut does not split "é"
      {"ab\xC3\xA9"
       "cd\n",
       4, "ab\xC3\xA9"},
      {"abc\n", 0, ""},
  };
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 20));
    // The same file is rewritten for each case, so nothing from a longer case may remain.
    EXPECT_EQ(ReadFirstLine(dir.Write("options.txt", c.content), c.maxChars), c.line);
  }
  EXPECT_EQ(ReadFirstLine(dir.File("missing.txt"), 254), std::nullopt);
  // A folder gives no line, just like a missing file.
  EXPECT_EQ(ReadFirstLine(dir.path(), 254), std::nullopt);
}

TEST(TextFile, WholeFileRoundTripAndLimit) {
  TempDir dir{"platform"};
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("MENU.TXT");
  std::string text(200000, 'm');
  text += "\n終わり\n";
  ASSERT_TRUE(WriteWholeFile(path, text));
  EXPECT_EQ(ReadWholeFile(path, text.size()), text) << "exactly at the limit";
  EXPECT_EQ(ReadWholeFile(path, text.size() - 1), std::nullopt) << "longer than the limit";
  ASSERT_TRUE(WriteWholeFile(path, "short"));
  EXPECT_EQ(ReadWholeFile(path, 1000), "short") << "replaced, not overwritten in place";
  ASSERT_TRUE(WriteWholeFile(path, ""));
  // An empty file fits a limit of 0 and yields "", not std::nullopt.
  EXPECT_EQ(ReadWholeFile(path, 0), "");
  EXPECT_EQ(ReadWholeFile(dir.File("missing"), 100), std::nullopt);
  EXPECT_FALSE(WriteWholeFile(dir.File("no/folder/x.txt"), "x"));
}

TEST(TextFile, ReadsFilesWhoseSizeIsUnknown) {
  // /proc files report size 0 but have content.
  const auto status = ReadWholeFile("/proc/self/status", 1 << 20);
  ASSERT_TRUE(status);
  EXPECT_NE(status->find("Pid:"), std::string::npos);
}

}  // namespace
}  // namespace nemra
