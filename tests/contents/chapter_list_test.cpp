// CHPLIST.TXT: the line syntax, the line numbers of errors and the count limit.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "contents/chapter_list_file.h"
#include "platform/text_file.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

// Checks the reading of CHPLIST.TXT, first one line at a time and then as whole files. A line
// gives a time in milliseconds, is skipped when blank, or is an error; the file reader collects
// the times in order and stops with a status and, for a bad line, its number. The last character
// of each piece read is dropped as its line end, which shapes several of the expected values.
TEST(ChapterListLine, SyntaxAndRanges) {
  // No valid time is negative, so -1 can stand for an error beside the skipped lines, which are
  // nullopt.
  constexpr int32_t kInvalid = -1;
  struct Case {
    const char* raw;
    std::optional<int32_t> ms;  // nullopt: skipped
  } cases[] = {
      {"0:00:05\n", 5000},         {"0:00:05.25\n", 5250},
      {"0:00:05.5\n", 5500},       {"0:00:05.05\n", 5050},
      {"0:00:05.1234\n", 5123},    {"23:59:59.999\n", 86399999},
      {"1:02:03\n", 3723000},      {" 0 : 01 : 00 . 5 \n", 60500},
      {"+1:00:00\n", 3600000},     {"-0:00:01\n", 1000},
      {"0:00:15", 1000},  // a last line without its end loses a real character
      {"\n", std::nullopt},        {"    \n", std::nullopt},
      {"", std::nullopt},          {"1:30\n", kInvalid},
      {"24:00:00\n", kInvalid},    {"0:60:00\n", kInvalid},
      {"0:00:60\n", kInvalid},     {"-1:00:00\n", kInvalid},
      {"0:00:05.-5\n", kInvalid},  {"1:2:3:4\n", kInvalid},
      {"a:00:00\n", kInvalid},     {"0:00:05x\n", kInvalid},
      {"0::05\n", kInvalid},       {"0:00:05.\n", kInvalid},
      {"0:00:05.5.5\n", kInvalid}, {"99999999999:00:00\n", kInvalid},
  };
  // Digits after the point are a decimal fraction: .5 is 500 ms, .05 is 50 ms, and .1234 is cut to
  // 123 ms. Blanks are removed even inside the time. "-0" hours equal 0 and pass, while "-1" is
  // out of range.
  for (const Case& c : cases) EXPECT_EQ(ParseChapterListLine(c.raw), c.ms) << '"' << c.raw << '"';
}

class ChapterListFile : public ::testing::Test {
 protected:
  ChapterList Read(const std::string& text) {
    EXPECT_TRUE(WriteWholeFile(path, text));
    return ReadChapterList(path);
  }
  // One time per second, so entry 255 is "0:4:15", or 255000 ms. The minutes wrap after an hour.
  static std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "0:" + std::to_string(i / 60 % 60) + ":" + std::to_string(i % 60) + "\n";
    return text;
  }
  // Must stay above path, whose initializer uses it; members are initialized in the order of
  // declaration.
  TempDir dir{"chplist"};
  std::string path = dir.File("CHPLIST.TXT");
};

TEST_F(ChapterListFile, TimesInFileOrder) {
  const ChapterList list = Read("0:00:10\r\n\n  \n1:00:00.5\n0:00:01\n0:00:15");
  EXPECT_EQ(list.status, ChapterListStatus::kOk);
  // The times are neither sorted nor freed of duplicates. The second 1000 comes from "0:00:15",
  // whose 5 is lost because no line end follows.
  EXPECT_EQ(list.times, (std::vector<int32_t>{10000, 3600500, 1000, 1000}));
  EXPECT_EQ(ChapterListMessage(list), "");
}

TEST_F(ChapterListFile, ErrorsNameTheLineCountingBlankOnes) {
  const ChapterList list = Read("0:00:01\n\n   \n0:60:00\n0:00:02\n");
  EXPECT_EQ(list.status, ChapterListStatus::kBadLine);
  EXPECT_EQ(list.line, 4);
  EXPECT_EQ(ChapterListMessage(list), "CHPLIST.TXT内の4行目の記述が正しくありません.");
  EXPECT_EQ(Read("1:30\n").line, 1);
  // Losing its last character leaves "24:00:0", which is still out of range.
  EXPECT_EQ(Read("0:00:01\n24:00:00").line, 2);
}

TEST_F(ChapterListFile, LongLinesAreReadInPieces) {
  // 254 spaces are one line (its last character dropped, the rest removed); the time is line 2.
  const ChapterList spaces = Read(std::string(254, ' ') + "0:00:05\n");
  EXPECT_EQ(spaces.status, ChapterListStatus::kOk);
  EXPECT_EQ(spaces.times, std::vector<int32_t>{5000});
  const ChapterList cut = Read(std::string(250, ' ') + "0:00:05\n");
  EXPECT_EQ(cut.status, ChapterListStatus::kBadLine);  // "0:0" + dropped "0", then ":05"
  EXPECT_EQ(cut.line, 1);
}

TEST_F(ChapterListFile, AtMost256Times) {
  const ChapterList full = Read(Lines(256));
  // 256 times still fit; it takes one more to get kTooMany.
  EXPECT_EQ(full.status, ChapterListStatus::kOk);
  ASSERT_EQ(full.times.size(), 256u);
  EXPECT_EQ(full.times[255], 255000);
  // The blank lines after the 256th time add nothing to the count; the time behind them does.
  const ChapterList over = Read(Lines(256) + "\n\n" + "0:10:00\n");
  EXPECT_EQ(over.status, ChapterListStatus::kTooMany);
  EXPECT_EQ(ChapterListMessage(over), "CHPLIST.TXT内のチャプターの数が多過ぎます（＞255個）.");
  // Past 256 a line is still checked before it is counted.
  const ChapterList bad = Read(Lines(256) + "0:99:00\n");
  EXPECT_EQ(bad.status, ChapterListStatus::kBadLine);
  EXPECT_EQ(bad.line, 257);
}

TEST_F(ChapterListFile, MissingFile) {
  const ChapterList list = ReadChapterList(dir.File("none.txt"));
  EXPECT_EQ(list.status, ChapterListStatus::kMissing);
  EXPECT_EQ(ChapterListMessage(list), "CHPLIST.TXT が見つかりません.");
}

}  // namespace
}  // namespace nemra
