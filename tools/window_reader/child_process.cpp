/*
 * Starts processes with CreateProcessW and hands their handles to a ChildProcess, whose destructor
 * ends a child that still runs. Whether a child runs is read from its process handle, which is
 * signalled once the process has ended.
 */
#include "window_reader/child_process.h"

#include "window_reader/waiting.h"

namespace window_reader {

ChildProcess::ChildProcess(const PROCESS_INFORMATION& started)
    : process_(started.hProcess), thread_(started.hThread), id_(started.dwProcessId) {}

ChildProcess::~ChildProcess() {
  if (!Running()) return;
  TerminateProcess(process_.Get(), 1);
  // TerminateProcess returns before the process is gone, hence the wait.
  WaitForSingleObject(process_.Get(), kPatience);
}

// The wait is used rather than the exit code, because a process may itself exit with the value of
// STILL_ACTIVE.
bool ChildProcess::Running() const { return Started() && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

std::optional<DWORD> ChildProcess::WaitForExit(DWORD timeout_ms) const {
  if (!Started() || WaitForSingleObject(process_.Get(), timeout_ms) != WAIT_OBJECT_0) return std::nullopt;
  return ExitCode();
}

DWORD ChildProcess::ExitCode() const {
  DWORD code = 0;
  GetExitCodeProcess(process_.Get(), &code);
  return code;
}

ChildProcess StartProcess(const std::wstring& program, const ChildStart& start) {
  return StartProcessWithCommandLine(program,
                                     L"\"" + program + L"\"" + (start.arguments.empty() ? L"" : L" " + start.arguments),
                                     start.current_directory);
}

// COMMAND_LINE is taken by value because CreateProcessW may write into the buffer it is given.
ChildProcess StartProcessWithCommandLine(const std::wstring& program, std::wstring command_line,
                                         const std::wstring& current_directory) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // Nothing between the failing call and the return touches the last error.
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      current_directory.empty() ? nullptr : current_directory.c_str(), &startup, &started))
    return {};
  return ChildProcess(started);
}

}  // namespace window_reader
