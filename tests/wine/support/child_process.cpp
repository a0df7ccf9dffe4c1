/*
 * Starts programs with CreateProcessW and hands their handles to a ChildProcess, which tells
 * running from ended by waiting on the process handle. RunAndWait and StartChild both end in
 * StartChildWithCommandLine. A failed start gives an empty ChildProcess, so check Started() before
 * ExitCode().
 */
#include "support/child_process.h"

#include <gtest/gtest.h>

#include "window_reader/report_text.h"
#include "window_reader/waiting.h"

namespace wine_test {

std::wstring PathOfThisProgram() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, length);
}

std::wstring DirectoryOfThisProgram() {
  const std::wstring path = PathOfThisProgram();
  return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring EnvironmentVariable(const wchar_t* name) {
  wchar_t buffer[4096];
  const DWORD length = GetEnvironmentVariableW(name, buffer, 4096);
  // When the buffer is too small the call returns the size needed, so a value longer than 4095
  // characters comes back empty, like an unset one.
  if (length == 0 || length >= 4096) return {};
  return std::wstring(buffer, length);
}

ChildProcess::ChildProcess(const PROCESS_INFORMATION& started)
    : process_(started.hProcess), thread_(started.hThread), id_(started.dwProcessId) {}

ChildProcess::~ChildProcess() {
  if (!Running()) return;
  TerminateProcess(process_.Get(), 1);
  // TerminateProcess only begins the ending, hence the wait.
  WaitForSingleObject(process_.Get(), window_reader::kPatience);
}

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

ChildProcess StartChild(const std::wstring& program, const ChildStart& start) {
  // The quotes keep a program path with spaces together as the child's first argument.
  return StartChildWithCommandLine(program,
                                   L"\"" + program + L"\"" + (start.arguments.empty() ? L"" : L" " + start.arguments),
                                   start.current_directory);
}

// COMMAND_LINE is taken by value because CreateProcessW may write into the buffer it is given.
ChildProcess StartChildWithCommandLine(const std::wstring& program, std::wstring command_line,
                                       const std::wstring& current_directory) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      current_directory.empty() ? nullptr : current_directory.c_str(), &startup, &started)) {
    // Read first, as building the message could overwrite the last error.
    const DWORD error = GetLastError();
    ADD_FAILURE() << "could not start " << window_reader::Narrow(program) << ": error " << error;
    return {};
  }
  return ChildProcess(started);
}

long RunAndWait(const std::wstring& program, const ChildStart& start) {
  const ChildProcess child = StartChild(program, start);
  if (!child.Started()) return -1;
  // On a timeout, 4294967295 becomes -1 as a 32-bit long, and CHILD's destructor ends the process
  // on return. A child that exits with that code gives -1 too.
  return static_cast<long>(child.WaitForExit(60000).value_or(static_cast<DWORD>(-1)));
}

}  // namespace wine_test
