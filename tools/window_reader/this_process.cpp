#include "window_reader/this_process.h"

#include <windows.h>

namespace window_reader {

std::wstring PathOfThisProgram() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, length);
}

std::wstring DirectoryOfThisProgram() {
  const std::wstring path = PathOfThisProgram();
  return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring EnvironmentVariable(const wchar_t* name) {
  wchar_t buffer[4096];
  const DWORD length = GetEnvironmentVariableW(name, buffer, 4096);
  if (length == 0 || length >= 4096) return {};
  return std::wstring(buffer, length);
}

}  // namespace window_reader
