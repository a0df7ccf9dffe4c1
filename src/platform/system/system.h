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

// SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, flags). The result is
// not examined.
void SetDeskWallpaper(const std::string& path, unsigned flags);

}  // namespace platform
