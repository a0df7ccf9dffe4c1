// Child processes that a test starts: the probes beside wine_tests.exe and
// copies of the program, in a folder of the test's choosing.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/system/handles.h"
#include "window_reader/process_handle.h"

namespace wine_test {

// The full path of wine_tests.exe, and its folder, where the probes are
// built.
std::wstring PathOfThisProgram();
std::wstring DirectoryOfThisProgram();

// A variable of this process's environment; empty when it is not set.
std::wstring EnvironmentVariable(const wchar_t* name);

// A child process that this process started: the process and thread handles
// that CreateProcessW gives (PROCESS_INFORMATION), both closed when the owner
// goes. A child still running then is ended first (TerminateProcess, exit
// code 1) and waited for up to kPatience, so that a failing test leaves no
// process behind.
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
  bool Running() const;
  // The exit code once the process has ended, or nothing when it is still
  // running after TIMEOUT_MS (or never started).
  std::optional<DWORD> WaitForExit(DWORD timeout_ms) const;
  // GetExitCodeProcess: STILL_ACTIVE while it runs.
  DWORD ExitCode() const;

 private:
  window_reader::UniqueProcess process_;
  platform::UniqueThread thread_;
  DWORD id_ = 0;
};

// How a child is started besides its program: ARGUMENTS after the program's
// quoted path on its command line, CURRENT_DIRECTORY (this process's when
// empty). It gets this process's environment.
struct ChildStart {
  std::wstring arguments;
  std::wstring current_directory;
};

// Starts PROGRAM; fails the test, and returns an owner that holds nothing,
// when it does not start.
ChildProcess StartChild(const std::wstring& program, const ChildStart& start);
// The same with exactly COMMAND_LINE as the command line the child reads,
// program path included.
ChildProcess StartChildWithCommandLine(const std::wstring& program, std::wstring command_line,
                                       const std::wstring& current_directory = {});

// Starts PROGRAM and returns its exit code, or -1 when it did not start or
// did not end within a minute (it is ended then).
long RunAndWait(const std::wstring& program, const ChildStart& start = {});

}  // namespace wine_test
