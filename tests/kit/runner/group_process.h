// A group's test program in a process of its own, with a time limit, and
// every process it starts ended with it: through a job object of its own
// where this Windows allows one, else by walking the process tree.
#pragma once

#include <string>
#include <vector>

namespace runner {

enum class EndingWay {
  kJob,           // a job of its own (nested from Windows 8 on, or not in a job)
  kBreakawayJob,  // a job of its own, broken away from the runner's job (Vista, 7)
  kProcessTree,   // no job possible: the child and its descendants, by parent id
};

// How this Windows lets the runner end a group with everything it started.
// FORCE_TREE (--force-fallback job) takes the tree although a job would do.
EndingWay ChooseEndingWay(bool force_tree, unsigned long windows_major, unsigned long windows_minor);
// The report's line: "Hung groups are ended by: ...".
std::string EndingWayText(EndingWay way, bool forced);

struct GroupRun {
  std::wstring program;                                            // full path
  std::wstring arguments;                                          // after the quoted program
  std::wstring folder;                                             // its current folder
  std::wstring log;                                                // stdout and stderr go here
  std::vector<std::pair<std::wstring, std::wstring>> environment;  // added to the runner's
  unsigned time_limit_seconds = 900;
};

struct GroupExit {
  bool started = false;
  std::string start_error;  // when not started
  bool timed_out = false;
  unsigned long exit_code = 0;
  double seconds = 0;
};

GroupExit RunGroupProcess(const GroupRun& run, EndingWay way);

}  // namespace runner
