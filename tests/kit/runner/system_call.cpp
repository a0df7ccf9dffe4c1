/*
 * Finds a system DLL among the modules already loaded, and otherwise loads it by its full path in
 * the system folder.
 */
#include "runner/system_call.h"

#include <string>

namespace runner {

HMODULE SystemModule(const wchar_t* name) {
  if (const HMODULE loaded = GetModuleHandleW(name)) return loaded;
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length > MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L"\\" + name;
  return LoadLibraryW(path.c_str());
}

}  // namespace runner
