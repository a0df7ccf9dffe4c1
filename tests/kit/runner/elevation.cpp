/*
 * Tells whether the process is elevated and can run the same program again through the "runas"
 * verb, waiting for its exit code. The argument text is cut from the raw command line and not
 * rebuilt from parsed words, so its quoting reaches the second process unchanged.
 */
#include "runner/elevation.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/system/handles.h"
#include "window_reader/owners.h"
#include "window_reader/this_process.h"

namespace runner {

// A failed query also counts as not elevated.
bool RunningElevated() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return false;
  const window_reader::UniqueProcess token(opened);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size)) return false;
  return elevation.TokenIsElevated != 0;
}

std::wstring ArgumentsOfThisProcess() {
  // The program's name is quoted or ends at the first blank (the rules of
  // CommandLineToArgvW for argv[0]).
  const wchar_t* line = GetCommandLineW();
  // For the line "C:\my kit\run.exe" --only A, with the path in quotes, the result is --only A. A
  // missing closing quote stops the scan at the end of the line.
  if (*line == L'"') {
    ++line;
    while (*line && *line != L'"') ++line;
    if (*line) ++line;
  } else {
    while (*line && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

int RunElevatedCopy(const std::wstring& arguments) {
  const std::wstring self = window_reader::PathOfThisProgram();
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
  info.lpVerb = L"runas";
  info.lpFile = self.c_str();
  info.lpParameters = arguments.c_str();
  info.nShow = SW_SHOWNORMAL;
  // The call can succeed without giving a process handle; with nothing to wait for, that counts as
  // not started.
  if (!ShellExecuteExW(&info) || !info.hProcess) return -1;
  const window_reader::UniqueProcess process(info.hProcess);
  WaitForSingleObject(process.Get(), INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.Get(), &code);
  return static_cast<int>(code);
}

}  // namespace runner
