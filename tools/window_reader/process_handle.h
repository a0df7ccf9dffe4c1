// The owner of a handle to a process, from OpenProcess or CreateProcessW, on
// the platform's owner template (platform/system/handles.h), which has no
// owner for process handles of its own: the program never opens one.
#pragma once

#include <windows.h>

#include "platform/system/handles.h"

namespace window_reader {

// A process handle is null when missing (OpenProcess fails with null, not
// INVALID_HANDLE_VALUE, which is the current process's pseudo handle).
// Closing it does not end the process.
struct ProcessTraits {
  static HANDLE Invalid() { return nullptr; }
  static void Close(HANDLE process) { CloseHandle(process); }
};
using UniqueProcess = platform::UniqueHandle<HANDLE, ProcessTraits>;  // CloseHandle

// The process PROCESS_ID opened with ACCESS; empty when it cannot be opened
// (GetLastError says why).
inline UniqueProcess OpenProcessFor(DWORD access, DWORD process_id) {
  return UniqueProcess(OpenProcess(access, FALSE, process_id));
}

}  // namespace window_reader
