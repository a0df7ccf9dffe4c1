// Reports the Windows version this process was started with, as its exit
// code: major << 8 | minor, from GetVersionExW. Wine reads the version once
// at process start, from HKCU\Software\Wine\AppDefaults\<exe name>\Version
// when present, else from HKCU\Software\Wine\Version.
#include <windows.h>

int wmain() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(&info)) return 0xFFFF;
  return static_cast<int>((info.dwMajorVersion << 8) | (info.dwMinorVersion & 0xFF));
}
