/*
 * Reads the group list into entries and picks from them by name. Each entry keeps its line number
 * for later messages, and list order is kept throughout.
 */
#include "runner/group_list.h"

#include <algorithm>
#include <sstream>

namespace runner {

std::vector<GroupEntry> ParseGroupList(const std::string& text) {
  std::string body = text;
  if (body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.erase(0, 3);
  std::vector<GroupEntry> groups;
  std::istringstream lines(body);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    // Extraction by words also drops the '\r' of a CRLF line. "ErrorCodes* cp932 # note" gives the
    // name ErrorCodes* and one tag; a line without words is skipped but still counted.
    std::istringstream words(line);
    GroupEntry entry;
    entry.line = number;
    if (!(words >> entry.name)) continue;
    for (std::string tag; words >> tag;) entry.tags.push_back(tag);
    groups.push_back(std::move(entry));
  }
  return groups;
}

std::vector<GroupEntry> SelectGroups(const std::vector<GroupEntry>& groups, const std::vector<std::string>& only,
                                     std::vector<std::string>& unknown) {
  unknown.clear();
  if (only.empty()) return groups;
  for (const std::string& name : only) {
    // Names are compared as plain text, so a pattern such as ErrorCodes* must be given exactly as
    // listed.
    const bool listed = std::any_of(groups.begin(), groups.end(), [&](const GroupEntry& g) { return g.name == name; });
    if (!listed) unknown.push_back(name);
  }
  std::vector<GroupEntry> selected;
  // Walking the list and not ONLY means a name given twice selects its entry once.
  for (const GroupEntry& group : groups) {
    if (std::find(only.begin(), only.end(), group.name) != only.end()) selected.push_back(group);
  }
  return selected;
}

}  // namespace runner
