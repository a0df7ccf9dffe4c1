// The DLLs another process has loaded, and which of their names the system
// would look for in a program's own folder.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wine_test {

// The full paths of the modules loaded in process PROCESS_ID now, the
// program's own file first (a Toolhelp32 snapshot). Fails the test, and
// returns what it has, when the process cannot be read.
std::vector<std::wstring> LoadedModules(DWORD process_id);

// The file name of PATH in lower case: "C:\Windows\System32\UxTheme.dll"
// gives "uxtheme.dll".
std::wstring LowerFileName(const std::wstring& path);

// The file names (lower case) listed as KnownDLLs on this system
// (HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs); empty
// where there is no such key, as under Wine 8.
std::vector<std::wstring> KnownDllNames();

// The file names among MODULES (paths) that the loader may look for in the
// program's folder, each once, in lower case. Left out are programs (".exe":
// the process's own file, never loaded as a DLL), the KnownDLLs (always mapped from the
// system's own sections, never searched for) and the API set names
// ("api-ms-win-*", "ext-ms-win-*", which the loader resolves through the
// API set schema, never as files).
std::vector<std::wstring> SearchedDllNames(const std::vector<std::wstring>& modules);

}  // namespace wine_test
