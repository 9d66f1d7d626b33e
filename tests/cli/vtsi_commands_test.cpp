// nemra-cli load --vtsi, titles and vtsi, run in process.
#include <gtest/gtest.h>

#include <cstdio>

#include "cli/cli.h"
#include "cli_run.h"
#include "platform/text_file.h"
#include "support/stream_builder.h"
#include "support/vtsi_builder.h"

namespace nemra::cli {
namespace {

using ::nemra::cli::test::CliRun;
using ::nemra::cli::test::RunWith;

// Time list lines (before the summary) with `mark` at `position`.
int LinesMarked(const std::string& out, size_t position, char mark) {
  int count = 0;
  for (size_t start = 0; start < out.size();) {
    size_t end = out.find('\n', start);
    // A last line without a newline runs to the end of the text; start then becomes size + 1 and
    // the loop ends.
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    // Time list lines begin with a space, which keeps summary lines such as "VOBUs: 21" out of the
    // count. In " >*00006 " position 1 holds the chapter mark and position 2 the cell mark. The
    // length is tested first so that a short line is not read past its end.
    if (line.size() > position && line[0] == ' ' && line[position] == mark) ++count;
    start = end + 1;
  }
  return count;
}

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search resumes one character after the last hit, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CliVtsiLoad, ChaptersComeFromTheVtsiAndFilesFromItsTitleSet) {
  const CliRun plain = RunWith({"load", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB")});
  ASSERT_EQ(plain.status, kExitOk);
  // Loaded from the VOB alone, the fixture shows a chapter mark at each of its 4 cells; this is
  // the baseline for the 2 chapters expected from the VTSI below.
  EXPECT_EQ(LinesMarked(plain.out, 1, '>'), 4);
  // The empty string stands for a run without the option and is not passed on as an argument.
  for (const char* byCell : {"", "--by-cell"}) {
    SCOPED_TRACE(byCell);
    std::vector<std::string> args = {"load", "--vtsi", TestData("dvd43/VIDEO_TS/VTS_01_0.IFO")};
    if (*byCell) args.push_back(byCell);
    const CliRun run = RunWith(args);
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(LinesMarked(run.out, 1, '>'), 2) << "the fixture's VTSI has 2 chapters over 4 cells";
    EXPECT_EQ(LinesMarked(run.out, 2, '*'), 4);
    // The command line named just the IFO, so the one file counted here was found through it.
    EXPECT_NE(run.out.find("VOBUs: 21\nFiles: 1\n"), std::string::npos);
  }
}

TEST(CliVtsiLoad, TheExtendSwitchReportsInterleavedCellsOnce) {
  TempDir dir("cli_vtsi");
  StreamBuilder b;
  // Four VOBUs with cells starting at VOBU indexes 0 and 2, to go with the two cells of the chain
  // below.
  b.AppendVobus(4, {.cellStarts = {0, 2}});
  ASSERT_TRUE(b.WriteTo(dir.File("VTS_01_1.VOB")));
  ::nemra::test::ChainPlan chain{::nemra::test::Cells(2, 0, 8), {1}};
  // An end other than 0 marks the cell as interleaved. Both cells get one, so a message printed
  // per cell would appear twice and fail the count below.
  chain.cells[0].firstIlvuEnd = 3;
  chain.cells[1].firstIlvuEnd = 11;
  ASSERT_TRUE(::nemra::test::WriteBytes(dir.File("VTS_01_0.IFO"), ::nemra::test::BuildVtsi({chain})));

  const CliRun extend = RunWith({"load", "--summary", "--vtsi", dir.File("VTS_01_0.IFO"), "-E"});
  EXPECT_EQ(extend.status, kExitOk);
  EXPECT_EQ(Occurrences(extend.err, "[情報] インターリーブを検出しました. \"X\"表示が該当個所です.\n"), 1u)
      << extend.err;
  const CliRun quiet = RunWith({"load", "--summary", "--vtsi", dir.File("VTS_01_0.IFO")});
  EXPECT_EQ(quiet.status, kExitOk);
  EXPECT_EQ(quiet.err, "");
  // Stdout is the same with and without -E, so in this summary the switch adds nothing but the
  // message on stderr.
  EXPECT_EQ(quiet.out, extend.out);
}

TEST(CliVtsiLoad, FailuresPrintTheMessageAndExitWithTwo) {
  TempDir dir("cli_vtsi_bad");
  // A well-formed VTSI with no VOB file beside it, so loading it gets past the format check and
  // fails on the missing files.
  ASSERT_TRUE(
      ::nemra::test::WriteBytes(dir.File("VTS_01_0.IFO"), ::nemra::test::BuildVtsi({{::nemra::test::Cells(1), {1}}})));
  ASSERT_TRUE(WriteWholeFile(dir.File("VTS_02_0.IFO"), "garbage"));
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // VTS_03_0.IFO is not written, so it cannot be opened, and VTS_02_0.IFO opens but has no valid
  // format. Usage problems start with "nemra-cli load:", failures met while loading with the error
  // tag. The value "2x" shows that a number followed by other characters is refused, and title 3
  // is one past the two titles of its set.
  const std::vector<Case> cases = {
      {{"load", "--vtsi", dir.File("VTS_03_0.IFO")}, "[エラー] VTSIファイルが開けません.\n"},
      {{"load", "--vtsi", dir.File("VTS_02_0.IFO")}, "[エラー] VTSIファイルの形式が異常です.\n"},
      {{"load", "--vtsi", dir.File("VTS_01_0.IFO")}, "[エラー] VTSIファイルに対応するVOBファイルが見つかりません.\n"},
      {{"load", "--vtsi"}, "nemra-cli load: --vtsi needs a value\n"},
      {{"load", "--vtsi", dir.File("VTS_01_0.IFO"), "a.vob"},
       "nemra-cli load: --vtsi takes the title set's files from the VTSI; name no files\n"},
      {{"load", "--by-cell", "a.vob"}, "nemra-cli load: --by-cell and -E need --vtsi\n"},
      {{"load", "--vtsi-title", "1", "a.vob"}, "nemra-cli load: --vtsi-title needs --vtsi\n"},
      {{"load", "--vtsi", dir.File("VTS_01_0.IFO"), "--vtsi-title", "0"},
       "nemra-cli load: --vtsi-title takes the number of a title within the title set, from 1\n"},
      {{"load", "--vtsi", dir.File("VTS_01_0.IFO"), "--vtsi-title", "2x"},
       "nemra-cli load: --vtsi-title takes the number of a title within the title set, from 1\n"},
      {{"load", "--vtsi", TestData("twovobs/VIDEO_TS/VTS_01_0.IFO"), "--vtsi-title", "3"},
       "[エラー] 指定したタイトルはVTSIにありません.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const CliRun run = RunWith(c.args);
    EXPECT_EQ(run.status, kExitError);
    // Both streams are compared whole, so a failed load may not print part of a time list or a
    // second message.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(CliTitles, PrintsTheTitleListOfTheFolderOrItsVideoTsFolder) {
  const std::string expected = " ﾀｲﾄﾙ01: [VTS番号: 1  VTS内ﾀｲﾄﾙ番号: 1  ｱﾝｸﾞﾙ数: 1  ﾁｬﾌﾟﾀｰ数: 2]\n";
  // The disc's folder, its VIDEO_TS folder and the same with a trailing slash have to lead to the
  // same list.
  for (const char* folder : {"dvd43", "dvd43/VIDEO_TS", "dvd43/VIDEO_TS/"}) {
    SCOPED_TRACE(folder);
    const CliRun run = RunWith({"titles", TestData(folder)});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
  }
  const CliRun missing = RunWith({"titles", TestData("golden")});
  EXPECT_EQ(missing.status, kExitError);
  EXPECT_EQ(missing.err, "[エラー] VIDEO_TS.VOBが見つかりません.\n");
  // A title count of 0, or one past the table's end (its second entry would read as zeros).
  TempDir dir("cli_titles");
  std::string ifo = ReadWholeFile(TestData("dvd43/VIDEO_TS/VIDEO_TS.IFO"), 1 << 20).value_or("");
  // The byte patched below must lie inside the file; the check also stops the test when the
  // fixture could not be read.
  ASSERT_GT(ifo.size(), 0x801u);
  for (const char count : {char{0}, char{2}}) {
    SCOPED_TRACE(static_cast<int>(count));
    // Each pass overwrites the same byte of the copy in memory, so the second file differs from
    // the fixture in this byte alone.
    ifo[0x801] = count;
    ASSERT_TRUE(WriteWholeFile(dir.File("VIDEO_TS.IFO"), ifo));
    const CliRun bad = RunWith({"titles", dir.path()});
    EXPECT_EQ(bad.status, kExitError);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "[エラー] タイトル情報が見つかりません.\n");
  }
  // Both paths are good by themselves, so the refusal can come only from their number.
  const CliRun two = RunWith({"titles", TestData("dvd43"), TestData("dvd169")});
  EXPECT_EQ(two.status, kExitError);
  EXPECT_EQ(two.err, "nemra-cli titles: give exactly one path\n");
}

TEST(CliVtsi, DumpsTheChainsAndTitlesWithVobuNumbers) {
  // Two titles, each its own VOB id in the one file.
  const CliRun run = RunWith({"vtsi", TestData("twovobs/VIDEO_TS/VTS_01_0.IFO")});
  EXPECT_EQ(run.status, kExitOk);
  // VOBU numbers run through the whole file, so chain 2 starts at VOBU 6 and not at 1. A chapter
  // is followed from its program to a cell: title 2, chapter 2 is program 2 of chain 2, the
  // program map gives cell 2, and that cell starts at sector 95, which is VOBU 8.
  EXPECT_EQ(run.out,
            "VTS_PGCIT at byte 4096: 2 program chains\n"
            "chain 1: 2 cells, with commands\n"
            "  program map: 1 2\n"
            "  cell 1: sectors 0-26, VOBUs 1-2, first ILVU end 0\n"
            "  cell 2: sectors 27-67, VOBUs 3-5, first ILVU end 0\n"
            "chain 2: 2 cells, with commands\n"
            "  program map: 1 2\n"
            "  cell 1: sectors 68-94, VOBUs 6-7, first ILVU end 0\n"
            "  cell 2: sectors 95-135, VOBUs 8-10, first ILVU end 0\n"
            "VTS_PTT_SRPT: 2 titles\n"
            "title 1: chain 1\n"
            "  chapter 1: chain 1 program 1, cell 1, sector 0, VOBU 1\n"
            "  chapter 2: chain 1 program 2, cell 2, sector 27, VOBU 3\n"
            "  ranges: 1-2 3-5\n"
            "title 2: chain 2\n"
            "  chapter 1: chain 2 program 1, cell 1, sector 68, VOBU 6\n"
            "  chapter 2: chain 2 program 2, cell 2, sector 95, VOBU 8\n"
            "  ranges: 6-7 8-10\n");
  // The VOBU numbers are the time list's: the load numbers the same NAV packs.
  const CliRun load = RunWith({"load", TestData("twovobs/VIDEO_TS/VTS_01_1.VOB")});
  // VOBUs 6 and 8 are where the two cells of chain 2 start in the dump above, so the load has to
  // mark the same numbers.
  EXPECT_NE(load.out.find(" >*00006 "), std::string::npos) << load.out;
  EXPECT_NE(load.out.find(" >*00008 "), std::string::npos) << load.out;
  EXPECT_NE(load.out.find("VOBUs: 10\n"), std::string::npos) << load.out;
  // Title 2's ranges are its S and E when it is chosen, and the summary says what it is.
  const CliRun title =
      RunWith({"load", "--summary", "--vtsi", TestData("twovobs/VIDEO_TS/VTS_01_0.IFO"), "--vtsi-title", "2"});
  EXPECT_EQ(title.status, kExitOk) << title.err;
  // S is the start of the title's first range, 6-7, and E the end of its last, 8-10.
  EXPECT_NE(title.out.find("Marks: S:00006 ～ E:00010\n"), std::string::npos) << title.out;
  EXPECT_NE(title.out.find("Titles in the set: 2\nTitle: 2, plays its cells in file order\n"), std::string::npos)
      << title.out;
  EXPECT_NE(title.out.find("Commands: the title's navigation commands are not carried over\n"), std::string::npos)
      << title.out;
  // A VOB file is not a VTSI, so the dump has to refuse it with the format message that load
  // prints.
  const CliRun bad = RunWith({"vtsi", TestData("dvd169/VIDEO_TS/VTS_01_1.VOB")});
  EXPECT_EQ(bad.status, kExitError);
  EXPECT_EQ(bad.err, "[エラー] VTSIファイルの形式が異常です.\n");
}

TEST(CliAuthoringHelp, EveryNewCommandAndOptionIsDescribed) {
  const CliRun load = RunWith({"load", "--help"});
  EXPECT_EQ(load.status, kExitOk);
  for (const char* option : {"--vtsi", "--by-cell", "-E"})
    EXPECT_NE(load.out.find(option), std::string::npos) << option;
  for (const char* command : {"titles", "vtsi"}) {
    const CliRun help = RunWith({command, "--help"});
    EXPECT_EQ(help.status, kExitOk);
    // With a start position of 0, rfind can match only at the beginning, so this checks that the
    // help opens with the usage line.
    EXPECT_EQ(help.out.rfind(std::string("usage: nemra-cli ") + command, 0), 0u) << help.out;
    const CliRun listed = RunWith({"--help"});
    // The two spaces are part of the match, so the name has to stand as an indented entry and not
    // merely occur within other text.
    EXPECT_NE(listed.out.find(std::string("  ") + command), std::string::npos);
  }
}

}  // namespace
}  // namespace nemra::cli
