// nemra-cli preview: the picture of a VOBU or a sector as a BMP file, and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli_run.h"
#include "platform/text_file.h"
#include "preview/decode_picture_at.h"
#include "preview/preview_image.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"

namespace nemra::cli {
namespace {

using test::CliRun;
using test::RunWith;

// Runs the preview command in process and checks its exit status, its messages and the bytes of
// the BMP files it writes. The expected pictures come from Direct, which decodes a sector and
// builds the image file without going through the command line, so a wrong position or mode shows
// up as a byte difference. Files written by a test go to the fixture's own temporary folder, and
// tests that need a longer load copy the fixture VOB there as a second file.
class CliPreview : public ::testing::Test {
 protected:
  // A file that cannot be read gives an empty string, so the tests assert the exit status of the
  // run before they compare bytes.
  std::string Bytes(const std::string& path) { return ReadWholeFile(path, 1 << 20).value_or(""); }
  // The picture at a sector of the fixture, decoded and exported without the CLI.
  std::string Direct(int64_t sector, PreviewImageMode mode) { return Direct(vob, sector, mode); }
  // Session, host and bitmap are new for each call, so an expected picture cannot depend on one
  // decoded earlier.
  std::string Direct(const std::string& path, int64_t sector, PreviewImageMode mode) {
    Session session;
    ui::HeadlessHost host;
    ui::Bitmap bitmap;
    DecodePictureAt(session, host, path, "", sector, bitmap);
    const std::vector<uint8_t> file = PreviewImageFile(bitmap, mode);
    return std::string(file.begin(), file.end());
  }

  const std::string vob = TestData("dvd43/VIDEO_TS/VTS_01_1.VOB");
  TempDir dir{"clipreview"};
};

TEST_F(CliPreview, AVobuAndItsSectorGiveThePictureOfThePreview) {
  const CliRun byVobu = RunWith({"preview", vob, "--vobu", "12", "-o", dir.File("v.bmp"), "--mode", "16:9"});
  ASSERT_EQ(byVobu.status, kExitOk) << byVobu.err;
  // Success is reported on stdout alone; stderr has to stay empty.
  EXPECT_EQ(byVobu.err, "");
  // The load's time list puts VOBU 12 at sector 300.
  EXPECT_EQ(byVobu.out, dir.File("v.bmp") + ": 427 x 240, sector 300 of " + vob + "\n");
  EXPECT_EQ(Bytes(dir.File("v.bmp")), Direct(300, PreviewImageMode::Aspect169));

  // The same place named by its sector instead of its VOBU number has to give an identical file.
  const CliRun bySector = RunWith({"preview", vob, "--sector", "300", "-o", dir.File("s.bmp"), "--mode", "16:9"});
  ASSERT_EQ(bySector.status, kExitOk) << bySector.err;
  EXPECT_EQ(Bytes(dir.File("s.bmp")), Bytes(dir.File("v.bmp")));

  // Without a position and a mode: sector 0 in 4:3, replacing the file that was there.
  const CliRun plain = RunWith({"preview", vob, "-o", dir.File("v.bmp")});
  ASSERT_EQ(plain.status, kExitOk) << plain.err;
  // v.bmp held the 16:9 picture of sector 300 until this run, so a file left in place would not
  // match.
  EXPECT_EQ(Bytes(dir.File("v.bmp")), Direct(0, PreviewImageMode::Aspect43));
  const CliRun raw = RunWith({"preview", vob, "--vobu", "1", "-o", dir.File("r.bmp"), "--mode", "raw"});
  ASSERT_EQ(raw.status, kExitOk) << raw.err;
  // VOBU numbers start at 1 while sectors start at 0, so VOBU 1 is compared with sector 0.
  EXPECT_EQ(Bytes(dir.File("r.bmp")), Direct(0, PreviewImageMode::Raw));
}

TEST_F(CliPreview, VobusCountThroughEveryFileOfTheLoad) {
  // The fixture twice: VOBU 22 is the first VOBU of the second file.
  const std::string second = dir.File("VTS_01_2.VOB");
  std::filesystem::copy_file(vob, second);
  // The first file holds 21 VOBUs, so 22 - 21 = 1 selects the first one of the second file.
  const CliRun run = RunWith({"preview", vob, second, "--vobu", "22", "-o", dir.File("o.bmp")});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  // The sector in the message counts from the start of the file it names, not from the start of
  // the load. Without --mode the picture is 4:3: 240 * 4 / 3 = 320.
  EXPECT_EQ(run.out, dir.File("o.bmp") + ": 320 x 240, sector 0 of " + second + "\n");
  // The second file is a copy of the first, so sector 0 of the first serves as the expected
  // picture.
  EXPECT_EQ(Bytes(dir.File("o.bmp")), Direct(0, PreviewImageMode::Aspect43));
  // Two files of 21 VOBUs make 42, so 43 is the first number out of range.
  const CliRun past = RunWith({"preview", vob, second, "--vobu", "43", "-o", dir.File("o.bmp")});
  EXPECT_EQ(past.status, kExitError);
  EXPECT_NE(past.err.find("VOBU 43 is past the end of the time list (42 VOBUs)"), std::string::npos) << past.err;
}

// The split fixture's last VOBU, one I-picture ending with the last file, has its picture; the
// VOBU before it, without the file that holds the rest of its picture, has none.
TEST_F(CliPreview, TheLastVobuHasItsPictureOneCutShortHasNone) {
  const std::string first = TestData("split/VIDEO_TS/VTS_01_1.VOB");
  const std::string second = TestData("split/VIDEO_TS/VTS_01_2.VOB");
  const CliRun last = RunWith({"preview", first, second, "--vobu", "5", "-o", dir.File("last.bmp")});
  ASSERT_EQ(last.status, kExitOk) << last.err;
  EXPECT_EQ(last.out, dir.File("last.bmp") + ": 320 x 240, sector 15 of " + second + "\n");
  EXPECT_EQ(Bytes(dir.File("last.bmp")), Direct(second, 15, PreviewImageMode::Aspect43));
  // Loaded without the second file, VOBU 4 is still in the time list, but its picture data ends
  // too early. The run must fail and leave no output file behind.
  const CliRun cut = RunWith({"preview", first, "--vobu", "4", "-o", dir.File("cut.bmp")});
  EXPECT_EQ(cut.status, kExitError);
  EXPECT_FALSE(std::filesystem::exists(dir.File("cut.bmp")));
}

// Every picture of the range is the one --vobu saves for its VOBU, named after its line.
TEST_F(CliPreview, ARangeSavesEachVobusPictureUnderItsLineNumber) {
  const std::string second = dir.File("VTS_01_2.VOB");
  std::filesystem::copy_file(vob, second);
  const std::string folder = dir.File("sheet/of/pictures");  // made
  // The range crosses the file boundary: 20 and 21 are the last VOBUs of the first file, 22 and 23
  // the first two of the second.
  const CliRun run = RunWith({"preview", vob, second, "--vobus", "20-23", "-o", folder, "--mode", "16:9"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, folder + ": 4 pictures of 427 x 240, VOBUs 20-23\n");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // A directory iterator gives no particular order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  // Comparing the whole list also shows that nothing else was written to the folder. The numbers
  // count through the load, so the second file's first VOBU is 00022, not 00001.
  EXPECT_EQ(names, (std::vector<std::string>{"IMG00020.bmp", "IMG00021.bmp", "IMG00022.bmp", "IMG00023.bmp"}));
  for (int v = 20; v <= 23; ++v) {
    SCOPED_TRACE(v);
    // one.bmp is replaced on each pass; the status check below keeps a failed run from being
    // compared with the previous picture.
    const CliRun one =
        RunWith({"preview", vob, second, "--vobu", std::to_string(v), "-o", dir.File("one.bmp"), "--mode", "16:9"});
    ASSERT_EQ(one.status, kExitOk) << one.err;
    EXPECT_EQ(Bytes(folder + "/" + PreviewImageFileName(v)), Bytes(dir.File("one.bmp")));
  }
}

// The split fixture's first file alone: its last VOBU lacks the rest of its picture.
TEST_F(CliPreview, ARangePassesOverAVobuWithoutAPictureWithStatusOne) {
  const std::string folder = dir.File("cut");
  const CliRun run = RunWith({"preview", TestData("split/VIDEO_TS/VTS_01_1.VOB"), "--vobus", "1-4", "-o", folder});
  // One missing picture ends a range with the warning status, whereas --vobu on the same VOBU ends
  // with the error status.
  EXPECT_EQ(run.status, kExitWarnings);
  EXPECT_NE(run.err.find("VOBU 4 has no picture; " + folder + "/IMG00004.bmp is not written"), std::string::npos)
      << run.err;
  // The count is of the pictures written, 3, while the range is repeated as it was asked for, 1-4.
  EXPECT_EQ(run.out, folder + ": 3 pictures of 320 x 240, VOBUs 1-4\n");
  for (int v = 1; v <= 3; ++v) EXPECT_TRUE(std::filesystem::exists(folder + "/" + PreviewImageFileName(v))) << v;
  EXPECT_FALSE(std::filesystem::exists(folder + "/IMG00004.bmp"));
}

TEST_F(CliPreview, RefusesWithAMessageAndStatusTwo) {
  const std::string out = dir.File("o.bmp");
  // This file is not created, so the cases that use it reach the open failure.
  const std::string missing = dir.File("none.vob");
  // The messages are matched as parts of stderr. The limits follow from the fixture's 21 VOBUs: 22
  // is the first number refused, and 20-22 is refused as a whole although 20 and 21 exist.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"preview", vob, "--vobu", "22", "-o", out}, "VOBU 22 is past the end of the time list (21 VOBUs)"},
      {{"preview", vob, "--vobu", "0", "-o", out}, "--vobu needs a VOBU number from 1"},
      {{"preview", vob, "--sector", "x", "-o", out}, "--sector needs a sector number from 0"},
      {{"preview", vob, "--sector", "-3", "-o", out}, "--sector needs a sector number from 0"},
      {{"preview", vob, "--sector", "1", "--vobu", "1", "-o", out}, "--sector and --vobu exclude each other"},
      {{"preview", vob, "--mode", "5:4", "-o", out}, "--mode is 4:3, 16:9 or raw"},
      {{"preview", vob}, "-o OUT.bmp is required"},
      {{"preview", "-o", out}, "no input files"},
      {{"preview", vob, "--seq", "-o", out}, "they need --vobu or --vobus"},
      {{"preview", vob, "--vobus", "3-2", "-o", out}, "--vobus needs A-B with 1 <= A <= B"},
      {{"preview", vob, "--vobus", "0-2", "-o", out}, "--vobus needs A-B with 1 <= A <= B"},
      {{"preview", vob, "--vobus", "1-2", "--vobu", "1", "-o", out}, "--vobus excludes --vobu and --sector"},
      {{"preview", vob, "--vobus", "1-2"}, "-o FOLDER is required"},
      {{"preview", vob, "--vobus", "20-22", "-o", out}, "VOBUs 20-22 reach past the end of the time list (21 VOBUs)"},
      {{"preview", missing, "-o", out}, missing + "が開けません（プレビュー）."},
      {{"preview", missing, "--vobu", "1", "-o", out}, missing + " が開けません."},
      // The last sector holds no whole picture.
      {{"preview", vob, "--sector", "509", "-o", out}, "no picture at sector 509 of " + vob},
      {{"preview", vob, "-o", dir.path()}, "画像保存用のファイルが作成できません.\n（" + dir.path() + "）"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunWith(c.args);
    EXPECT_EQ(run.status, kExitError) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The cases share this path, so none of them may create it. With --vobus it names a folder,
    // and the check then shows that a refused range makes no folder either.
    EXPECT_FALSE(std::filesystem::exists(out)) << c.message;
  }
}

TEST_F(CliPreview, HelpNamesTheOptionsAndTheDefaultMode) {
  const CliRun help = RunWith({"preview", "--help"});
  EXPECT_EQ(help.status, kExitOk);
  // The parenthesis in the last word ties the default to 4:3, so the help text has to change
  // together with the mode used when --mode is absent.
  for (const char* word : {"--vobu N", "--sector N", "-o OUT.bmp", "4:3 (the default"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  EXPECT_NE(RunWith({"--help"}).out.find("preview"), std::string::npos);
}

}  // namespace
}  // namespace nemra::cli
