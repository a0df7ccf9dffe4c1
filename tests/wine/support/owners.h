// Owners for the handles that tests take and that the platform's owners
// (platform/system/handles.h) do not cover, because the program never takes
// them: on the same move-only template, each released the one way the system
// requires for its kind. A process's handles are ChildProcess's
// (child_process.h) or window_reader::UniqueProcess.
#pragma once

#include <windows.h>

#include "platform/system/handles.h"

namespace wine_test {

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

}  // namespace wine_test
