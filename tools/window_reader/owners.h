// Owners for the handles that the tools, the tests and the benchmarks take
// and that the platform's owners (platform/system/handles.h) do not cover,
// because the program never takes them: on the same move-only template, each
// released the one way the system requires for its kind. A started child's
// process and thread handles are ChildProcess's (child_process.h).
#pragma once

#include <windows.h>

#include "platform/system/handles.h"

namespace window_reader {

// A process handle, from OpenProcess or CreateProcessW. It is null when
// missing (OpenProcess fails with null, not INVALID_HANDLE_VALUE, which is the
// current process's pseudo handle). Closing it does not end the process.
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

// A module from LoadLibraryExW (as a data file, say).
struct ModuleTraits {
  static HMODULE Invalid() { return nullptr; }
  static void Close(HMODULE module) { FreeLibrary(module); }
};
using UniqueModule = platform::UniqueHandle<HMODULE, ModuleTraits>;  // FreeLibrary

// A Windows metafile (CloseMetaFile); an enhanced one is
// platform::UniqueMetafile.
struct WindowsMetafileTraits {
  static HMETAFILE Invalid() { return nullptr; }
  static void Close(HMETAFILE metafile) { DeleteMetaFile(metafile); }
};
using UniqueWindowsMetafile = platform::UniqueHandle<HMETAFILE, WindowsMetafileTraits>;  // DeleteMetaFile

}  // namespace window_reader
