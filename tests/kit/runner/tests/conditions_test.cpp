/*
 * Checks how PlanGroup turns a group's tags and the facts about this Windows into a plan. The
 * first test covers the action and its message through a table; the second covers the program, the
 * filter and the two flags for special surroundings.
 */
#include "runner/conditions.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

using Action = GroupPlan::Action;

// An empty message here matches any text, because the test looks for it as a substring.
struct PlanCase {
  const char* label;
  std::vector<std::string> tags;
  KitFacts facts;
  Action action;
  const char* message;  // contained in the plan's message
};

TEST(KitConditions, TagsDecideRunSkipOrFail) {
  // The first field is the ANSI code page, the second whether an unpacked release is there. The
  // two sets differ in both, so the archive rows need no facts of their own.
  const KitFacts japanese{932, true}, western{1252, false};
  const PlanCase cases[] = {
      {"no tag runs", {}, western, Action::kRun, ""},
      {"cp932 on 932", {"cp932"}, japanese, Action::kRun, ""},
      {"cp932 on 1252", {"cp932"}, western, Action::kSkip, "needs ANSI code page 932 (this Windows: 1252)"},
      {"cp1252 on 932", {"cp1252"}, japanese, Action::kSkip, "needs ANSI code page 1252 (this Windows: 932)"},
      {"wine-setup always skips", {"wine-setup"}, japanese, Action::kSkip, "checks the Wine set-up: ctest only"},
      {"planting runs", {"cp932", "planting"}, japanese, Action::kRun, ""},
      {"archive with release", {"archive"}, japanese, Action::kRun, ""},
      {"archive without release", {"archive"}, western, Action::kSkip, "release archive unpacked"},
      {"unknown tag fails", {"cp923"}, japanese, Action::kFail, "unknown tag \"cp923\""},
      {"unknown tag fails also when skipped", {"wine-setup", "denid"}, japanese, Action::kFail, "\"denid\""},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The 7 is the group's line number in groups.txt, which failure messages quote.
    const GroupPlan plan = PlanGroup({"G", c.tags, 7}, c.facts);
    EXPECT_EQ(plan.action, c.action);
    EXPECT_NE(plan.message.find(c.message), std::string::npos) << plan.message;
    // The substring check above cannot fail for an empty text, so a running group's message is
    // compared in full.
    if (c.action == Action::kRun) EXPECT_EQ(plan.message, "");
  }
}

TEST(KitConditions, ProgramFilterAndEnvironmentFollowTheTags) {
  const KitFacts facts{932, true};
  const GroupPlan plain = PlanGroup({"ErrorCodes*", {}, 1}, facts);
  EXPECT_EQ(plain.program, "wine_tests.exe");
  // An untagged group's name becomes a suite pattern with ".*" added for its tests, so a wildcard
  // in the name is kept: "ErrorCodes*" gives "ErrorCodes*.*".
  EXPECT_EQ(plain.filter, "ErrorCodes*.*");
  EXPECT_FALSE(plain.needs_denied_folder);
  EXPECT_FALSE(plain.needs_unpacked_release);

  const GroupPlan rules = PlanGroup({"Rules", {"rules"}, 1}, facts);
  EXPECT_EQ(rules.program, "rule_tests.exe");
  // With the rules tag the name plays no part in the filter: the whole other program is run.
  EXPECT_EQ(rules.filter, "*");

  EXPECT_TRUE(PlanGroup({"AccessDenied", {"cp932", "denied"}, 1}, facts).needs_denied_folder);
  EXPECT_TRUE(PlanGroup({"Release", {"archive"}, 1}, facts).needs_unpacked_release);
  // An unknown tag's message has to name the line in groups.txt, here the 12 passed in.
  EXPECT_NE(PlanGroup({"G", {"bogus"}, 12}, facts).message.find("line 12"), std::string::npos);
}

}  // namespace
}  // namespace runner
