// The command line's usage problems: which one is reported when several apply, and that each
// has a text of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/arg_reader.h"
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

TEST(UsageProblems, TheFirstProblemIsKeptExceptThatAMissingValueReplacesIt) {
  Usage usage;
  usage.Note(UsageProblem::kNone);
  EXPECT_FALSE(usage.Found());
  usage.Note(UsageProblem::kGivenTwice, {.option = "--aspect"});
  usage.Note(UsageProblem::kNoTitle);
  usage.Note(Usage{UsageProblem::kBadPgc, {.value = "0"}});
  EXPECT_EQ(usage.problem, UsageProblem::kGivenTwice);
  EXPECT_EQ(usage.detail.option, "--aspect");

  // An option given last without its value is reported over what was found before it, and the
  // last such option wins: "-o --vobus" leaves -o last once --vobus is taken.
  ArgReader reader({"--yes", "--no", "-o", "--vobus"});
  EXPECT_TRUE(reader.Answer().has_value());
  EXPECT_EQ(reader.usage().problem, UsageProblem::kYesAndNo);
  EXPECT_FALSE(reader.Value("--vobus"));
  EXPECT_FALSE(reader.Value("-o"));
  reader.Positional();
  EXPECT_EQ(UsageMessage(reader.usage().problem, reader.usage().detail), "-o needs a value");
}

}  // namespace
}  // namespace nemra::cli
