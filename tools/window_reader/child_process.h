// Processes that this process starts, held by one owner: the program under
// test or measurement, copies of it, and helper programs.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/system/handles.h"
#include "window_reader/owners.h"

namespace window_reader {

// A child process that this process started: the process and thread handles
// that CreateProcessW gives (PROCESS_INFORMATION), both closed when the owner
// goes. A child still running then is ended first (TerminateProcess, exit
// code 1) and waited for up to kPatience (waiting.h), so that a failing test
// or measurement leaves no process behind.
class ChildProcess {
 public:
  ChildProcess() = default;
  // Takes over both handles of STARTED.
  explicit ChildProcess(const PROCESS_INFORMATION& started);
  ~ChildProcess();
  ChildProcess(ChildProcess&&) noexcept = default;
  ChildProcess& operator=(ChildProcess&&) = delete;

  bool Started() const { return static_cast<bool>(process_); }
  DWORD Id() const { return id_; }
  // The process handle, for the calls that read the process (its memory
  // figures); the owner keeps it.
  HANDLE Handle() const { return process_.Get(); }
  bool Running() const;
  // The exit code once the process has ended, or nothing when it is still
  // running after TIMEOUT_MS (or never started).
  std::optional<DWORD> WaitForExit(DWORD timeout_ms) const;
  // GetExitCodeProcess: STILL_ACTIVE while it runs.
  DWORD ExitCode() const;

 private:
  UniqueProcess process_;
  platform::UniqueThread thread_;
  DWORD id_ = 0;
};

// How a child is started besides its program: ARGUMENTS after the program's
// quoted path on its command line, exactly as given (no quoting added);
// CURRENT_DIRECTORY (this process's when empty). It gets this process's
// environment.
struct ChildStart {
  std::wstring arguments;
  std::wstring current_directory;
};

// Starts PROGRAM as START says. An owner that holds nothing when it does not
// start; GetLastError then says why.
ChildProcess StartProcess(const std::wstring& program, const ChildStart& start = {});
// The same with exactly COMMAND_LINE as the command line the child reads,
// program path included.
ChildProcess StartProcessWithCommandLine(const std::wstring& program, std::wstring command_line,
                                         const std::wstring& current_directory = {});

}  // namespace window_reader
