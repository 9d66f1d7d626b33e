// nemra-cli started as a user starts it: the language comes from its environment.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "support/cli_process.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

// Runs the command as a child process and compares its stderr with fixed Japanese and English
// texts. The test hands a VOB file to the vtsi command, which answers with a format error, so one
// failure can be shown in both languages. CliStderr builds the child's language settings from a
// list of EnvVar, waits for its exit and reads back the file that took its stderr.
struct EnvVar {
  const char* name;
  const char* value;
};

// The stderr of nemra-cli args run with only env's language variables set.
std::string CliStderr(const std::vector<std::string>& args, const std::vector<EnvVar>& env, const TempDir& dir) {
  const std::string errPath = dir.File("stderr.txt");
  const pid_t pid = StartCli(args, errPath, dir.path(), [&] {
    // The inherited settings go first; otherwise the language of the machine running the test
    // could decide a case such as the one with no variables.
    for (const char* name : {"NEMRA_LANG", "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) ::unsetenv(name);
    for (const EnvVar& v : env) ::setenv(v.name, v.value, 1);
  });
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "(nemra-cli did not exit)";
  return ReadWholeFile(errPath, 1 << 16).value_or("(no stderr)");
}

TEST(CliLanguage, TheSameErrorInJapaneseOrEnglishByTheEnvironment) {
  TempDir dir("cli-language");
  const std::vector<std::string> args = {"vtsi", TestData("dvd169/VIDEO_TS/VTS_01_1.VOB")};
  const std::string japanese = "[エラー] VTSIファイルの形式が異常です.\n";
  const std::string english = "[Error] The VTSI file has an invalid format.\n";
  struct Case {
    std::vector<EnvVar> env;
    // Refers to one of the two strings above, which must outlive the table.
    const std::string& expected;
  };
  const Case cases[] = {
      {{}, japanese},
      {{{"NEMRA_LANG", "ja"}}, japanese},
      {{{"NEMRA_LANG", "en"}}, english},
      {{{"LANG", "C"}}, japanese},
      {{{"LANG", "ja_JP.UTF-8"}}, japanese},
      {{{"LANG", "fr_FR.UTF-8"}}, english},
      {{{"LANG", "en_US.UTF-8"}, {"NEMRA_LANG", "ja"}}, japanese},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, english},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const EnvVar& v : c.env) label += std::string(v.name) + "=" + v.value + " ";
    EXPECT_EQ(CliStderr(args, c.env, dir), c.expected) << label;
  }
}

}  // namespace
}  // namespace nemra
