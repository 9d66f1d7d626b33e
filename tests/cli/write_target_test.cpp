// No command writes its output over one of its inputs, whatever path names it: the command
// fails with exit status 2, names the file, and the input stays byte-identical.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_run.h"
#include "platform/text_file.h"
#include "support/test_paths.h"

namespace nemra::cli {
namespace {

namespace fs = std::filesystem;

// Copies a VOB and its IFO into a temporary folder, aims the commands' outputs back at their own
// inputs, and checks the refusal and the unchanged bytes. The outputs are named by the same path,
// a symbolic link or a hard link, so comparing path strings alone would not be enough.
TEST(WriteTarget, EveryCommandRefusesToWriteOverAnInput) {
  TempDir dir("write_target");
  const std::string vob = dir.File("VTS_01_1.VOB");
  const std::string ifo = dir.File("VTS_01_0.IFO");
  const std::string next = dir.File("next.vob");
  fs::copy_file(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), vob);
  fs::copy_file(TestData("dvd43/VIDEO_TS/VTS_01_0.IFO"), ifo);
  fs::copy_file(vob, next);
  const std::string link = dir.File("link.vob");
  const std::string hard = dir.File("hard.vob");
  fs::create_symlink(vob, link);
  // A hard link is an equal second name for the file, so resolving paths does not reveal it as a
  // symbolic link's target would be; the files' identity has to be compared.
  fs::create_hard_link(vob, hard);
  const std::vector<std::string> inputs = {vob, ifo, next};
  std::vector<std::string> before;
  // If a file cannot be read, "" is stored here, and the later comparison still fails because an
  // empty optional never equals a string.
  for (const std::string& f : inputs) before.push_back(ReadWholeFile(f, 1 << 21).value_or(""));

  struct Case {
    std::vector<std::string> args;
    std::string named;  // the output as the message names it
  };
  // In the third case the output is the second input, so checking just the first is not enough. In
  // the last, the VTSI counts as an input.
  const std::vector<Case> cases = {
      {{"cut", vob, "--vobus", "1-2", "-o", link}, link},
      {{"preview", vob, "--sector", "0", "-o", vob}, vob},
      {{"preview", vob, next, "--sector", "0", "-o", next}, next},
      {{"preview", vob, "--vobu", "1", "-o", hard}, hard},
      {{"load", vob, "--save-timelist", link}, link},
      {{"load", vob, "--save-timelist", hard}, hard},
      {{"project", "new", link, "--title", vob}, link},
      {{"project", "new", ifo, "--title", "--vtsi", ifo}, ifo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " ... " + c.named);
    const test::CliRun run = test::RunWith(c.args);
    EXPECT_EQ(run.status, kExitError);
    EXPECT_NE(run.err.find(c.named + " is one of the input files"), std::string::npos) << run.err;
    // All inputs are compared after each case, so damage is reported under the command that caused
    // it.
    for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(ReadWholeFile(inputs[i], 1 << 21), before[i]) << inputs[i];
  }
}

}  // namespace
}  // namespace nemra::cli
