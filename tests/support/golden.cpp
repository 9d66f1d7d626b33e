/*
 * Checks a text against a stored file, or overwrites that file in update mode.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/text_file.h"
#include "support/test_paths.h"

namespace nemra::test {

void ExpectGolden(const std::string& name, const std::string& text) {
  // Only the first character counts, so 10 also turns updating on.
  if (const char* update = std::getenv("NEMRA_UPDATE_GOLDEN"); update && *update == '1') {
    const std::string source = std::string(NEMRA_TEST_DATA) + "golden/" + name;
    ASSERT_TRUE(WriteWholeFile(source, text)) << source;
    return;
  }
  const std::string path = TestData("golden/" + name);
  const auto expected = ReadWholeFile(path, 1 << 20);
  // The assertion returns on failure, so an empty expected is not dereferenced below.
  ASSERT_TRUE(expected.has_value()) << "missing " << path << " (run with NEMRA_UPDATE_GOLDEN=1)";
  EXPECT_EQ(text, *expected);
}

}  // namespace nemra::test
