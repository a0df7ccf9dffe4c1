// groups.txt, the one list of test groups that ctest and the kit share:
// lines "Group [tag...]", "#" starts a comment, blank lines are ignored.
#pragma once

#include <string>
#include <vector>

namespace runner {

struct GroupEntry {
  // A GoogleTest suite name or a pattern of them (ErrorCodes*).
  std::string name;
  std::vector<std::string> tags;
  int line = 0;
};

// The groups of TEXT (UTF-8, with or without a byte-order mark, LF or CRLF)
// in their order.
std::vector<GroupEntry> ParseGroupList(const std::string& text);

// The entries whose names are in ONLY (all when ONLY is empty), in list
// order. Names in ONLY that match no entry go to UNKNOWN, so that a typo in
// --only is an error and not an empty run.
std::vector<GroupEntry> SelectGroups(const std::vector<GroupEntry>& groups, const std::vector<std::string>& only,
                                     std::vector<std::string>& unknown);

}  // namespace runner
