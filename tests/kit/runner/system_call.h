// Calls newer than the oldest Windows the kit runs on (Vista) are looked up
// at run time, and their DLLs loaded from the system folder by full path:
// the kit runs from wherever it was unpacked, and a DLL of the same name
// beside it must not be taken.
#pragma once

#include <windows.h>

namespace runner {

// The module NAME (a system DLL such as L"shcore.dll"), loaded from the
// system folder when it is not loaded yet; null when this Windows has none.
// It stays loaded for the rest of the run.
HMODULE SystemModule(const wchar_t* name);

// PROC from the system DLL MODULE as the type F; null when missing.
template <class F>
F SystemCall(const wchar_t* module, const char* proc) {
  const HMODULE loaded = SystemModule(module);
  return loaded ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(loaded, proc))) : nullptr;
}

}  // namespace runner
