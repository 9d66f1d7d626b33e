// The command line's usage problems each have a text of their own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/cli_messages.h"

namespace nemra::cli {
namespace {

TEST(UsageProblems, EveryProblemHasATextOfItsOwnAndNoneHasNone) {
  const UsageDetail detail = {.option = "--opt", .value = "v", .choices = {"a", "b", "c"}, .most = 8};
  std::set<std::string> texts;
  for (int p = 1; p <= static_cast<int>(UsageProblem::kNoTitleInput); ++p) {
    const std::string text = UsageMessage(static_cast<UsageProblem>(p), detail);
    SCOPED_TRACE(p);
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(texts.insert(text).second) << text;
  }
  EXPECT_EQ(UsageMessage(UsageProblem::kNone, {.title = 2}), "");
  EXPECT_EQ(UsageMessage(UsageProblem::kBadChoice, {.option = "--x", .value = "d", .choices = {"a", "b", "c"}}),
            "--x takes a, b or c, not 'd'");
  EXPECT_EQ(UsageMessage(UsageProblem::kUnknownVerb, {.value = "d", .choices = {"a", "b", "c"}}),
            "unknown verb 'd', give a or b or c");
}

}  // namespace
}  // namespace nemra::cli
