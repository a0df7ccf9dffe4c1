#include "platform/system/system.h"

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

std::string RawCommandLine() {
  const char* line = GetCommandLineA();
  return line ? line : "";
}

static_assert(static_cast<UINT>(DesktopUpdate::kStored) == SPIF_UPDATEINIFILE);
static_assert(static_cast<UINT>(DesktopUpdate::kTemporary) == SPIF_SENDCHANGE);

void SetDeskWallpaper(const std::string& path, DesktopUpdate update) {
  // The call takes a non-const pointer; it only reads the string.
  std::string buffer = path;
  SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, buffer.data(), static_cast<UINT>(update));
}

}  // namespace platform
