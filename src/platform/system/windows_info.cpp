#include "platform/system/windows_info.h"

#include <windows.h>

namespace platform {

std::array<char, 256> WindowsDirectoryBuffer() {
  std::array<char, 256> buffer{};
  GetWindowsDirectoryA(buffer.data(), 255);
  return buffer;
}

int OsMajorVersion() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = 148;
  static_assert(sizeof(OSVERSIONINFOA) == 148);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExA(&version);
#pragma GCC diagnostic pop
  return static_cast<int>(version.dwMajorVersion);
}

}  // namespace platform
