#include "platform/system/directory.h"

#include <windows.h>

#include <vector>

#include "platform/system/errors.h"

namespace platform {

std::string CurrentDirectory() {
  std::vector<char> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) throw EInOutError(static_cast<int>(GetLastError()));
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

void EnterDirectory(const std::string& folder) {
  if (!SetCurrentDirectoryA(folder.c_str())) throw EInOutError(static_cast<int>(GetLastError()));
}

bool FileExists(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CurrentDirectoryRestorer::CurrentDirectoryRestorer() : saved_(CurrentDirectory()) {}

CurrentDirectoryRestorer::~CurrentDirectoryRestorer() { SetCurrentDirectoryA(saved_.c_str()); }

}  // namespace platform
