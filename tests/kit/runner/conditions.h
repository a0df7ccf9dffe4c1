// What the tags of a group in groups.txt ask of the Windows it runs on, and
// so whether the runner starts it, skips it naming the missing condition,
// or fails it (a tag it does not know: a typo must not pass).
#pragma once

#include <string>
#include <vector>

#include "runner/group_list.h"

namespace runner {

// What the runner knows of this Windows and the kit before a group.
struct KitFacts {
  unsigned ansi_code_page = 0;
  // <kit>\release, the release archive unpacked, is there.
  bool unpacked_release = false;
};

struct GroupPlan {
  enum class Action { kRun, kSkip, kFail };
  Action action = Action::kRun;
  // Why it is skipped or failed.
  std::string message;
  // The test program in the set's folder and its GoogleTest filter.
  std::string program = "wine_tests.exe";
  std::string filter;
  // The runner makes a folder the user cannot enter and names it in
  // NUVELTO_DENIED_FOLDER; where the system lets the user in anyway, the
  // group is skipped (kDeniedNotEnforced).
  bool needs_denied_folder = false;
  // The runner names <kit>\release in NUVELTO_UNPACKED_FOLDER.
  bool needs_unpacked_release = false;
};

inline constexpr char kDeniedNotEnforced[] = "needs a folder the user cannot enter: Wine does not enforce access lists";

GroupPlan PlanGroup(const GroupEntry& group, const KitFacts& facts);

}  // namespace runner
