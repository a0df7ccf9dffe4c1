// Thin wrappers over the system calls the program makes outside its windows.
// File-system, registry and desktop-picture calls use the ANSI entry points:
// names travel in the system's ANSI code page.
#pragma once

#include <array>
#include <string>

namespace platform {

// GetWindowsDirectoryA into a zeroed 256-byte buffer, told it holds 255
// characters. The result is not examined.
std::array<char, 256> WindowsDirectoryBuffer();

// GetVersionExA on a record of size 148: dwMajorVersion. The result is not
// examined.
int OsMajorVersion();

// The raw command line (GetCommandLineA).
std::string RawCommandLine();

// The update flags of the desktop-picture call, the system's own values
// (system.cpp binds them to SPIF_UPDATEINIFILE and SPIF_SENDCHANGE).
enum class DesktopUpdate : unsigned {
  kStored = 1,     // written to the user profile, not announced
  kTemporary = 2,  // announced, not written to the user profile
};

// SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, update). The result is
// not examined.
void SetDeskWallpaper(const std::string& path, DesktopUpdate update);

}  // namespace platform
