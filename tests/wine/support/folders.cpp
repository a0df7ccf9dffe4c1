#include "support/folders.h"

#include "platform/system/handles.h"

namespace wine_test {

std::vector<WIN32_FIND_DATAW> FindEntries(const std::wstring& pattern) {
  std::vector<WIN32_FIND_DATAW> entries;
  WIN32_FIND_DATAW found;
  const platform::UniqueFind search(FindFirstFileW(pattern.c_str(), &found));
  if (!search) return entries;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") entries.push_back(found);
  } while (FindNextFileW(search.Get(), &found));
  return entries;
}

void RemoveTree(const std::wstring& folder) {
  for (const WIN32_FIND_DATAW& found : FindEntries(folder + L"\\*")) {
    const std::wstring path = folder + L"\\" + found.cFileName;
    const bool is_folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    SetFileAttributesW(path.c_str(), is_folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL);
    if (is_folder)
      RemoveTree(path);
    else
      DeleteFileW(path.c_str());
  }
  RemoveDirectoryW(folder.c_str());
}

std::wstring TemporaryFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, folder);
  return folder;
}

}  // namespace wine_test
