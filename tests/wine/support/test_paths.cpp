/*
 * Finds the files under test from the folder of the running test program, not the current
 * directory, and tells Wine from Windows by an export of ntdll.
 */
#include "support/test_paths.h"

#include <windows.h>

#include "window_reader/this_process.h"

namespace wine_test {

namespace {

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

const std::wstring& ProgramUnderTest() {
  static const std::wstring path = window_reader::DirectoryOfThisProgram() + L"\\nuvelto.exe";
  return path;
}

std::wstring BitmapSuiteFolder() {
  const std::wstring here = window_reader::DirectoryOfThisProgram();
  // Asking for subfolder g passes over a bmpsuite folder that lacks it, and the search goes on one
  // level up.
  if (IsFolder(here + L"\\bmpsuite\\g")) return here + L"\\bmpsuite";
  const std::wstring::size_type slash = here.find_last_of(L'\\');
  if (slash != std::wstring::npos && IsFolder(here.substr(0, slash) + L"\\bmpsuite\\g")) {
    return here.substr(0, slash) + L"\\bmpsuite";
  }
  return {};
}

bool RunningUnderWine() {
  // Wine's ntdll exports its version; Windows' has no such name.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace wine_test
