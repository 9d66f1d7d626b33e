/*
 * Checks how the program's startup arguments are collected and turned into switches. Each table
 * row may put an options.txt into a temporary folder, builds an argument vector, and passes both
 * to ParseArguments; the resulting list then goes to ReadSwitches, so a row fixes the list and
 * both switches together. A readable first line in the file replaces the command line's arguments,
 * while the program name still comes from the vector. Two further tests cover a null vector and a
 * list longer than sixteen.
 */
#include "persist/arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace nemra {
namespace {

// Words f0, f1 and so on match no switch; they serve to push a real switch to a chosen position.
std::vector<std::string> Fillers(int count) {
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) words.push_back("f" + std::to_string(i));
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

// The last three fields are the expected results. `what` becomes the test's name, so it has to be
// unique and made of letters and digits.
struct ArgumentCase {
  const char* what;
  std::optional<std::string> options;    // content of options.txt; none = no file
  std::vector<std::string> commandLine;  // argv[1..]
  std::vector<std::string> args;
  int32_t extendMode;
  int32_t mvFree;
};

// GoogleTest finds this overload by the argument's type and prints the case name on a failure
// instead of raw bytes.
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.what; }

class Arguments : public testing::TestWithParam<ArgumentCase> {};

TEST_P(Arguments, ComeFromTheCommandLineOrFromOptionsTxt) {
  const ArgumentCase& c = GetParam();
  TempDir tmp{"persist"};
  if (c.options) tmp.Write(kOptionsFileName, *c.options);

  // The vector borrows pointers into the case's own strings, which the parameter keeps alive for
  // the whole test.
  std::vector<const char*> argv{"/usr/bin/nemra"};
  for (const std::string& arg : c.commandLine) argv.push_back(arg.c_str());
  // Counted before the closing null is appended, so that argv[argc] is null as it is for main.
  const int argc = static_cast<int>(argv.size());
  argv.push_back(nullptr);

  const ArgumentList list = ParseArguments(argc, argv.data(), tmp.Dir());
  EXPECT_EQ(list.programName, "/usr/bin/nemra");
  EXPECT_EQ(list.args, c.args);
  const StartupSwitches switches = ReadSwitches(list);
  EXPECT_EQ(switches.ExtendMode, c.extendMode);
  EXPECT_EQ(switches.MV_Free, c.mvFree);
}

std::vector<std::string> With(std::vector<std::string> words, const std::string& last) {
  words.push_back(last);
  return words;
}

// Sixteen fillers make a following switch the seventeenth word, which is dropped; after fifteen it
// is the sixteenth and counts. In the overlong line, 253 letters and a blank use up the 254
// characters, so "-E" begins just beyond them.
INSTANTIATE_TEST_SUITE_P(
    Cases, Arguments,
    testing::Values(
        ArgumentCase{"NoOptionsFile", std::nullopt, {"-E", "-M"}, {"-E", "-M"}, 1, 1},
        ArgumentCase{"NoArgumentsAtAll", std::nullopt, {}, {}, 0, 0},
        ArgumentCase{"LowerCaseSwitches", std::nullopt, {"-m", "-e"}, {"-m", "-e"}, 1, 1},
        ArgumentCase{"OtherArgumentsIgnored",
                     std::nullopt,
                     {"-EX", "E", "--e", "-", "clips/-M"},
                     {"-EX", "E", "--e", "-", "clips/-M"},
                     0,
                     0},
        // The file's line replaces the command line: its "-M" no longer counts.
        ArgumentCase{"OptionsLineWithoutBreak", "-E", {"-M"}, {"-E"}, 1, 0},
        ArgumentCase{"OptionsLineWithBreak", "-E\n", {"-M"}, {"-E"}, 1, 0},
        ArgumentCase{"OptionsLineWithCrLf", "-E\r\n", {}, {"-E"}, 1, 0},
        ArgumentCase{"OptionsLowerCase", "-e\t-m\n", {}, {"-e", "-m"}, 1, 1},
        ArgumentCase{"OptionsSeparatorRuns", " \t -M  \t-E \n", {}, {"-M", "-E"}, 1, 1},
        ArgumentCase{"OnlyTheFirstLineCounts", "x\n-E\n", {"-E"}, {"x"}, 0, 0},
        // An empty first line can still be read, so it leaves no arguments at all.
        ArgumentCase{"EmptyFirstLine", "\n-E\n", {"-E"}, {}, 0, 0},
        // An empty file has no first line: the command line stays in force.
        ArgumentCase{"EmptyOptionsFile", "", {"-E"}, {"-E"}, 1, 0},
        // Only 16 arguments are kept.
        ArgumentCase{"SeventeenthArgumentIgnored", std::nullopt, With(Fillers(16), "-M"), Fillers(16), 0, 0},
        ArgumentCase{"SixteenthArgumentCounts", std::nullopt, With(Fillers(15), "-M"), With(Fillers(15), "-M"), 0, 1},
        ArgumentCase{"SeventeenthOptionIgnored", Joined(With(Fillers(16), "-E")) + "\n", {}, Fillers(16), 0, 0},
        // The line is taken up to 254 characters; what lies beyond is not an argument.
        ArgumentCase{"OverlongOptionsLine", std::string(253, 'a') + " -E\n", {"-M"}, {std::string(253, 'a')}, 0, 0}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.what; });

// With a count of zero and no vector, not even the program name may be read from it.
TEST(Arguments, AMissingVectorGivesAnEmptyList) {
  const ArgumentList list = ParseArguments(0, nullptr, "/nonexistent-nemra-folder/");
  EXPECT_EQ(list.programName, "");
  EXPECT_TRUE(list.args.empty());
}

TEST(StartupSwitches, LookAtNoMoreThanSixteenArguments) {
  // The list is built by hand, bypassing the cap in ParseArguments, so this tests the limit
  // ReadSwitches applies itself: "-E" stands at index 16, one too far.
  ArgumentList list{"nemra", With(Fillers(16), "-E")};
  EXPECT_EQ(ReadSwitches(list).ExtendMode, 0);
  // Put in front, "-e" is within the first sixteen and counts although the list now has eighteen
  // words.
  list.args.insert(list.args.begin(), "-e");
  EXPECT_EQ(ReadSwitches(list).ExtendMode, 1);
}

}  // namespace
}  // namespace nemra
