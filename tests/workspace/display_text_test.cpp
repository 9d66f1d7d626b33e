/*
 * Tests the text shown for time list lines, sizes and marks, and the line container that reports
 * its changes to an observer. Clock values come from SCR ticks through ScrToClock and are then
 * laid out in fixed columns. The expected strings are spelled out in full, so spacing and digit
 * widths count, and a last test compares the line formatter with snprintf over many values.
 */
#include "workspace/display_text.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "format/time_code.h"
#include "workspace/session.h"
#include "workspace/time_list_lines.h"

namespace nemra {
namespace {

// Joins the two steps: 90 ticks make a millisecond, so 90 * 1500 gives 00:00:01.500. Fractions are
// cut, not rounded: 4294967295 / 90 is 47721858.8 ms, shown as 13:15:21.858.
std::string LineFor(char chapter, char cell, int32_t number, uint32_t scr) {
  const ClockTime t = ScrToClock(scr);
  return FormatTimeListLine(chapter, cell, number, t.hours, t.minutes, t.seconds, t.milliseconds);
}

TEST(TimeListLine, FixedLayoutWidensOnlyForSixDigitNumbers) {
  struct Case {
    char chapter, cell;
    int32_t number;
    uint32_t scr;
    const char* line;
  } cases[] = {
      {'>', '*', 1, 0, " >*00001 (00:00:00.000)"},
      {' ', 'X', 99999, 90 * 1500, "  X99999 (00:00:01.500)"},
      {' ', ' ', 100000, 324000000u * 3 + 5400000u * 59 + 90000u * 58 + 90 * 999, "   100000 (03:59:58.999)"},
      {'>', ' ', 262143, 4294967295u, " > 262143 (13:15:21.858)"},
  };
  for (const Case& c : cases) {
    const std::string line = LineFor(c.chapter, c.cell, c.number, c.scr);
    EXPECT_EQ(line, c.line);
    // Three leading characters, five digits, a space and the 14-character time make 23; a sixth
    // digit adds one.
    EXPECT_EQ(line.size(), c.number > 99999 ? 24u : 23u) << line;
  }
}

TEST(GbSize, RoundsToThousandthsOfTwoToTheThirty) {
  EXPECT_EQ(FormatGbSize(0), "ｻｲｽﾞ: 0.000 GB");
  EXPECT_EQ(FormatGbSize(1073741824.0), "ｻｲｽﾞ: 1.000 GB");
  EXPECT_EQ(FormatGbSize(1073741824.0 * 4.3676), "ｻｲｽﾞ: 4.368 GB");
  EXPECT_EQ(FormatGbSize(1073741824.0 * 0.0004), "ｻｲｽﾞ: 0.000 GB");
  // Rounding must carry into the whole digits: 2.0996 becomes 2100 thousandths, not 2.000 or
  // 2.0100.
  EXPECT_EQ(FormatGbSize(1073741824.0 * 2.0996), "ｻｲｽﾞ: 2.100 GB");
}

TEST(GbSize, SumsOnlyLoadedFilesAndEntriesOfExistingTitles) {
  Session s;
  s.timeList().TL_FileNum = 2;
  s.timeList().TL_FSize[0] = 1073741824.0;
  s.timeList().TL_FSize[1] = 536870912.0;
  s.timeList().TL_FSize[2] = 1e12;  // beyond TL_FileNum: not counted
  EXPECT_EQ(FormatGbSize(InputTotalBytes(s.timeList())), "ｻｲｽﾞ: 1.500 GB");

  s.contents().DC_TitleNum = 2;
  // The list counts add up to 1 + 2 = 3 entries, so indexes 0 to 2 are summed. Entry 1 is still
  // zero from the fresh session, which leaves 1.0 + 0 + 2.0.
  s.contents().DC_ListNum[0] = 1;
  s.contents().DC_ListNum[1] = 2;
  s.contents().DC_TotalSize[0] = 1.0;
  s.contents().DC_TotalSize[2] = 2.0;
  s.contents().DC_TotalSize[3] = 100.0;  // beyond the three entries
  EXPECT_EQ(ContentsTotalBytes(s.contents()), 3.0);
}

TEST(MarkLabels, CountFromOne) {
  EXPECT_EQ(StartMarkLabel(0), "S:00001 ～");
  // The number is the index plus one, padded to five digits but never cut, so 99999 gives six
  // digits.
  EXPECT_EQ(EndMarkLabel(99999), "E:100000");
}

// Turns each notification into a short token in one string, so a single comparison checks kind,
// order and arguments.
class RecordingObserver : public TimeListLines::Observer {
 public:
  std::string log;
  void LinesReset() override { log += "reset;"; }
  void LinesAppended(size_t first, size_t count) override {
    log += "add" + std::to_string(first) + "+" + std::to_string(count) + ";";
  }
  void LineChanged(size_t index) override { log += "chg" + std::to_string(index) + ";"; }
};

TEST(TimeListLines, ChangesReachTheObserverAndLongLinesAreRefused) {
  TimeListLines lines;
  RecordingObserver observer;
  lines.SetObserver(&observer);
  ASSERT_TRUE(lines.Append(" >*00001 (00:00:00.000)"));
  ASSERT_TRUE(lines.Append("   00002 (00:00:00.500)"));
  // Columns count from zero: column 1 is the chapter mark and column 2 the cell mark.
  lines.SetChar(1, 1, '>');
  EXPECT_EQ(lines.Item(1), " > 00002 (00:00:00.500)");
  EXPECT_FALSE(lines.Append(std::string(TimeListLines::kMaxLineLength + 1, 'x')));
  EXPECT_FALSE(lines.Replace(5, "x"));
  lines.SetChar(0, 40, 'x');  // past the line: ignored
  lines.Clear();
  EXPECT_EQ(lines.Count(), 0u);
  // The refused Append and Replace and the ignored SetChar leave no token; only changes that took
  // effect are reported.
  EXPECT_EQ(observer.log, "add0+1;add1+1;chg1;reset;");
}

}  // namespace
}  // namespace nemra

namespace nemra {
namespace {

// The hand-written formatter must equal printf for every field width it can meet.
TEST(TimeListLine, HandFormattingEqualsPrintf) {
  // 99999 and 100000 lie on either side of the five-digit width. For -5 the sign takes one of the
  // five places, giving -0005.
  const int32_t numbers[] = {0, 1, 9, 10, 99999, 100000, 262144, 2147483647, -5};
  // 123 hours exceeds its two-digit field, which must widen rather than drop a digit.
  const uint32_t times[][4] = {{0, 0, 0, 0}, {13, 15, 21, 858}, {5, 9, 59, 7}, {123, 0, 0, 999}};
  for (int32_t number : numbers) {
    for (const auto& t : times) {
      char expected[64];
      std::snprintf(expected, sizeof expected, " %c%c%05d (%02u:%02u:%02u.%03u)", '>', 'X', number, t[0], t[1], t[2],
                    t[3]);
      EXPECT_EQ(FormatTimeListLine('>', 'X', number, t[0], t[1], t[2], t[3]), expected);
    }
  }
}

}  // namespace
}  // namespace nemra
