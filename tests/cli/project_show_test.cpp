// nemra-cli timelist show, project show and load --save-timelist: what the files hold, as text
// and JSON, and the files' own refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "cli/project_test_support.h"
#include "persist/time_list_file.h"

namespace nemra::cli {
namespace {

using test::RunWith;

// Runs nemra-cli in process and compares exit status, stdout and stderr with expected text, mostly
// for the commands that print saved time lists and projects. The tests first make their files with
// the load or project new command in a temporary folder, then hand them to the show commands, so a
// failure can come from the writing side as well as the reading side. Counts such as 21 VOBUs and
// 1044480 bytes belong to the fixture stream named here; the JSON test builds its own small stream
// instead.
const std::string kVob = TestData("dvd43/VIDEO_TS/VTS_01_1.VOB");

// The load command's time list lines: its output up to the summary.
std::string LoadedLines(const std::string& out) { return out.substr(0, out.find("VOBUs: ")); }

TEST(CliTimeList, LoadSavesATimeListThatShowPrints) {
  TempDir dir("clitim");
  const std::string tim = dir.File("a.tim");
  const test::CliRun load = RunWith({"load", "--save-timelist", tim, kVob});
  ASSERT_EQ(load.status, kExitOk) << load.err;
  EXPECT_EQ(load.err, "[情報] タイムリストを保存しました.\n");
  // Saving must not alter stdout: the confirmation goes to stderr, so a plain load of the same
  // stream has to print identical text.
  EXPECT_EQ(load.out, RunWith({"load", kVob}).out);

  // Reads the file through the persist layer, so what was stored is checked independently of the
  // show command tested next.
  auto tl = std::make_unique<TimeListBlock>();
  TimeListLines lines;
  ASSERT_EQ(ReadTimeListFile(tim, *tl, lines), WorkspaceFileResult::kOk);
  EXPECT_EQ(tl->TL_VobuNum, 21);
  EXPECT_EQ(FieldText(tl->TL_FName[0]), kVob);

  const test::CliRun show = RunWith({"timelist", "show", tim});
  ASSERT_EQ(show.status, kExitOk);
  EXPECT_EQ(show.err, "");
  EXPECT_EQ(LoadedLines(show.out), LoadedLines(load.out));
  const std::string summary =
      "VOBUs: 21\n"
      "Files: 1\n"
      "  1: " +
      kVob +
      ", 1044480 bytes\n"
      "Input: ｻｲｽﾞ: 0.001 GB\n"
      "Marks: S:00001 ～ E:00021\n"
      "Chapters: 4 at 1 6 11 16\n"
      "Cells: 4 at 1 6 11 16\n"
      "Read: fast\n";
  // The summary starts exactly where LoadedLines stopped. If "VOBUs: " were absent, LoadedLines
  // would return the whole output, the rest would be empty and this comparison would fail.
  EXPECT_EQ(show.out.substr(LoadedLines(show.out).size()), summary);
  EXPECT_EQ(RunWith({"timelist", "show", "--summary", tim}).out, summary);

  const test::CliRun json = RunWith({"timelist", "show", "--summary", "--json", tim});
  // The object is compared as text, so key order and spacing are part of what is checked.
  EXPECT_EQ(json.out, "{\"vobus\": 21, \"files\": [{\"path\": \"" + kVob +
                          "\", \"bytes\": 1044480}], \"startMark\": 1, \"endMark\": 21, \"chapters\": [1, 6, 11, 16], "
                          "\"cells\": [1, 6, 11, 16], \"fastRead\": true, \"vtsiRead\": false, \"chaptersByCell\": "
                          "false}\n");
  const test::CliRun withLines = RunWith({"timelist", "show", "--json", tim});
  // Without --summary a "lines" array is added. VOBU 1 starts both a chapter (">") and a cell
  // ("*"), VOBU 2 neither, hence the blanks in its place.
  EXPECT_NE(withLines.out.find(", \"lines\": [\" >*00001 (00:00:00.000)\", \"   00002 (00:00:00.464)\", "),
            std::string::npos);

  // A load guided by the VTSI, read sequentially, says so.
  const std::string vtsi = dir.File("v.tim");
  ASSERT_EQ(RunWith({"load", "--seq", "--by-cell", "--vtsi", TestData("dvd43/VIDEO_TS/VTS_01_0.IFO"), "--save-timelist",
                     vtsi})
                .status,
            kExitOk);
  // The line reflects the load options above: --seq gives "sequential", --vtsi "VTSI-guided" and
  // --by-cell "(cells counted)".
  EXPECT_NE(
      RunWith({"timelist", "show", "--summary", vtsi}).out.find("Read: sequential, VTSI-guided (cells counted)\n"),
      std::string::npos);
}

// A wrong kind of file, another version, a truncated file and an absent one must each be told
// apart by their message. Wrong command lines share the same exit status.
TEST(CliShow, TheFilesRefusalsGiveTheirMessagesAndStatusTwo) {
  TempDir dir("clishow");
  const std::string tim = dir.File("a.tim");
  const std::string prj = dir.File("a.prj");
  ASSERT_EQ(RunWith({"load", "--save-timelist", tim, kVob}).status, kExitOk);
  ASSERT_EQ(RunWith({"project", "new", prj, "--title", kVob}).status, kExitOk);
  // Another version: the four digits after the name.
  auto bytes = ReadWholeFile(prj, 8 << 20);
  ASSERT_TRUE(bytes.has_value());
  std::string other = *bytes;
  // Four characters replace four, so the length stays the same and only the version differs. That
  // leads to the extra line about versions instead of the reading error.
  other.replace(9, 4, "0231");
  ASSERT_TRUE(WriteWholeFile(dir.File("old.prj"), other));
  // The first 100000 bytes keep the name and version intact, so the refusal comes from the lost
  // remainder: a reading error, not a format error.
  ASSERT_TRUE(WriteWholeFile(dir.File("short.prj"), bytes->substr(0, 100000)));

  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The first two cases swap two good files of different kinds. "no/a.tim" lies in a folder that
  // was never made, so the time list cannot be created. From "project show" without a file onward
  // the arguments themselves are wrong, and the message starts with the command name.
  const std::vector<Case> cases = {
      {{"project", "show", tim}, "[エラー] プロジェクトの形式が異常です.\n"},
      {{"timelist", "show", prj}, "[エラー] タイムリストの形式が異常です.\n"},
      {{"project", "show", dir.File("old.prj")},
       "[エラー] プロジェクトの形式が異常です.\n異なるバージョンのプロジェクトは使用できません.\n"},
      {{"project", "show", dir.File("short.prj")}, "[エラー] プロジェクトの読み込みでエラーが発生しました.\n"},
      {{"project", "show", dir.File("none.prj")}, "[エラー] プロジェクトファイルが開けません.\n"},
      {{"timelist", "show", dir.File("none.tim")}, "[エラー] タイムリストファイルが開けません.\n"},
      {{"load", "--save-timelist", dir.File("no/a.tim"), kVob}, "[エラー] タイムリストファイルが作成できません.\n"},
      {{"project", "show"}, "nemra-cli project show: name one file to show\n"},
      {{"project", "show", prj, tim}, "nemra-cli project show: name one file to show\n"},
      {{"project", "show", "--summary", prj}, "nemra-cli project show: unknown option --summary\n"},
      {{"timelist"}, "nemra-cli timelist: give show\n"},
      {{"timelist", "new"}, "nemra-cli timelist: unknown verb 'new', give show\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const test::CliRun run = RunWith(c.args);
    EXPECT_EQ(run.status, kExitError);
    // This holds for the failed save too: load must not print its time list before reporting that
    // the file cannot be created.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(CliProjectShow, JsonHoldsTheTitlesAndEscapesWhatPathsHold) {
  TempDir dir("clishow");
  // A quote, a control character and a byte that is no UTF-8.
  const std::string vob = dir.File("q\"\x01\xff.vob");
  // Four VOBUs, of which the title takes numbers 2 and 3. The file system has to accept the odd
  // name, or the test stops here.
  ASSERT_TRUE(test::WriteStream(vob, 4));
  const std::string prj = dir.File("j.prj");
  // Two audio streams are given, the second without a language; the output shows "ja" for it and a
  // third, disabled entry.
  ASSERT_EQ(RunWith({"project", "new", prj, "--title", vob, "--range", "2-3", "--audio", "pcm:en,mpeg1"}).status,
            kExitOk);
  const test::CliRun json = RunWith({"project", "show", "--json", prj});
  ASSERT_EQ(json.status, kExitOk) << json.err;
  // The quote and the control character are escaped, while the invalid byte becomes the
  // replacement character and cannot be recovered from the JSON. The folder's own path is inserted
  // as it is, so it must hold nothing that needs escaping.
  const std::string path = dir.path() + "/q\\\"\\u0001\\ufffd.vob";
  // The 32768-byte stream has 4 VOBUs of 8192 bytes, or 4 sectors of 2048 each. VOBU 2 therefore
  // starts at sector 4 and VOBU 3 at sector 8: endSector is the start of the last VOBU, while
  // bytes covers both, 2 * 8192 = 16384.
  EXPECT_EQ(json.out,
            "{\"titles\": [{\"vobus\": 2, \"entries\": [{\"source\": \"" + path +
                "\", \"startVobu\": 2, \"endVobu\": 3, \"startSector\": 4, \"endSector\": 8, \"bytes\": 16384}], "
                "\"chapters\": [1], \"attributes\": {\"confirmed\": true, \"aspect\": \"4:3\", \"resolution\": "
                "\"auto\", \"audio\": [{\"enabled\": true, \"coding\": \"pcm\", \"language\": \"en\"}, {\"enabled\": "
                "true, \"coding\": \"mpeg1\", \"language\": \"ja\"}, {\"enabled\": false, \"coding\": \"ac3\", "
                "\"language\": \"ja\"}], \"vtsi\": null, \"sourceVtsi\": null}}], \"currentTitle\": 1, "
                "\"contentsBytes\": 16384, \"disc\": "
                "{\"autoplay\": true, \"region\": \"2\", \"afterTitle\": \"next\", \"sameAttributesForAllTitles\": "
                "false}, \"timeList\": {\"vobus\": 4, \"files\": [{\"path\": \"" +
                path +
                "\", \"bytes\": 32768}], \"startMark\": 1, \"endMark\": 4, \"chapters\": [1], \"cells\": [1], "
                "\"fastRead\": true, \"vtsiRead\": false, \"chaptersByCell\": false}}\n");
  // project new --json prints the same object.
  EXPECT_EQ(RunWith({"project", "new", dir.File("k.prj"), "--json", "--title", vob, "--range", "2-3", "--audio",
                     "pcm:en,mpeg1"})
                .out,
            json.out);
}

}  // namespace
}  // namespace nemra::cli
