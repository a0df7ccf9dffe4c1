// kit_runner.exe: runs the window tests of the kit on the Windows at hand,
// group by group (run-tests.cmd starts it; --help says how).
#include <windows.h>

#include <string>
#include <vector>

#include "runner/arguments.h"
#include "runner/desktop_picture.h"
#include "runner/elevation.h"
#include "runner/group_list.h"
#include "runner/run_groups.h"
#include "runner/start_sandbox.h"
#include "runner/win_text.h"
#include "shared/throwaway.h"
#include "window_reader/this_process.h"

namespace {

// Also returned when groups.txt can't be read or --only names an unknown group. 1 is left for
// failed groups and for a results folder or administrator start that didn't work.
constexpr int kBadArguments = 2;
constexpr int kRefused = 3;

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace runner;
  ServeAsDesktopPictureReaderIfAsked();

  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8(argv[i]));
  Options options;
  std::string error;
  if (!ParseArguments(args, options, error)) {
    Say("run-tests: " + error + " (run-tests.cmd --help lists the options)");
    return kBadArguments;
  }
  if (options.help) {
    Say(UsageText());
    return 0;
  }
  const std::wstring self = window_reader::PathOfThisProgram();
  // Two steps up, from the program to its folder and from there to the kit:
  // C:\kit\runner\kit_runner.exe gives C:\kit.
  const std::wstring kit = ParentOf(ParentOf(self));
  const std::wstring results = options.results.empty() ? kit + L"\\results" : AbsolutePath(Wide(options.results));
  // The sandbox changes nothing here: no throwaway Windows needed for it.
  if (options.sandbox) return StartSandbox(kit, results, options.sandbox_file_only);

  // An empty text means the run may go on. The check stands before the first step that makes
  // folders or starts tests.
  const std::wstring refusal = kit::ThrowawayRefusal(self, options.throwaway);
  if (!refusal.empty()) {
    Say(Utf8(refusal));
    return kRefused;
  }
  KitRun run{options, kit, results, {}};
  std::string list;
  if (!ReadWholeFile(kit + L"\\groups.txt", list)) {
    Say("run-tests: no groups.txt in " + Utf8(kit));
    return kBadArguments;
  }
  std::vector<std::string> unknown;
  run.groups = SelectGroups(ParseGroupList(list), options.only, unknown);
  // One unknown name stops the whole run, so a misspelt group isn't silently left out.
  if (!unknown.empty()) {
    std::string names;
    for (const std::string& name : unknown) names += " " + name;
    Say("run-tests: --only names groups that groups.txt does not list:" + names);
    return kBadArguments;
  }

  // Options and group list are checked before this, so a mistake in them shows in this window
  // without a prompt. The elevated copy goes through wmain from the top with the same arguments,
  // and its exit code becomes this one's; this process doesn't go on to RunKit.
  if (!RunningElevated()) {
    Say("The tests change the Windows folder and need an administrator: starting again as one "
        "(answer the prompt; the run goes on in a window of its own).");
    const int code = RunElevatedCopy(ArgumentsOfThisProcess());
    if (code < 0) Say("Could not start as administrator (error " + std::to_string(GetLastError()) + ").");
    return code < 0 ? 1 : code;
  }
  if (!MakeFolders(results)) {
    Say("run-tests: could not make the results folder " + Utf8(results));
    return 1;
  }
  return RunKit(run);
}
