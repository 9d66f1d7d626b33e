// Storing the load command's file names: each refusal leaves the block unfilled and writes its
// own line, naming the path that did not fit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/load_request.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

// Calls SetInputFiles directly on a new Session for each case and compares its result, the exact
// text it writes and the file count it leaves. The text goes to a temporary stream, which Written
// rewinds and reads but leaves open for the test to close.
std::string Written(std::FILE* f) {
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(InputFiles, EachResultWritesItsLineAndOnlyASetListCountsTheFiles) {
  // The length is 1 + 300 + 4 = 305 bytes, the number the message has to give.
  const std::string longName = "/" + std::string(300, 'v') + ".vob";
  const struct {
    std::vector<std::string> files;
    InputFilesResult result;
    std::string line;
  } cases[] = {
      {{"/a/VTS_01_1.VOB", "/a/VTS_01_2.VOB"}, InputFilesResult::kSet, ""},
      {{}, InputFilesResult::kNoFiles, "nemra-cli: no input files\n"},
      {std::vector<std::string>(129, "/a/x.vob"), InputFilesResult::kTooMany,
       "nemra-cli: at most 128 input files can be loaded\n"},
      {{"/a/x.vob", longName},
       InputFilesResult::kPathTooLong,
       "nemra-cli: path too long (305 bytes, at most 259): " + longName + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Session s;
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(SetInputFiles(s, c.files, err), c.result);
    EXPECT_EQ(Written(err), c.line);
    std::fclose(err);
    // The only accepted list has two files. In the last case the first path fits, yet the count
    // must still be 0.
    EXPECT_EQ(s.timeList().TL_FileNum, c.result == InputFilesResult::kSet ? 2 : 0);
  }
}

}  // namespace
}  // namespace nemra::cli
