#include "support/dll_load_record.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>

#include "platform/system/handles.h"
#include "window_reader/child_process.h"
#include "window_reader/report_text.h"
#include "window_reader/waiting.h"
#include "window_reader/window_info.h"

namespace wine_test {
namespace {

// The file behind a LOAD_DLL_DEBUG_EVENT: by the file handle the event
// carries (which the debugger must close), else by the mapped section.
std::wstring LoadedFile(HANDLE process, const LOAD_DLL_DEBUG_INFO& load) {
  const platform::UniqueFile file(load.hFile ? load.hFile : INVALID_HANDLE_VALUE);
  wchar_t path[MAX_PATH * 2] = L"";
  DWORD length = file ? GetFinalPathNameByHandleW(file.Get(), path, MAX_PATH * 2, FILE_NAME_NORMALIZED) : 0;
  if (length == 0 || length >= MAX_PATH * 2) length = GetMappedFileNameW(process, load.lpBaseOfDll, path, MAX_PATH * 2);
  return std::wstring(path, length < MAX_PATH * 2 ? length : 0);
}

bool WindowShows(DWORD process_id, const std::wstring& window_class) {
  const std::vector<HWND> windows = window_reader::TopLevelWindows(process_id, window_class);
  return std::any_of(windows.begin(), windows.end(), [](HWND window) { return IsWindowVisible(window) != FALSE; });
}

}  // namespace

std::vector<std::wstring> DllsLoadedUntilWindow(const std::wstring& program, const std::wstring& window_class) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  std::wstring command_line = L"\"" + program + L"\"";
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                      nullptr, &startup, &started)) {
    ADD_FAILURE() << "could not start " << window_reader::Narrow(program) << ": error " << GetLastError();
    return {};
  }
  // Ended, if still running, when this returns; the debugger lets it go first.
  const window_reader::ChildProcess child(started);
  std::vector<std::wstring> loaded;
  const DWORD deadline = GetTickCount() + window_reader::kPatience;
  bool ended = false, shows = false;
  while (!ended && !(shows = WindowShows(child.Id(), window_class)) &&
         static_cast<LONG>(deadline - GetTickCount()) > 0) {
    DEBUG_EVENT event{};
    if (!WaitForDebugEvent(&event, 50)) continue;
    // Exceptions are the program's own to handle, but for the loader's
    // breakpoint, which is there for a debugger.
    DWORD status = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case LOAD_DLL_DEBUG_EVENT: {
        const std::wstring path = LoadedFile(child.Handle(), event.u.LoadDll);
        if (!path.empty() && std::find(loaded.begin(), loaded.end(), path) == loaded.end()) loaded.push_back(path);
        break;
      }
      case CREATE_PROCESS_DEBUG_EVENT:
        if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        ended = true;
        break;
      case EXCEPTION_DEBUG_EVENT:
        if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) status = DBG_EXCEPTION_NOT_HANDLED;
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
  }
  DebugActiveProcessStop(child.Id());
  if (!shows)
    ADD_FAILURE() << window_reader::Narrow(program)
                  << (ended ? " ended before its window showed" : " showed no window in time");
  return loaded;
}

}  // namespace wine_test
