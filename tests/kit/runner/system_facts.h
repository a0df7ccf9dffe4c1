// Facts about the Windows the kit runs on, for the report's header and for
// the runner's own choices. Each newer call is looked up at run time; where
// it is missing, or a fallback is forced for the kit's own tests, the fact
// says which way it was found.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace runner {

struct SystemFacts {
  unsigned long major = 0, minor = 0, build = 0;
  unsigned ansi_code_page = 0;
  bool windows_64bit = false;
  bool under_wine = false;
  std::string wine_version;
  // "Windows: 6.1.7601 Service Pack 1", "Edition: ...", ...: one fact a line.
  std::vector<std::string> lines;
};

// FORCED holds the names given with --force-fallback (version, edition, dpi).
SystemFacts GatherSystemFacts(const std::set<std::string>& forced);

// "DPI: ..." and "Visual style: ..." (screen_facts.cpp).
void AddScreenFacts(const std::set<std::string>& forced, std::vector<std::string>& lines);

}  // namespace runner
