/*
 * Lists the modules of a running process from a Toolhelp snapshot and reduces them to the DLL
 * names that a search by file name could concern. Names are brought to lower case on both sides,
 * the module paths and the registry's KnownDLLs, so that plain comparison is enough to filter
 * them.
 */
#include "support/process_modules.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>

#include "platform/system/handles.h"

namespace wine_test {

std::vector<std::wstring> LoadedModules(DWORD process_id) {
  // A snapshot fails with ERROR_BAD_LENGTH while the process is changing its
  // module list; it succeeds on another try.
  platform::UniqueFile snapshot;
  for (int attempt = 0; attempt < 10 && !snapshot; ++attempt) {
    snapshot.Reset(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process_id));
    // Any error but ERROR_BAD_LENGTH ends the tries at once, as repeating would not help.
    if (!snapshot && GetLastError() != ERROR_BAD_LENGTH) break;
  }
  if (!snapshot) {
    ADD_FAILURE() << "cannot list the modules of process " << process_id << ": error " << GetLastError();
    return {};
  }
  std::vector<std::wstring> paths;
  MODULEENTRY32W entry{};
  // Module32FirstW fails unless dwSize is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32FirstW(snapshot.Get(), &entry); more; more = Module32NextW(snapshot.Get(), &entry))
    paths.emplace_back(entry.szExePath);
  if (paths.empty()) ADD_FAILURE() << "process " << process_id << " lists no module: error " << GetLastError();
  return paths;
}

std::wstring LowerFileName(const std::wstring& path) {
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // taken as the name.
  std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
  return name;
}

std::vector<std::wstring> KnownDllNames() {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager\\KnownDLLs", 0,
                    KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
    return {};
  const platform::UniqueKey key(opened);
  std::vector<std::wstring> names;
  for (DWORD index = 0;; ++index) {
    wchar_t value_name[256];
    DWORD value_name_length = 256, type = 0;
    wchar_t data[MAX_PATH] = L"";
    // The size offered leaves out the last element, which stays zero: registry data may come
    // without a terminator, and LowerFileName needs one.
    DWORD data_size = sizeof data - sizeof(wchar_t);
    const LONG result = RegEnumValueW(key.Get(), index, value_name, &value_name_length, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data), &data_size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    // DllDirectory, the folder of the sections, is REG_EXPAND_SZ; every DLL
    // is a REG_SZ holding its file name.
    if (result == ERROR_SUCCESS && type == REG_SZ) names.push_back(LowerFileName(data));
  }
  return names;
}

std::vector<std::wstring> SearchedDllNames(const std::vector<std::wstring>& modules) {
  const std::vector<std::wstring> known = KnownDllNames();
  std::vector<std::wstring> names;
  for (const std::wstring& module : modules) {
    const std::wstring name = LowerFileName(module);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, L".exe") == 0) continue;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    const bool api_set = name.rfind(L"api-ms-win-", 0) == 0 || name.rfind(L"ext-ms-win-", 0) == 0;
    if (api_set || std::find(known.begin(), known.end(), name) != known.end() ||
        std::find(names.begin(), names.end(), name) != names.end())
      continue;
    // The first occurrence is kept, so the names stay in the order of MODULES.
    names.push_back(name);
  }
  return names;
}

}  // namespace wine_test
