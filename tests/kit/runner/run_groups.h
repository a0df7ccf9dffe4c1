// The run itself: each set's groups in groups.txt order, each with the
// state saved before and put back after, a row in the report after each.
#pragma once

#include <string>
#include <vector>

#include "runner/arguments.h"
#include "runner/group_list.h"

namespace runner {

struct KitRun {
  Options options;
  std::wstring kit;      // the kit's folder
  std::wstring results;  // made already
  std::vector<GroupEntry> groups;
};

// The runner's exit code: 0 when no group failed, 1 otherwise.
int RunKit(const KitRun& run);

}  // namespace runner
