#include "runner/conditions.h"

namespace runner {

namespace {

std::string CodePageSkip(unsigned wanted, unsigned actual) {
  return "needs ANSI code page " + std::to_string(wanted) + " (this Windows: " + std::to_string(actual) + ")";
}

}  // namespace

GroupPlan PlanGroup(const GroupEntry& group, const KitFacts& facts) {
  GroupPlan plan;
  plan.filter = group.name + ".*";
  std::string skip;
  // Every tag is looked at, so that an unknown one fails the group even
  // when another tag would have skipped it.
  for (const std::string& tag : group.tags) {
    std::string reason;
    if (tag == "cp932" || tag == "cp1252") {
      const unsigned wanted = tag == "cp932" ? 932 : 1252;
      if (facts.ansi_code_page != wanted) reason = CodePageSkip(wanted, facts.ansi_code_page);
    } else if (tag == "wine-setup") {
      reason = "checks the Wine set-up: ctest only";
    } else if (tag == "denied") {
      plan.needs_denied_folder = true;
    } else if (tag == "planting") {
      // The test skips itself where it cannot show its fault.
    } else if (tag == "archive") {
      plan.needs_unpacked_release = true;
      if (!facts.unpacked_release) reason = "needs the release archive unpacked in the kit's release folder";
    } else if (tag == "rules") {
      plan.program = "rule_tests.exe";
      plan.filter = "*";
    } else {
      plan.action = GroupPlan::Action::kFail;
      plan.message = "unknown tag \"" + tag + "\" in groups.txt line " + std::to_string(group.line);
      return plan;
    }
    if (skip.empty()) skip = reason;
  }
  if (!skip.empty()) {
    plan.action = GroupPlan::Action::kSkip;
    plan.message = skip;
  }
  return plan;
}

}  // namespace runner
