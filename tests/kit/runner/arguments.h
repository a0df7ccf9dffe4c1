// The runner's command line (run-tests.cmd passes its own on unchanged).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace runner {

struct Options {
  std::string results;  // empty: results\ beside the kit
  bool throwaway = false;
  bool sandbox = false;
  bool sandbox_file_only = false;
  std::string arch = "all";  // x64, x86 or all
  std::vector<std::string> only;
  unsigned time_limit_seconds = 900;
  bool help = false;
  // For the kit's own tests: the fallbacks taken although the newer call is
  // there (version, edition, dpi, job, ownership).
  std::set<std::string> forced_fallbacks;
  // For the kit's own tests: group → fail|hang, passed to its test program
  // as --kit-test-abandon=...
  std::map<std::string, std::string> abandon;
};

// ARGS without the program's name. False with ERROR set for anything it
// does not know or a value out of range; a bad command line changes nothing.
bool ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error);

// The text --help prints.
std::string UsageText();

}  // namespace runner
